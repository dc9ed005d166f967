// raster.cpp: raster primitives: clipped lines, circles and discs, one GL point per pixel.
#include <math.h>
#include <stdint.h>
#include "internal.h"

// The last column and row of the picture: the primitives clip to it.
static const int xlast = picw - 1, ylast = pich - 1;

static int16_t max16(int16_t a, int16_t b) { return a > b ? a : b; }
static int16_t min16(int16_t a, int16_t b) { return a < b ? a : b; }

static void pixel(int x, int y)
{
	if (x >= 0 && x <= xlast && y >= 0 && y <= ylast)
		glVertex2i(x, y);
}

// A line's walk runs along its major axis, a, and steps its minor one, b; each octant pair is
// the same walk with the axes named the other way round.
static void plot(int a, int b, bool ymajor)
{
	if (ymajor)
		pixel(b, a);
	else
		pixel(a, b);
}

// The major coordinate of a wide line reaches a window column or row after i steps; the minor
// coordinate has then moved k_i = ceil((i·minor - half) / major) steps, which is what the
// error-term walk yields (its error stays in 0..major-1). Unsigned 64-bit holds i·minor for
// any two ints, so no step is ever overflowed.
static int64_t steps(uint64_t i, uint64_t minor, uint64_t major)
{
	uint64_t p = i * minor, half = major >> 1;
	return p <= half ? 0 : (int64_t)((p - half - 1) / major + 1);
}

// The wide walk from (a, b) to the major end ae, over the part of the major extent that lies on
// the window (0..alast), each pixel placed directly.
static void widewalk(int64_t a, int64_t b, int64_t ae, int64_t step, int64_t dmaj, int64_t dmin, bool ymajor)
{
	int64_t alast = ymajor ? ylast : xlast, blast = ymajor ? xlast : ylast;
	for (int64_t u = a < 0 ? 0 : a; u <= (ae > alast ? alast : ae); u++) {
		int64_t v = b + step * steps(u - a, dmin, dmaj);
		// Tested before it is narrowed to an int, which could wrap it onto the window.
		if (v >= 0 && v <= blast)
			plot((int)u, (int)v, ymajor);
	}
}

// Endpoints beyond -16384..16383 would overflow the 16-bit differences. Such a line is
// drawn as the same walk done in 64-bit arithmetic, but only over the part of its major
// extent that lies on the window, each pixel placed directly; so it plots exactly what the
// full walk would plot there, in at most picw steps.
static void gline_wide(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
	int64_t dx = x1 > x2 ? x1 - x2 : x2 - x1;
	int64_t dy = y1 > y2 ? y1 - y2 : y2 - y1;
	glPointSize(1.0);
	glBegin(GL_POINTS);
	if (dx == 0) {
		int64_t a = y1 < y2 ? y1 : y2, b = y1 < y2 ? y2 : y1;
		for (int64_t y = a < 0 ? 0 : a; y <= (b > ylast ? ylast : b); y++)
			glVertex2i((int)x1, (int)y);
	} else if (dy == 0) {
		int64_t a = x1 < x2 ? x1 : x2, b = x1 < x2 ? x2 : x1;
		for (int64_t x = a < 0 ? 0 : a; x <= (b > xlast ? xlast : b); x++)
			glVertex2i((int)x, (int)y1);
	} else {
		bool ymajor = dx <= dy;
		int64_t a1 = ymajor ? y1 : x1, b1 = ymajor ? x1 : y1, a2 = ymajor ? y2 : x2, b2 = ymajor ? x2 : y2;
		if (a1 > a2) {
			int64_t t = a1;
			a1 = a2, a2 = t, t = b1, b1 = b2, b2 = t;
		}
		widewalk(a1, b1, a2, b1 < b2 ? 1 : -1, ymajor ? dy : dx, ymajor ? dx : dy, ymajor);
	}
	glEnd();
}

static bool in16(int v) { return v >= -16384 && v <= 16383; }

// The error-term walk from (a, b) to the major end ae in 16-bit arithmetic: a pixel per step of
// a, and b moved by step whenever the error runs out.
static void walk(int16_t a, int16_t b, int16_t ae, int16_t step, int16_t dmaj, int16_t dmin, bool ymajor)
{
	int16_t e = dmaj >> 1;
	plot(a, b, ymajor);
	while (a < ae) {
		a++;
		e -= dmin;
		if (e < 0) {
			e += dmaj;
			b += step;
		}
		plot(a, b, ymajor);
	}
}

