// fuzz_render.cpp: libFuzzer target for render_jstring: any bytes as a caption are drawn as
// one row of 8- or 16-wide, 16-high cells, each at the raster position 8 pixels per
// Shift_JIS byte past the last, covering the converted text once and never more than 511
// bytes of it, from a bitmap that can be read whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"

static const int x0 = 360, y0 = 24; // where the stage caption is drawn
static int bytes;                    // Shift_JIS bytes covered by the cells so far
static bool placed;                  // a raster position was set since the last cell
static int rx, ry;
static volatile unsigned sink;

static void fail(const char *what)
{
	std::fprintf(stderr, "render_jstring: %s (after %d bytes)\n", what, bytes);
	std::abort();
}

// The two GL entry points the text drawing calls; the fuzz build links no other.
extern "C" void glRasterPos2i(int x, int y)
{
	if (placed)
		fail("two raster positions with no cell between");
	placed = true;
	rx = x, ry = y;
}

extern "C" void glBitmap(int w, int h, float xo, float yo, float xm, float ym, const unsigned char *bm)
{
	if (!placed)
		fail("a cell without a raster position");
	placed = false;
	if (w != 8 && w != 16)
		fail("a cell neither 8 nor 16 wide");
	if (h != 16)
		fail("a cell not 16 high");
	if (xo != 0.0f || yo != 0.0f || xm != (float)w || ym != 0.0f)
		fail("a cell with an offset or advance other than its width");
	if (rx != x0 + 8 * bytes || ry != y0)
		fail("a cell not at 8 pixels per byte along the row");
	if (!bm)
		fail("a cell without a bitmap");
	// Rows of w bits padded to 4 bytes, 16 of them: reading them all lets AddressSanitizer
	// see a bitmap shorter than GL will read.
	unsigned s = 0;
	for (int i = 0; i < 4 * 16; i++)
		s += bm[i];
	sink = s;
	bytes += w / 8;
	if (bytes > 511)
		fail("more than 511 bytes' worth of cells");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t n)
{
	// As for utf82sjis: 511 bytes or more without a NUL in a block of exactly their size,
	// shorter inputs with a NUL right after them.
	size_t size = n >= 511 ? n : n + 1;
	char *in = (char *)std::malloc(size ? size : 1);
	if (n)
		std::memcpy(in, data, n);
	if (n < 511)
		in[n] = 0;
	bytes = 0;
	placed = false;
	render_jstring(x0, y0, in);
	if (placed)
		fail("a raster position with no cell after it");
	char sj[512];
	utf82sjis(in, sj);
	if (bytes != (int)std::strlen(sj))
		fail("the cells do not cover the converted text exactly");
	std::free(in);
	return 0;
}
