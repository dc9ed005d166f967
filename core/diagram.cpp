// diagram.cpp: diagram rendering: pixel lines, circles and discs; the track and star; the frame and
// axes; the captions.
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include "internal.h"

// ---- raster primitives ----

// The last column and row of the picture: the primitives clip to it.
static const int xlast = picw - 1, ylast = pich - 1;

static int16_t max16(int16_t a, int16_t b) { return a > b ? a : b; }
static int16_t min16(int16_t a, int16_t b) { return a < b ? a : b; }

static void pixel(int x, int y)
{
	if (x >= 0 && x <= xlast && y >= 0 && y <= ylast)
		glVertex2i(x, y);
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
	} else if (dx > dy) {
		int64_t xs = x1, ys = y1, xe = x2, ye = y2;
		if (x1 > x2)
			xs = x2, ys = y2, xe = x1, ye = y1;
		int64_t step = ys < ye ? 1 : -1;
		for (int64_t x = xs < 0 ? 0 : xs; x <= (xe > xlast ? xlast : xe); x++) {
			int64_t y = ys + step * steps(x - xs, dy, dx);
			if (y >= 0 && y <= ylast)
				glVertex2i((int)x, (int)y);
		}
	} else {
		int64_t xs = x1, ys = y1, xe = x2, ye = y2;
		if (y1 > y2)
			xs = x2, ys = y2, xe = x1, ye = y1;
		int64_t step = xs < xe ? 1 : -1;
		for (int64_t y = ys < 0 ? 0 : ys; y <= (ye > ylast ? ylast : ye); y++) {
			int64_t x = xs + step * steps(y - ys, dx, dy);
			if (x >= 0 && x <= xlast)
				glVertex2i((int)x, (int)y);
		}
	}
	glEnd();
}

