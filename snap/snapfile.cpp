// snapfile.cpp: vevo-snap's images: a frame as PNG, a whole life as one animated GIF.
#include <errno.h>
#include <gif_lib.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "output.h"
#include "snapfile.h"

int scale = 1;
static const int gifdelay = 10; // hundredths of a second per step in the animation

// ---- PNG ----

// libpng reports through these instead of printing lines of its own: a failed write keeps
// the system's reason, a failed allocation is out of memory, anything else keeps libpng's words.
static int pngerrno;
static bool pngnomem;
static char pngwhy[160];

static void pngfail(png_structp png, png_const_charp msg)
{
	snprintf(pngwhy, sizeof pngwhy, "%s", msg);
	png_longjmp(png, 1);
}

static void pngwarn(png_structp, png_const_charp) {}

static png_voidp pngalloc(png_structp, png_alloc_size_t n)
{
	png_voidp p = malloc(n);
	if (!p)
		pngnomem = true;
	return p;
}

static void pngfree(png_structp, png_voidp p) { free(p); }

static void pngwrite(png_structp png, png_bytep data, size_t n)
{
	errno = 0;
	if (fwrite(data, 1, n, (FILE *)png_get_io_ptr(png)) != n) {
		pngerrno = errno ? errno : EIO;
		png_error(png, "write failed");
	}
}

static void pngflush(png_structp) {}

