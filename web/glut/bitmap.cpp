// bitmap.cpp: glRasterPos2i and glBitmap for the desktop program on Emscripten's legacy GL
// emulation, which has neither: each set bit of a bitmap becomes one GL point in the colour
// taken when the raster position was set. Only for measuring the GLUT path against the page's.
#include <math.h>
#include "vevo.h"

extern "C" void vevo_glcolor(float *rgba); // the emulation's current colour (glcolor.js)

static int rvalid, rx, ry;
static float rcol[4];

extern "C" {

// Valid only inside the 800x600 viewport, as in GL; the colour is the one current now.
void glRasterPos2i(int x, int y)
{
	rvalid = x >= 0 && y >= 0 && x < 800 && y < 600;
	rx = x;
	ry = y;
	vevo_glcolor(rcol);
}

// Rows bottom-up, padded to 4 bytes, bit 7 leftmost; row j on pixel row ry - j. The point
// vertices fall on pixel centres under the core's projection; points off the window are clipped.
void glBitmap(int w, int h, float xo, float yo, float xm, float ym, const unsigned char *bm)
{
	if (rvalid && bm) {
		float c[4];
		vevo_glcolor(c);
		glColor4f(rcol[0], rcol[1], rcol[2], rcol[3]);
		int stride = ((w + 7) / 8 + 3) / 4 * 4;
		glBegin(GL_POINTS);
		for (int j = 0; j < h; j++)
			for (int i = 0; i < w; i++)
				if (bm[j * stride + i / 8] & (0x80 >> (i % 8)))
					glVertex2i(rx + i - (int)floorf(xo), ry - j + (int)floorf(yo));
		glEnd();
		glColor4f(c[0], c[1], c[2], c[3]);
	}
	rx += (int)xm;
	ry -= (int)ym;
}

}
