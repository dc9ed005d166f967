// diagram.cpp: the picture: the track and the star, the frame and axes, the captions.
#include <math.h>
#include <stdio.h>
#include "internal.h"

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
void vevo::evolveat(double t, double a)
{
	char num[16];
	int i;
	double f;

	if (istep < 0)
		return;
	double s = age(istep, t, &i, &f);
	fmtage(a < 0.0 ? s : a, t, num);
	captions(t, num);
	drawcurrent(t, 0);
}

// The captions at istep, t being lifetime(): the mass, the age's text and the stage.
void vevo::captions(double t, const char *num)
{
	char buf[64];
	int i;
	double f;

	if (istep < 0)
		return;
	age(istep, t, &i, &f);
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	snprintf(buf, sizeof buf, "%s%5.2f", captext(tmass, lang), mass);
	render_jstring(48, 24, buf);
	snprintf(buf, sizeof buf, "%s%s%s", captext(tage, lang), num, captext(tyears, lang));
	render_jstring(160, 24, buf);
	stage(i);
}

// The current star at istep, in its temperature's colour. Marked, it stands out from the
// cluster's dots of its own colour, which would hide a white dwarf's one-pixel symbol: a ring of
// the background clears them around it, and a ring of the current track's colour outside that says
// whose star it is, as a kept star's ring is its track's colour. That ring lies at least 6 pixels
// out: just outside a white dwarf's pixel or two it would be lost among the dozens of white
// dwarfs that end at nearly one place.
void vevo::drawcurrent(double t, int marked)
{
	int i;
	double f, x, y;

	if (istep < 0)
		return;
	age(istep, t, &i, &f);
	trackpt(i, f, &x, &y);
	if (marked) {
		double rs;
		int ix, iy;
		radius(x, y, &rs);
		int n = starsize(rs);
		if (supernova(mass) && i == 36)
			n = (int)(n * 1.1);
		topixel(x, y, &ix, &iy);
		int ring = n + 2 < 6 ? 6 : n + 2;
		glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
		gcircle(ix, iy, n + 1, n + 1);
		glColor4f(0.3f, 0.4f, 1.0f, 1.0f);
		gcircle(ix, iy, ring, ring);
	}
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
