// bench_calls.cpp: where a frame's time goes in Mesa's software GL, off screen. Three ways of
// sending one frame, timed in the same run: the frame as the program draws it; the same GL calls
// replayed from a recording, which leaves out all of the program's own work; and the same number
// of vertices in one glBegin/glEnd after a clear, the floor for a frame drawn one point per pixel.
// Frame minus replay is the program's own share; replay minus points is the price of the calls
// themselves (the glBegin/glEnd groups, point sizes, bitmaps and flushes the drawing makes), of
// which the text's share shows in a replay without the glyph bitmaps.
//
// Usage: bench_calls [MASS STEP STYLE [REPEATS]]
// Without a state it first finds the frame with the most GL calls over every reachable state.
// Under callgrind, give REPEATS 1 and --toggle-collect='run_*' to count each way's instructions.
#include <GL/gl.h>

#include "offscreen.h"
#include "internal.h"
#include "viewstate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// ---- the 13 entry points: counted, recorded on request, passed on to Mesa on request ----

enum { CLEARCOLOR, CLEAR, VIEWPORT, LOADIDENTITY, ORTHO, COLOR, POINTSIZE, BEGIN, END, VERTEX, RASTERPOS,
       BITMAP, FLUSH };

struct op {
	int fn;
	double d[6];
	int i[4];
	unsigned char bm[64];
};

static std::vector<op> tape;
static bool recording, forwarding;
static long ncalls, nvertex, nbitmap, nbegin;

static struct {
#define X(name, params, args) void(*name) params;
	VEVO_GL(X)
#undef X
	void (*glFinish)();
} gl;

static op *rec(int fn)
{
	ncalls++;
	if (!recording)
		return nullptr;
	tape.push_back(op{fn, {}, {}, {}});
	return &tape.back();
}

extern "C" {
void glClearColor(float r, float g, float b, float a)
{
	if (op *o = rec(CLEARCOLOR))
		o->d[0] = r, o->d[1] = g, o->d[2] = b, o->d[3] = a;
	if (forwarding) gl.glClearColor(r, g, b, a);
}
void glClear(unsigned int m)
{
	if (op *o = rec(CLEAR))
		o->i[0] = (int)m;
	if (forwarding) gl.glClear(m);
}
void glViewport(int x, int y, int w, int h)
{
	if (op *o = rec(VIEWPORT))
		o->i[0] = x, o->i[1] = y, o->i[2] = w, o->i[3] = h;
	if (forwarding) gl.glViewport(x, y, w, h);
}
void glLoadIdentity()
{
	rec(LOADIDENTITY);
	if (forwarding) gl.glLoadIdentity();
}
void glOrtho(double l, double r, double b, double t, double n, double f)
{
	if (op *o = rec(ORTHO))
		o->d[0] = l, o->d[1] = r, o->d[2] = b, o->d[3] = t, o->d[4] = n, o->d[5] = f;
	if (forwarding) gl.glOrtho(l, r, b, t, n, f);
}
void glColor4f(float r, float g, float b, float a)
{
	if (op *o = rec(COLOR))
		o->d[0] = r, o->d[1] = g, o->d[2] = b, o->d[3] = a;
	if (forwarding) gl.glColor4f(r, g, b, a);
}
void glPointSize(float s)
{
	if (op *o = rec(POINTSIZE))
		o->d[0] = s;
	if (forwarding) gl.glPointSize(s);
}
void glBegin(unsigned int m)
{
	nbegin++;
	if (op *o = rec(BEGIN))
		o->i[0] = (int)m;
	if (forwarding) gl.glBegin(m);
}
void glEnd()
{
	rec(END);
	if (forwarding) gl.glEnd();
}
void glVertex2i(int x, int y)
{
	nvertex++;
	if (op *o = rec(VERTEX))
		o->i[0] = x, o->i[1] = y;
	if (forwarding) gl.glVertex2i(x, y);
}
void glRasterPos2i(int x, int y)
{
	if (op *o = rec(RASTERPOS))
		o->i[0] = x, o->i[1] = y;
	if (forwarding) gl.glRasterPos2i(x, y);
}
void glBitmap(int w, int h, float xo, float yo, float xm, float ym, const unsigned char *bm)
{
	nbitmap++;
	if (op *o = rec(BITMAP)) {
		o->i[0] = w, o->i[1] = h;
		o->d[0] = xo, o->d[1] = yo, o->d[2] = xm, o->d[3] = ym;
		std::memcpy(o->bm, bm, ((w + 31) / 32) * 4 * h); // rows padded to 4 bytes
	}
	if (forwarding) gl.glBitmap(w, h, xo, yo, xm, ym, bm);
}
void glFlush()
{
	rec(FLUSH);
	if (forwarding) gl.glFlush();
}
}

// ---- the three ways of sending a frame ----

extern "C" __attribute__((noinline)) void run_frame()
{
	display();
	gl.glFinish();
}

static void replay(bool text)
{
	for (const op &o : tape)
		switch (o.fn) {
		case CLEARCOLOR: gl.glClearColor(o.d[0], o.d[1], o.d[2], o.d[3]); break;
		case CLEAR: gl.glClear(o.i[0]); break;
		case VIEWPORT: gl.glViewport(o.i[0], o.i[1], o.i[2], o.i[3]); break;
		case LOADIDENTITY: gl.glLoadIdentity(); break;
		case ORTHO: gl.glOrtho(o.d[0], o.d[1], o.d[2], o.d[3], o.d[4], o.d[5]); break;
		case COLOR: gl.glColor4f(o.d[0], o.d[1], o.d[2], o.d[3]); break;
		case POINTSIZE: gl.glPointSize(o.d[0]); break;
		case BEGIN: gl.glBegin(o.i[0]); break;
		case END: gl.glEnd(); break;
		case VERTEX: gl.glVertex2i(o.i[0], o.i[1]); break;
		case RASTERPOS: if (text) gl.glRasterPos2i(o.i[0], o.i[1]); break;
		case BITMAP: if (text) gl.glBitmap(o.i[0], o.i[1], o.d[0], o.d[1], o.d[2], o.d[3], o.bm); break;
		case FLUSH: gl.glFlush(); break;
		}
	gl.glFinish();
}

