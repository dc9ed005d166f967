// colours.cpp: the high-contrast colour map, which front ends apply to a finished frame for bright rooms.
#include <math.h>
#include <stdint.h>
#include <string.h>
#include "internal.h"

static uint32_t word(const unsigned char *b)
{
	uint32_t w;
	memcpy(&w, b, 4);
	return w;
}

// The bytes GL may write for a channel c: c x 255 rounded, and where that lies exactly half-way
// (0.1 gives 25.5, 0.3 gives 76.5) either neighbour, since Mesa's renderers do not all round a
// half the same way. So a line in the dark blue is (26, 51, 204) here, and (25, 51, 204) elsewhere.
static void bytes(float c, int *lo, int *hi)
{
	float v = c * 255.0f;
	*lo = (int)ceilf(v - 0.5f);
	*hi = (int)floorf(v + 0.5f);
}

// Only those colours change: the frame has no blending, so each pixel is one drawing colour,
// and the map may as well be applied to the colours themselves before they are drawn (the page
// does that, one word per colour instead of a pass over the frame). Alpha is kept.
void hicontrast(unsigned char *rgba, int n)
{
	static const unsigned char rgb[4] = {255, 255, 255, 0};
	uint32_t mask = word(rgb), from[ncontrast * 8], to[ncontrast * 8];
	int m = 0;
	for (int k = 0; k < ncontrast; k++) {
		const colourmap &e = contrastmap[k];
		int lo[3], hi[3];
		for (int c = 0; c < 3; c++)
			bytes(e.gl[c], &lo[c], &hi[c]);
		unsigned char t[4] = {e.to[0], e.to[1], e.to[2], 0};
		for (int r = lo[0]; r <= hi[0]; r++)
			for (int g = lo[1]; g <= hi[1]; g++)
				for (int b = lo[2]; b <= hi[2]; b++) {
					unsigned char f[4] = {(unsigned char)r, (unsigned char)g, (unsigned char)b, 0};
					from[m] = word(f);
					to[m++] = word(t);
				}
	}
	for (int p = 0; p < n; p++, rgba += 4) {
		uint32_t w = word(rgba), c = w & mask;
		for (int k = 0; k < m; k++)
			if (c == from[k]) {
				w = (w & ~mask) | to[k];
				memcpy(rgba, &w, 4);
				break;
			}
	}
}