// Rows of src (bpp bytes a pixel: 1 with a palette of npal colours, 3 for RGB), each pixel
// enlarged to a scale x scale block. false on failure, with the reason in the pngerr* above.
static bool pngrows(FILE *f, const unsigned char *src, int bpp, const png_color *pal, int npal)
{
	std::vector<unsigned char> row(W * scale * bpp);
	pngerrno = 0, pngnomem = false, pngwhy[0] = 0;
	png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngfail, pngwarn, nullptr, pngalloc,
						    pngfree);
	png_infop info = png ? png_create_info_struct(png) : nullptr;
	if (!info) {
		png_destroy_write_struct(&png, nullptr);
		pngnomem = true;
		return false;
	}
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_write_struct(&png, &info);
		return false;
	}
	png_set_write_fn(png, f, pngwrite, pngflush);
	png_set_IHDR(png, info, W * scale, H * scale, 8, bpp == 1 ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
		     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	if (bpp == 1) {
		png_set_PLTE(png, info, pal, npal);
		png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
	}
	png_write_info(png, info);
	for (int y = 0; y < H; y++) {
		const unsigned char *line = src + y * W * bpp;
		for (int x = 0; x < W; x++)
			for (int k = 0; k < scale; k++)
				memcpy(&row[(x * scale + k) * bpp], line + x * bpp, bpp);
		for (int k = 0; k < scale; k++)
			png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return true;
}

// A frame holds a handful of colours, so it is written with a palette of its own colours: a
// third of the data to compress, and a smaller file. A frame of more than 256 colours, which
// the drawing never makes, goes out as RGB. false with errno on failure.
static bool pngframe(FILE *f, const unsigned char *rgb)
{
	png_color pal[256];
	int npal = 0;
	std::vector<unsigned char> idx(W * H);
	for (int p = 0, hit = -1; p < W * H; p++) {
		const unsigned char *c = rgb + p * 3;
		if (hit < 0 || pal[hit].red != c[0] || pal[hit].green != c[1] || pal[hit].blue != c[2]) {
			hit = -1;
			for (int k = 0; k < npal && hit < 0; k++)
				if (pal[k].red == c[0] && pal[k].green == c[1] && pal[k].blue == c[2])
					hit = k;
			if (hit < 0 && npal == 256)
				return pngrows(f, rgb, 3, nullptr, 0);
			if (hit < 0) {
				hit = npal++;
				pal[hit] = png_color{c[0], c[1], c[2]};
			}
		}
		idx[p] = (unsigned char)hit;
	}
	return pngrows(f, idx.data(), 1, pal, npal);
}

void writepng(const char *path, const unsigned char *rgb, bool frame)
{
	FILE *f = outopen(opng, path);
	if (!pngframe(f, rgb)) {
		if (pngerrno)
			ioerror(path, pngerrno);
		if (pngnomem)
			nomemory();
		failed("cannot write %s: %s", outname(path), pngwhy);
	}
	outclose(opng, frame);
}

// ---- animated GIF ----

// Each step becomes one image that covers only the box where the frame changed, with the
// pixels that did not change transparent, and a palette of its own colours: the frames share
// the diagram and differ in the star and the captions, so this keeps a whole life small.
// A step that repeats the one before lengthens that image's delay instead.
static GifFileType *gif;
static const char *gifpath;
static std::vector<unsigned char> last; // the previous step's frame, RGB
static struct {
	bool on;
	int x0, y0, w, h, delay, trans;
	std::vector<unsigned char> idx; // palette index per pixel of the box
	std::vector<GifColorType> pal;
} pend;

// giflib writes through this into the output's stream, so that a failed write keeps the
// system's reason.
static int giferrno;

static int gifwrite(GifFileType *g, const GifByteType *data, int n)
{
	errno = 0;
	size_t w = fwrite(data, 1, n, (FILE *)g->UserData);
	if (w != (size_t)n)
		giferrno = errno ? errno : EIO;
	return (int)w;
}

[[noreturn]] static void giffail(int code)
{
	if (giferrno)
		ioerror(gifpath, giferrno);
	if (code == E_GIF_ERR_NOT_ENOUGH_MEM)
		nomemory();
	const char *why = GifErrorString(code);
	failed("cannot write %s: %s", outname(gifpath), why ? why : "GIF library error");
}

static void gifcheck(bool ok)
{
	if (!ok)
		giffail(gif->Error);
}

void gifopen(const char *path)
{
	gifpath = path;
	giferrno = 0;
	FILE *f = outopen(ogif, path);
	int e = 0;
	gif = EGifOpen(f, gifwrite, &e);
	if (!gif)
		giffail(e);
	EGifSetGifVersion(gif, true);
	gifcheck(EGifPutScreenDesc(gif, W * scale, H * scale, 8, 0, nullptr) == GIF_OK);
	// Loop for ever, as slides expect.
	unsigned char loop[3] = {1, 0, 0};
	gifcheck(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
		 EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
		 EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK);
}

static void gifflush()
{
	if (!pend.on)
		return;
	GraphicsControlBlock gcb = {};
	gcb.DisposalMode = DISPOSE_DO_NOT;
	gcb.DelayTime = pend.delay;
	gcb.TransparentColor = pend.trans;
	GifByteType ext[4];
	EGifGCBToExtension(&gcb, ext);
	int n = 2;
	while (n < (int)pend.pal.size())
		n *= 2;
	pend.pal.resize(n, GifColorType{0, 0, 0});
	ColorMapObject *map = GifMakeMapObject(n, pend.pal.data());
	if (!map)
		nomemory();
	bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK &&
		  EGifPutImageDesc(gif, pend.x0 * scale, pend.y0 * scale, pend.w * scale, pend.h * scale, false, map) ==
			  GIF_OK;
	GifFreeMapObject(map);
	std::vector<GifPixelType> line(pend.w * scale);
	for (int y = 0; ok && y < pend.h; y++) {
		for (int x = 0; x < pend.w; x++)
			for (int k = 0; k < scale; k++)
				line[x * scale + k] = pend.idx[y * pend.w + x];
		for (int k = 0; ok && k < scale; k++)
			ok = EGifPutLine(gif, line.data(), pend.w * scale) == GIF_OK;
	}
	gifcheck(ok);
	pend.on = false;
}

void gifframe(const unsigned char *rgb)
{
	bool first = last.empty();
	if (!first && memcmp(rgb, last.data(), W * H * 3) == 0) {
		pend.delay += gifdelay;
		return;
	}
	gifflush();
	int x0 = 0, y0 = 0, x1 = W - 1, y1 = H - 1;
	if (!first) {
		x0 = W, y0 = H, x1 = -1, y1 = -1;
		for (int y = 0; y < H; y++)
			for (int x = 0; x < W; x++)
				if (memcmp(rgb + (y * W + x) * 3, &last[(y * W + x) * 3], 3) != 0) {
					x0 = x < x0 ? x : x0, x1 = x > x1 ? x : x1;
					y0 = y < y0 ? y : y0, y1 = y > y1 ? y : y1;
				}
	}
	pend.on = true;
	pend.x0 = x0, pend.y0 = y0, pend.w = x1 - x0 + 1, pend.h = y1 - y0 + 1;
	pend.delay = gifdelay;
	pend.pal.clear();
	pend.trans = NO_TRANSPARENT_COLOR;
	if (!first) {
		pend.trans = 0;
		pend.pal.push_back(GifColorType{0, 0, 0});
	}
	pend.idx.assign(pend.w * pend.h, 0);
	int hit = -1;
	for (int y = y0; y <= y1; y++)
		for (int x = x0; x <= x1; x++) {
			const unsigned char *p = rgb + (y * W + x) * 3;
			if (!first && memcmp(p, &last[(y * W + x) * 3], 3) == 0)
				continue; // index 0: transparent
			if (hit < 0 || memcmp(p, &pend.pal[hit], 3) != 0) {
				hit = -1;
				for (int c = first ? 0 : 1; c < (int)pend.pal.size() && hit < 0; c++)
					if (memcmp(p, &pend.pal[c], 3) == 0)
						hit = c;
				if (hit < 0) {
					// The frames hold a handful of colours; more than a GIF palette
					// would mean the drawing changed beyond what this format keeps.
					if (pend.pal.size() == 256)
						failed("a frame has more than 256 colours; no GIF written");
					hit = (int)pend.pal.size();
					pend.pal.push_back(GifColorType{p[0], p[1], p[2]});
				}
			}
			pend.idx[(y - y0) * pend.w + (x - x0)] = hit;
		}
	last.assign(rgb, rgb + W * H * 3);
}

void gifclose()
{
	gifflush();
	int e = 0;
	int r = EGifCloseFile(gif, &e);
	gif = nullptr;
	if (r != GIF_OK)
		giffail(e);
	outclose(ogif);
}
