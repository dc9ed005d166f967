// gldouble.cpp: the GL and GLUT functions of the viewer, recorded into gd::log and drawn
// into a model framebuffer that follows GL's rules for points and bitmaps under the
// viewer's half-pixel projection.
#include "gldouble.h"
#include "glcalls.h"

#include <GL/glut.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace gd {

std::vector<call> log;
float fb[H][W][4];
std::vector<std::string> errors;
int redisplays;
bool trackout;
void (*display)();
void (*reshape)(int, int);
void (*keyboard)(unsigned char, int, int);
void (*special)(int, int, int);
std::jmp_buf *jump;

// Kept apart from fb because a pixel drawn in black counts as written but not as lit. Only plot()
// sets it; glClear leaves it alone.
static bool wr[H][W];
static float cur[4] = {1, 1, 1, 1};
static float clear[4];
static bool inbegin;
static int vw = W, vh = H;          // viewport size
static bool rvalid;                 // raster position valid
static int rx, ry;                  // raster position, window pixel, row 0 at top
// Copied from cur by glRasterPos2i, so a glColor4f between that call and glBitmap does not change
// the bitmap's colour.
static float rcol[4];               // raster colour

// The real GL's entry points, looked up by name, when forwarding.
static struct {
// Each entry of VEVO_GL becomes a function pointer member of the same name; forward() walks the
// same list to fill them.
#define X(name, params, args) void(*name) params;
	VEVO_GL(X)
#undef X
} real;
static bool fwd;

static long outpos()
{
	// Flushed first, so that text still in stdio's buffer counts in the descriptor's offset. On a
	// pipe or terminal lseek fails and the result is -1.
	fflush(stdout);
	off_t p = lseek(1, 0, SEEK_CUR);
	return p < 0 ? -1 : (long)p;
}

// Each GL and GLUT double calls this before it changes inbegin, so the check below sees the state
// the call was made in: the opening glBegin passes, a nested one is an error.
static void rec(const char *fn, std::vector<double> a, const char *s = nullptr)
{
	call c;
	c.fn = fn;
	c.a = std::move(a);
	if (s)
		c.s = s;
	std::memcpy(c.rgba, cur, sizeof cur);
	c.out = trackout ? outpos() : -1;
	log.push_back(std::move(c));
	// Only vertices may stand between glBegin and glEnd.
	if (inbegin && std::strcmp(fn, "glVertex2i") && std::strcmp(fn, "glEnd"))
		errors.push_back(std::string(fn) + " inside glBegin/glEnd");
}

// Clips twice: to the array, which keeps the write in bounds for a viewport larger than the
// picture, and to the viewport size. Vertices and bitmap pixels both come through here.
static void plot(int x, int y, const float *col)
{
	if (x < 0 || y < 0 || x >= W || y >= H || x >= vw || y >= vh)
		return;
	std::memcpy(fb[y][x], col, 4 * sizeof(float));
	wr[y][x] = true;
}

// Puts the drawing state back as well as the records. The registered callbacks, jump, trackout and
// forwarding stay as they were.
void reset()
{
	log.clear();
	errors.clear();
	redisplays = 0;
	std::memset(fb, 0, sizeof fb);
	for (int y = 0; y < H; y++)
		for (int x = 0; x < W; x++)
			fb[y][x][3] = 1;
	std::memset(wr, 0, sizeof wr);
	float w[4] = {1, 1, 1, 1};
	std::memcpy(cur, w, sizeof cur);
	std::memset(clear, 0, sizeof clear);
	inbegin = false;
	rvalid = false;
	vw = W;
	vh = H;
}

int count(const std::string &fn)
{
	int n = 0;
	for (auto &c : log)
		n += c.fn == fn;
	return n;
}

std::vector<call> calls(const std::string &fn)
{
	std::vector<call> v;
	for (auto &c : log)
		if (c.fn == fn)
			v.push_back(c);
	return v;
}

std::vector<std::pair<int, int>> vertices()
{
	std::vector<std::pair<int, int>> v;
	for (auto &c : log)
		if (c.fn == "glVertex2i")
			v.emplace_back((int)c.a[0], (int)c.a[1]);
	return v;
}

// Alpha is ignored, so the opaque black left by reset() is not lit.
std::set<std::pair<int, int>> lit()
{
	std::set<std::pair<int, int>> s;
	for (int y = 0; y < H; y++)
		for (int x = 0; x < W; x++)
			if (fb[y][x][0] || fb[y][x][1] || fb[y][x][2])
				s.emplace(x, y);
	return s;
}

std::set<std::pair<int, int>> written()
{
	std::set<std::pair<int, int>> s;
	for (int y = 0; y < H; y++)
		for (int x = 0; x < W; x++)
			if (wr[y][x])
				s.emplace(x, y);
	return s;
}

// F is deduced from the member, which gives the cast the exact signature. A null gp clears the
// pointer.
template <class F> static void get(F &f, void *(*gp)(const char *), const char *name)
{
	f = gp ? reinterpret_cast<F>(gp(name)) : nullptr;
	if (gp && !f)
		std::fprintf(stderr, "gldouble: no %s in the real GL\n", name);
}

void forward(void *(*gp)(const char *))
{
#define X(name, params, args) get(real.name, gp, #name);
	VEVO_GL(X)
#undef X
	fwd = gp != nullptr;
}

}

using namespace gd;

extern "C" {

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
	rec("glClearColor", {r, g, b, a});
	clear[0] = r, clear[1] = g, clear[2] = b, clear[3] = a;
	if (fwd) real.glClearColor(r, g, b, a);
}