extern "C" __attribute__((noinline)) void run_replay()
{
	replay(true);
}

// The replay without the text: what the glyph bitmaps cost is the difference.
extern "C" __attribute__((noinline)) void run_notext()
{
	replay(false);
}

static long points;

extern "C" __attribute__((noinline)) void run_points()
{
	gl.glClear(GL_COLOR_BUFFER_BIT);
	gl.glBegin(GL_POINTS);
	for (long i = 0; i < points; i++)
		gl.glVertex2i((int)(i % 800), (int)(i / 800 % 600));
	gl.glEnd();
	gl.glFinish();
}

// CPU time of the whole process, every thread of the driver included, in milliseconds.
static double cputime()
{
	timespec t;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
	return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The four ways in turn, n times, so that a change in the machine's load falls on all of them
// alike; the median CPU time of each, in milliseconds.
static void medians(int n, double *out)
{
	void (*way[4])() = {run_frame, run_replay, run_notext, run_points};
	std::vector<double> t[4];
	for (int k = 0; k < n; k++)
		for (int w = 0; w < 4; w++) {
			double a = cputime();
			way[w]();
			t[w].push_back(cputime() - a);
		}
	for (int w = 0; w < 4; w++) {
		std::sort(t[w].begin(), t[w].end());
		out[w] = t[w][n / 2];
	}
}

template <class F> static void get(F &f, const char *name)
{
	f = reinterpret_cast<F>(egl::proc(name));
	if (!f) {
		std::fprintf(stderr, "bench_calls: no %s\n", name);
		std::exit(1);
	}
}

int main(int argc, char **argv)
{
	double m = 0;
	int step = 0, style = 1, reps = 200;
	if (argc >= 4) {
		m = std::atof(argv[1]), step = std::atoi(argv[2]), style = std::atoi(argv[3]);
		if (argc >= 5)
			reps = std::atoi(argv[4]);
	} else {
		// The heaviest frame by GL calls, the program's own work only (nothing sent to Mesa).
		long most = -1;
		for (double r : reachable())
			for (int s = 0; s <= 189; s++)
				for (int w = 0; w <= 1; w++) {
					reach(r, s, w);
					long c = ncalls;
					display();
					if (ncalls - c > most)
						most = ncalls - c, m = r, step = s, style = w;
				}
	}
	std::string why;
	if (!egl::open(why)) {
		std::fprintf(stderr, "bench_calls: no Mesa context: %s\n", why.c_str());
		return 1;
	}
	get(gl.glClearColor, "glClearColor"), get(gl.glClear, "glClear"), get(gl.glViewport, "glViewport");
	get(gl.glLoadIdentity, "glLoadIdentity"), get(gl.glOrtho, "glOrtho"), get(gl.glColor4f, "glColor4f");
	get(gl.glPointSize, "glPointSize"), get(gl.glBegin, "glBegin"), get(gl.glEnd, "glEnd");
	get(gl.glVertex2i, "glVertex2i"), get(gl.glRasterPos2i, "glRasterPos2i"), get(gl.glBitmap, "glBitmap");
	get(gl.glFlush, "glFlush"), get(gl.glFinish, "glFinish");

	reach(m, step, style); // nothing sent to Mesa yet
	forwarding = true;
	init();
	resize(800, 600);
	ncalls = nvertex = nbitmap = nbegin = 0;
	// A fresh context pays once for the driver's first use of each kind of drawing (llvmpipe
	// compiles its shaders then), and a window's first frame pays the same. CPU time of the
	// process, so that other load on the machine does not count: a clear (all that an empty
	// window's frame does), then one point, then one glyph bitmap, then the whole frame.
	double c0 = cputime();
	gl.glClear(GL_COLOR_BUFFER_BIT);
	gl.glFinish();
	double c1 = cputime();
	gl.glBegin(GL_POINTS);
	gl.glVertex2i(0, 0);
	gl.glEnd();
	gl.glFinish();
	double c2 = cputime();
	static const unsigned char glyph[64] = {0xFF};
	gl.glRasterPos2i(10, 30);
	gl.glBitmap(16, 16, 0, 0, 16, 0, glyph);
	gl.glFinish();
	double c3 = cputime();
	recording = true;
	display();
	gl.glFinish();
	recording = false;
	double c4 = cputime();
	points = nvertex;
	std::printf("frame: mass %.2f step %d style %d: %ld GL calls, %ld vertices in %ld glBegin/glEnd groups, "
		    "%ld bitmaps\n", mass, step, style, ncalls, nvertex, nbegin, nbitmap);
	// One of each first, so that every way starts with the driver's caches warm.
	std::printf("first use in a fresh context, CPU ms: clear %.3f, one point %.3f, one bitmap %.3f, then the "
		    "frame %.3f\n", c1 - c0, c2 - c1, c3 - c2, c4 - c3);
	run_frame(), run_replay(), run_notext(), run_points();
	double t[4];
	medians(reps, t);
	double f = t[0], r = t[1], n = t[2], p = t[3];
	std::printf("median of %d, CPU ms: frame %.3f, replay %.3f, replay without text %.3f, points %.3f\n", reps,
		    f, r, n, p);
	std::printf("frame / replay %.2f, frame / points %.2f, replay / points %.2f\n", f / r, f / p, r / p);
	return 0;
}