static bool in16(int v) { return v >= -16384 && v <= 16383; }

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
	} else if (dx > dy) {
		// Always walking from the smaller x makes the pixels independent of endpoint order.
		int16_t x = x1, y = y1, xe = x2, ye = y2;
		if (x1 > x2)
			x = x2, y = y2, xe = x1, ye = y1;
		int16_t step = y < ye ? 1 : -1;
		int16_t e = dx >> 1;
		pixel(x, y);
		while (x < xe) {
			x++;
			e -= dy;
			if (e < 0) {
				e += dx;
				y += step;
			}
			pixel(x, y);
		}
	} else {
		// Equal extents land here and come out as an exact diagonal.
		int16_t x = x1, y = y1, xe = x2, ye = y2;
		if (y1 > y2)
			x = x2, y = y2, xe = x1, ye = y1;
		int16_t step = x < xe ? 1 : -1;
		int16_t e = dy >> 1;
		pixel(x, y);
		while (y < ye) {
			y++;
			e -= dx;
			if (e < 0) {
				e += dy;
				x += step;
			}
			pixel(x, y);
		}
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

// ---- track curve and star symbol ----

static int pxx(double x) { return (int)(x * xscale + ixc + 0.5); }
static int pxy(double y) { return (int)(iyc - y * yscale + 0.5); }

namespace vevo {

void curve(const double *x, const double *y, const double *x1, const double *y1, const double *h, int n)
{
	int px = 0, py = 0;

	if (n < 1)
		return;
	for (int j = 1; j <= n; j++)
		for (int s = 0; s <= 10; s++) {
			double cx, cy;
			curvept(x, y, x1, y1, h, j - 1, s * 0.1, &cx, &cy);
			int ix = pxx(cx), iy = pxy(cy);
			if (j == 1 && s == 0)
				gcircle(ix, iy, 2, 2);
			// The first sample of a later segment is the last one of the segment before.
			if (s >= 1)
				gline(px, py, ix, iy);
			px = ix;
			py = iy;
		}
}

void topixel(double x, double y, int *ix, int *iy)
{
	*ix = pxx(x);
	*iy = pxy(y);
}

// The symbol's size grows with the square root of the radius, so that giants still fit.
int starsize(double r)
{
	int n = (int)(4.0 * sqrt(r) + 0.5);
	return n <= 0 ? 1 : n;
}

}

void drawtrack() { vevo::curve(xx, yy, xx1, yy1, hh, nxm); }

void spect(double x)
{
	if (x < 3.6)
		glColor4f(1.0f, 0.4f, 0.0f, 1.0f);
	else if (x < 3.72)
		glColor4f(1.0f, 0.7f, 0.0f, 1.0f);
	else if (x < 3.77)
		glColor4f(1.0f, 1.0f, 0.2f, 1.0f);
	else if (x < 3.87)
		glColor4f(1.0f, 1.0f, 0.7f, 1.0f);
	else if (x < 4.0)
		glColor4f(0.95f, 1.0f, 1.0f, 1.0f);
	else if (x < 4.2)
		glColor4f(0.8f, 0.9f, 1.0f, 1.0f);
	else if (x < 4.5)
		glColor4f(0.7f, 0.8f, 1.0f, 1.0f);
	else
		glColor4f(0.6f, 0.7f, 1.0f, 1.0f);
}

void drawstar(double x, double y, int i)
{
	int ix = pxx(x), iy = pxy(y);
	double rs;
	radius(x, y, &rs);
	int r = vevo::starsize(rs);
	// Point 36 is the last point of the tracks of 8 solar masses and more: the supernova.
	bool sn = supernova(mass) && i == 36;
	if (sn) {
		int rn = (int)(r * 1.1);
		glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
		gcircle(ix, iy, rn, rn);
	} else if (isw == 0) {
		gcircle(ix, iy, r, r);
	} else {
		gcirclef(ix, iy, r, r);
	}
	// The open style marks the centre, in white after a ring; the filled style never does.
	if (isw == 0)
		gcircle(ix, iy, 1, 1);
	glFlush();
}

// ---- frame and axes ----

void chg2(double x1, double y1, double x2, double y2, int *ix1, int *iy1, int *ix2, int *iy2)
{
	*ix1 = pxx(x1);
	*iy1 = pxy(y1);
	*ix2 = pxx(x2);
	*iy2 = pxy(y2);
}

static void dline(double x1, double y1, double x2, double y2)
{
	int a, b, c, d;
	chg2(x1, y1, x2, y2, &a, &b, &c, &d);
	gline(a, b, c, d);
}

// Label positions truncate without rounding: 5.4 · -340 comes out a hair below -1836 in
// double, which puts the luminosity labels at column 13 and not 14.
void hraxis()
{
	int lx = (int)(ixc + xtma * xscale - 50.0);
	if (lx < 0)
		lx = 0;
	render_jstring(lx, (int)(iyc - yscale * 5.0 + 6.0), "    L");
	render_jstring(lx, (int)(iyc - yscale * 4.0 + 6.0), "10000");
	render_jstring(lx, (int)(iyc - yscale * 3.0 + 6.0), " 1000");
	render_jstring(lx, (int)(iyc - (yscale + yscale) + 6.0), "  100");
	render_jstring(lx, (int)(iyc - yscale + 6.0), "   10");
	render_jstring(lx, (int)(iyc + 6.0), "    1");
	render_jstring(lx, (int)(iyc + yscale + 6.0), "  0.1");

	int xr = (int)(ixc + 3.3 * xscale - 50.0);
	int yr = (int)(iyc + 0.7 * yscale);
	render_jstring((int)(ixc + 3.3 * xscale - 58.0), (int)(iyc - 4.0 * yscale - 58.0), "R=1000");
	render_jstring(xr, (int)(iyc - (yscale + yscale) - 50.0), "  100");
	render_jstring(xr, (int)(iyc - 42.0), "   10");
	render_jstring((int)(ixc + 3.6 * xscale + 10.0), yr, "1");
	render_jstring((int)(ixc + 4.1 * xscale + 10.0), yr, "0.1");
	render_jstring((int)(ixc + 4.6 * xscale + 10.0), yr, "0.01");

	int ty = (int)(iyc + yscale + 20.0);
	render_jstring((int)(ixc + 5.0 * xscale - 12.0), ty, "100000");
	render_jstring((int)(ixc + 4.7 * xscale - 20.0), ty, "50000");
	render_jstring((int)(ixc + 4.477 * xscale - 20.0), ty, "30000");
	render_jstring((int)(ixc + 4.3 * xscale - 20.0), ty, "20000");
	render_jstring((int)(ixc + 4.0 * xscale - 20.0), ty, "10000");
	render_jstring((int)(ixc + 3.7 * xscale - 20.0), ty, "5000");
	render_jstring((int)(ixc + 3.477 * xscale - 20.0), ty, "3000 K");
}

void hr()
{
	int xl, yb, xr, yt;
	double x[19], y[19];

	glColor4f(0.3f, 0.4f, 1.0f, 1.0f);
	drawtrack();
	glColor4f(0.1f, 0.2f, 0.8f, 1.0f);

	chg2(xtma, ytmi, xtmi, ytma, &xl, &yb, &xr, &yt);
	gline(xl, yb, xr, yb);
	gline(xr, yb, xr, yt);
	gline(xr, yt, xl, yt);
	gline(xl, yt, xl, yb);

	for (int b = 0; b <= 4; b++)
		dline(xtma, b, xtma - 0.03, b);
	// Temperatures hotter than the frame's left edge get no tick; below 10000 K all fit.
	static const double unit[2] = {100000.0, 10000.0};
	for (int u = 0; u < 2; u++)
		for (int d = 9; d >= 2; d--) {
			double v = log10(d * unit[u]);
			if (xtma > v)
				dline(v, ytmi, v, ytmi + 0.12);
		}
	for (int d = 10; d >= 3; d--) {
		double v = log10(d * 1000.0);
		dline(v, ytmi, v, ytmi + 0.12);
	}

	hraxis();

	// Lines of constant radius, log L = 4 (log Teff - 5) + c, cut at the frame's edges. The
	// fixed 5.0, -1.0 and 3.3 are the frame's default top, bottom and right edges.
	dline(xtma, (xtma - 5.0) * 4.0 - 1.04, 5.01, -1.0);
	dline(xtma, (xtma - 5.0) * 4.0 + 0.96, 4.51, -1.0);
	dline(xtma, (xtma - 5.0) * 4.0 + 2.96, 4.01, -1.0);
	double y1 = (xtma - 5.0) * 4.0 + 4.96;
	if (y1 > 5.0)
		dline(5.01, 5.0, 3.51, -1.0);
	else
		dline(xtma, y1, 3.51, -1.0);
	dline(4.51, 5.0, 3.3, 0.16);
	dline(4.01, 5.0, 3.3, 2.16);
	dline(3.51, 5.0, 3.3, 4.16);

	// The main sequence at twice the table's density: each new point is the midpoint of the
	// cubic through its four neighbours, or of the parabola through three at the ends.
	for (int m = 0; m <= 9; m++) {
		x[2 * m] = xz[m];
		y[2 * m] = yz[m];
	}
	x[1] = 0.375 * xz[0] + 0.75 * xz[1] - 0.125 * xz[2];
	y[1] = 0.375 * yz[0] + 0.75 * yz[1] - 0.125 * yz[2];
	for (int m = 1; m <= 7; m++) {
		x[2 * m + 1] = -0.0625 * xz[m - 1] + 0.5625 * xz[m] + 0.5625 * xz[m + 1] - 0.0625 * xz[m + 2];
		y[2 * m + 1] = -0.0625 * yz[m - 1] + 0.5625 * yz[m] + 0.5625 * yz[m + 1] - 0.0625 * yz[m + 2];
	}
	x[17] = -0.125 * xz[7] + 0.75 * xz[8] + 0.375 * xz[9];
	y[17] = -0.125 * yz[7] + 0.75 * yz[8] + 0.375 * yz[9];
	for (int k = 1; k <= 18; k++)
		dline(x[k - 1], y[k - 1], x[k], y[k]);

	glFlush();
}

// ---- captions, stage and star ----

// The captions go on after the diagram and the star last, so that both lie on top of it. Their
// texts, in the language lang, come from the core's one table (captions.cpp), and the English
// ones take the same places as the Japanese.
void evolve(double t) { vevo::evolveat(t, -1.0); }

// A cluster's age may lie past its step's (a white dwarf long cooled, a star gone): the caption
// says the picture's age, the one the cluster stands at.
void vevo::evolveat(double t, double shown)
{
	char buf[64], num[16];
	int i;
	double f, x, y;

	if (istep < 0)
		return;
	double a = age(istep, t, &i, &f);
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	snprintf(buf, sizeof buf, "%s%5.2f", captext(tmass, lang), mass);
	render_jstring(48, 24, buf);
	fmtage(shown < 0.0 ? a : shown, t, num);
	snprintf(buf, sizeof buf, "%s%s%s", captext(tage, lang), num, captext(tyears, lang));
	render_jstring(160, 24, buf);
	stage(i);
	trackpt(i, f, &x, &y);
	spect(x);
	drawstar(x, y, i);
}

void stage(int i)
{
	char buf[128];
	render_jstring(312, 24, captext(tlabel, lang));
	snprintf(buf, sizeof buf, "%s%s", captext(tgap, lang), stagename(i, mass, lang));
	render_jstring(360, 24, buf);
	glFlush();
}