void glClear(GLbitfield m)
{
	rec("glClear", {(double)m});
	// The whole model is cleared whatever the viewport, as GL does.
	if (m & GL_COLOR_BUFFER_BIT)
		for (int y = 0; y < H; y++)
			for (int x = 0; x < W; x++)
				std::memcpy(fb[y][x], clear, sizeof clear);
	if (fwd) real.glClear(m);
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h)
{
	rec("glViewport", {(double)x, (double)y, (double)w, (double)h});
	// Only the size enters the model; x and y are recorded and passed on.
	vw = w, vh = h;
	if (fwd) real.glViewport(x, y, w, h);
}

void glLoadIdentity()
{
	rec("glLoadIdentity", {});
	if (fwd) real.glLoadIdentity();
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
	rec("glOrtho", {l, r, b, t, n, f});
	if (fwd) real.glOrtho(l, r, b, t, n, f);
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
	// Set before rec(), so the logged call carries the new colour in rgba, not the previous one.
	cur[0] = r, cur[1] = g, cur[2] = b, cur[3] = a;
	rec("glColor4f", {r, g, b, a});
	if (fwd) real.glColor4f(r, g, b, a);
}

void glPointSize(GLfloat s)
{
	rec("glPointSize", {s});
	// The model lights one pixel per vertex, which holds only for points of size 1.
	if (s != 1.0f)
		errors.push_back("glPointSize not 1");
	if (fwd) real.glPointSize(s);
}

void glBegin(GLenum mode)
{
	rec("glBegin", {(double)mode});
	if (inbegin)
		errors.push_back("glBegin inside glBegin");
	if (mode != GL_POINTS)
		errors.push_back("glBegin with a mode other than GL_POINTS");
	inbegin = true;
	if (fwd) real.glBegin(mode);
}

void glEnd()
{
	rec("glEnd", {});
	if (!inbegin)
		errors.push_back("glEnd without glBegin");
	inbegin = false;
	if (fwd) real.glEnd();
}

// Under the half-pixel projection the integer vertex (x, y) is the centre of pixel x, y.
void glVertex2i(GLint x, GLint y)
{
	rec("glVertex2i", {(double)x, (double)y});
	if (!inbegin)
		errors.push_back("glVertex2i outside glBegin/glEnd");
	plot(x, y, cur);
	if (fwd) real.glVertex2i(x, y);
}

// The raster position is valid only when the point lies inside the viewport; it takes
// the current colour.
void glRasterPos2i(GLint x, GLint y)
{
	rec("glRasterPos2i", {(double)x, (double)y});
	// With a viewport 800 wide, x = 799 is valid, while x = 800 or -1 drops the whole bitmap, even
	// columns that would fall inside.
	rvalid = x >= 0 && y >= 0 && x < vw && y < vh;
	rx = x, ry = y;
	std::memcpy(rcol, cur, sizeof rcol);
	if (fwd) real.glRasterPos2i(x, y);
}

// Rows of the bitmap run bottom-up and are padded to 4 bytes (default unpack alignment);
// bit 7 of each byte is its leftmost pixel. Row j lands on window row ry - j.
void glBitmap(GLsizei w, GLsizei h, GLfloat xo, GLfloat yo, GLfloat xm, GLfloat ym, const GLubyte *bm)
{
	rec("glBitmap", {(double)w, (double)h, xo, yo, xm, ym});
	if (rvalid && bm) {
		// Whole bytes first, then up to a multiple of 4: w = 16 gives 2 bytes and a stride of 4, w
		// = 40 gives 5 and 8.
		int stride = ((w + 7) / 8 + 3) / 4 * 4;
		for (int j = 0; j < h; j++)
			for (int i = 0; i < w; i++)
				if (bm[j * stride + i / 8] & (0x80 >> (i % 8)))
					plot(rx + i - (int)std::floor(xo), ry - j + (int)std::floor(yo), rcol);
	}
	// The advance leaves rvalid alone: a position moved past the right edge still draws, and
	// plot() drops what lies outside. ym points up while rows count down, hence the subtraction
	// below.
	rx += (int)xm;
	ry -= (int)ym;
	if (fwd) real.glBitmap(w, h, xo, yo, xm, ym, bm);
}

void glFlush()
{
	rec("glFlush", {});
	if (fwd) real.glFlush();
}

void glutInitWindowPosition(int x, int y) { rec("glutInitWindowPosition", {(double)x, (double)y}); }
void glutInitWindowSize(int w, int h) { rec("glutInitWindowSize", {(double)w, (double)h}); }
void glutInit(int *argc, char **) { rec("glutInit", {(double)*argc}); }
void glutInitDisplayMode(unsigned int m) { rec("glutInitDisplayMode", {(double)m}); }
int glutCreateWindow(const char *t) { rec("glutCreateWindow", {}, t); return 1; }
void glutDisplayFunc(void (*f)()) { rec("glutDisplayFunc", {}); gd::display = f; }
void glutReshapeFunc(void (*f)(int, int)) { rec("glutReshapeFunc", {}); reshape = f; }
void glutKeyboardFunc(void (*f)(unsigned char, int, int)) { rec("glutKeyboardFunc", {}); gd::keyboard = f; }
void glutSpecialFunc(void (*f)(int, int, int)) { rec("glutSpecialFunc", {}); special = f; }
// Only counted; the display callback is not run from here.
void glutPostRedisplay() { rec("glutPostRedisplay", {}); redisplays++; }

void glutMainLoop()
{
	rec("glutMainLoop", {});
	// Without a jump target this returns, unlike GLUT's own loop, and the caller carries on. With
	// one, setjmp returns 1 there.
	if (jump)
		std::longjmp(*jump, 1);
}

}