void gline(int x1, int y1, int x2, int y2)
{
	if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 > xlast && x2 > xlast) || (y1 > ylast && y2 > ylast))
		return;
	if (!in16(x1) || !in16(y1) || !in16(x2) || !in16(y2)) {
		gline_wide(x1, y1, x2, y2);
		return;
	}
	int16_t xmin = min16(x1, x2), xmax = max16(x1, x2);
	int16_t ymin = min16(y1, y2), ymax = max16(y1, y2);
	int16_t dx = xmax - xmin, dy = ymax - ymin;
	glPointSize(1.0);
	glBegin(GL_POINTS);
	if (dx == 0) {
		// The rejection test has already put x1 on the window.
		for (int16_t y = max16(ymin, 0); y <= min16(ymax, ylast); y++)
			glVertex2i(x1, y);
	} else if (dy == 0) {
		for (int16_t x = max16(xmin, 0); x <= min16(xmax, xlast); x++)
			glVertex2i(x, y1);
	} else {
		// Equal extents walk along y and come out as an exact diagonal. Always walking from the
		// smaller major coordinate makes the pixels independent of endpoint order.
		bool ymajor = dx <= dy;
		int16_t a1 = ymajor ? y1 : x1, b1 = ymajor ? x1 : y1, a2 = ymajor ? y2 : x2, b2 = ymajor ? x2 : y2;
		if (a1 > a2) {
			int16_t t = a1;
			a1 = a2, a2 = t, t = b1, b1 = b2, b2 = t;
		}
		walk(a1, b1, a2, b1 < b2 ? 1 : -1, ymajor ? dy : dx, ymajor ? dx : dy, ymajor);
	}
	glEnd();
}

// Bounding box wholly off the window, or a radius outside 1..10000 (beyond which the 16-bit
// decision values could overflow). Summed in 64 bits so that no centre can overflow the test.
static bool reject(int x, int y, int rx, int ry)
{
	if (rx < 1 || rx > 10000 || ry < 1 || ry > 10000)
		return true;
	return (int64_t)x + rx < 0 || (int64_t)x - rx > xlast || (int64_t)y + ry < 0 || (int64_t)y - ry > ylast;
}

static void four(int x, int y, int u, int v)
{
	glBegin(GL_POINTS);
	glVertex2i(x + u, y + v);
	glVertex2i(x - u, y + v);
	glVertex2i(x + u, y - v);
	glVertex2i(x - u, y - v);
	glEnd();
}

// An ellipse point counts as inside when u²/((rx+1)·rx) + v²/((ry+1)·ry) < 1; the +1 plays
// the part that the half-pixel margin plays for the circle.
static bool inside(int u, int v, float wx, float wy)
{
	return (float)(u * u) * wx + (float)(v * v) * wy < 1.0f;
}

void gcircle(int x, int y, int rx, int ry)
{
	if (reject(x, y, rx, ry))
		return;
	glPointSize(1.0);
	if (rx == ry) {
		int16_t a = rx, b = 0, d = rx, t = -1, ap = rx, na;
		for (;;) {
			// A diagonal point reached without a step of a would make a thick corner
			// with its two neighbours (a, a-1) and (a-1, a), which are drawn.
			if (!(a == b && a == ap)) {
				glBegin(GL_POINTS);
				glVertex2i(x + a, y + b);
				glVertex2i(x - a, y + b);
				glVertex2i(x + a, y - b);
				glVertex2i(x - a, y - b);
				glVertex2i(x + b, y + a);
				glVertex2i(x - b, y + a);
				glVertex2i(x + b, y - a);
				glVertex2i(x - b, y - a);
				glEnd();
			}
			d += t;
			na = a;
			if (d < 0) {
				d += 2 * (a - 1);
				na = a - 1;
			}
			b++;
			t -= 2;
			if (b > na)
				break;
			ap = a;
			a = na;
		}
		return;
	}
	float X = rx, Y = ry;
	float sx = X * X, sy = Y * Y;
	float s = (float)sqrt((double)(sy + sx));
	float wx = 1.0f / ((X + 1.0f) * X);
	float wy = 1.0f / ((Y + 1.0f) * Y);
	// Past the split point the arc is steeper than 45 degrees and is walked along v instead,
	// so that the outline has no gaps.
	int16_t px = (int16_t)((double)(sx / s) + 0.4);
	if (px >= rx)
		px = rx - 1;
	int16_t v = ry;
	for (int16_t u = 0; u <= px; u++) {
		while (!inside(u, v, wx, wy))
			v--;
		four(x, y, u, v);
	}
	int16_t py = (int16_t)((double)(sy / s) + 0.4);
	if (py >= ry)
		py = ry - 1;
	int16_t u = rx;
	for (int16_t w = 0; w <= py; w++) {
		while (!inside(u, w, wx, wy))
			u--;
		four(x, y, u, w);
	}
}

void gcirclef(int x, int y, int rx, int ry)
{
	if (reject(x, y, rx, ry))
		return;
	glPointSize(1.0);
	int16_t ys = max16(y - ry, 0), ye = min16(y + ry, ylast);
	for (int16_t yr = ys; yr <= ye; yr++) {
		int16_t dy = yr - y;
		// The 0.4 widens the disc so that its outermost rows are not single pixels.
		float q = (float)(dy / (ry + 0.4));
		float q2 = q * q;
		double w = sqrt(1.0 - q2);
		int16_t h = (int16_t)((rx + 0.4) * w);
		int16_t xs = max16(x - h, 0), xe = min16(x + h, xlast);
		glBegin(GL_POINTS);
		for (int16_t xp = xs; xp <= xe; xp++)
			glVertex2i(xp, yr);
		glEnd();
	}
}
