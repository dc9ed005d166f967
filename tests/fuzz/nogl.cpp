// nogl.cpp: a GL that draws nothing. For the conversions (the default) any call is a fault; built
// with NOGL_DRAWS it takes the 13 calls of a whole frame and checks only what any frame must
// keep: begin and end in pairs, vertices only between them, finite numbers, readable bitmaps.
#include <cstdio>
#include <cstdlib>

#include "internal.h"

#ifndef NOGL_DRAWS

extern "C" void glRasterPos2i(int, int)
{
	std::fputs("glRasterPos2i called by a conversion\n", stderr);
	std::abort();
}

extern "C" void glBitmap(int, int, float, float, float, float, const unsigned char *)
{
	std::fputs("glBitmap called by a conversion\n", stderr);
	std::abort();
}

#else

#include <cmath>

#include "glcalls.h"

static bool inside;              // between glBegin and glEnd
static volatile unsigned sink;   // keeps the bitmap reads

static void fail(const char *what)
{
	std::fprintf(stderr, "frame: %s\n", what);
	std::abort();
}

static void unit(float v, const char *what)
{
	if (!(v >= 0.0f && v <= 1.0f))
		fail(what);
}

// Outside a begin/end pair: GL would ignore or reject these there.
static void outside(const char *what)
{
	if (inside)
		fail(what);
}

extern "C" {
void glClearColor(float r, float g, float b, float a)
{
	outside("glClearColor inside glBegin");
	unit(r, "clear colour"), unit(g, "clear colour"), unit(b, "clear colour"), unit(a, "clear colour");
}
void glClear(unsigned int) { outside("glClear inside glBegin"); }
void glViewport(int, int, int w, int h)
{
	if (w < 0 || h < 0)
		fail("a negative viewport");
}
void glLoadIdentity() { outside("glLoadIdentity inside glBegin"); }
void glOrtho(double l, double r, double b, double t, double n, double f)
{
	if (!std::isfinite(l + r + b + t + n + f) || l == r || b == t || n == f)
		fail("an orthographic projection that is not one");
}
void glColor4f(float r, float g, float b, float a)
{
	unit(r, "colour"), unit(g, "colour"), unit(b, "colour"), unit(a, "colour");
}
void glPointSize(float s)
{
	outside("glPointSize inside glBegin");
	if (!(s > 0.0f && s < 1e4f))
		fail("a point size");
}
void glBegin(unsigned int)
{
	outside("glBegin inside glBegin");
	inside = true;
}
void glEnd()
{
	if (!inside)
		fail("glEnd without glBegin");
	inside = false;
}
void glVertex2i(int, int)
{
	if (!inside)
		fail("a vertex outside glBegin");
}
void glRasterPos2i(int, int) { outside("glRasterPos2i inside glBegin"); }
void glBitmap(int w, int h, float, float, float, float, const unsigned char *bm)
{
	outside("glBitmap inside glBegin");
	if (w < 0 || h < 0 || (w && h && !bm))
		fail("a bitmap without its bits");
	// Rows padded to 4 bytes, as GL reads them: AddressSanitizer sees a bitmap too short.
	unsigned s = 0;
	for (int i = 0; i < (w + 31) / 32 * 4 * h; i++)
		s += bm[i];
	sink = s;
}
void glFlush() { outside("glFlush inside glBegin"); }
}

// A frame ends outside any begin/end pair.
void noglframe()
{
	outside("a frame ended inside glBegin");
}

#endif
