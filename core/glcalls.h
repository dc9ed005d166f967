// glcalls.h: the 13 GL entry points the core draws with, the contract every GL back end fulfils.
//
// The core calls these and nothing else of GL: single points of size 1, text as bitmaps,
// a clear, a viewport and an orthographic projection. Each front end links one
// implementation: the system's GL (desktop window), Mesa off screen (vevo-snap), an RGBA
// buffer of its own (browser), the tests' recording double, a null GL (benchmarks).
//
// VEVO_GL(X) lists them once, as X(name, parameters, arguments). This header declares them
// with C linkage, so an implementation that includes it and defines one with other
// parameter types fails to compile; a forwarding table is written as
//   #define X(name, params, args) void (*name) params;
//   VEVO_GL(X)
// All 13 return nothing.
#ifndef VEVO_GLCALLS_H
#define VEVO_GLCALLS_H

#define VEVO_GL(X)                                                                          \
	X(glClearColor, (float r, float g, float b, float a), (r, g, b, a))                     \
	X(glClear, (unsigned int mask), (mask))                                                 \
	X(glViewport, (int x, int y, int w, int h), (x, y, w, h))                               \
	X(glLoadIdentity, (void), ())                                                           \
	X(glOrtho, (double l, double r, double b, double t, double n, double f), (l, r, b, t, n, f)) \
	X(glColor4f, (float r, float g, float b, float a), (r, g, b, a))                        \
	X(glPointSize, (float size), (size))                                                    \
	X(glBegin, (unsigned int mode), (mode))                                                 \
	X(glEnd, (void), ())                                                                    \
	X(glVertex2i, (int x, int y), (x, y))                                                   \
	X(glRasterPos2i, (int x, int y), (x, y))                                                \
	X(glBitmap, (int w, int h, float xo, float yo, float xm, float ym, const unsigned char *bitmap), \
	  (w, h, xo, yo, xm, ym, bitmap))                                                       \
	X(glFlush, (void), ())

extern "C" {
#define VEVO_GL_DECLARE(name, params, args) void name params;
VEVO_GL(VEVO_GL_DECLARE)
#undef VEVO_GL_DECLARE
}

// Spelled as GL's own header spells them, so that both may be included.
#define GL_POINTS				0x0000
#define GL_COLOR_BUFFER_BIT			0x00004000

#endif
