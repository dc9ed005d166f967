// misfit.cpp: how far a real cluster's members lie from the model's grid at an age, the score a student's age is read against.
#include <math.h>
#include <stdlib.h>
#include "internal.h"

namespace vevo {

// One unit of distance: 0.02 in log Teff (about 5 %, a colour's worth for a dwarf) and 0.1 in
// log L (binaries lie up to 0.3 above their single star); a penalty stops at 3 units.
static const double sx = 0.02, sy = 0.1, cap = 9.0;

// The grid at the age being scored, stars of the red giants and earlier marked as joined to the
// next lighter hundredth: static, so that scoring allocates nothing.
static double gx[ngrid], gy[ngrid];
static unsigned char joined[ngrid];

static double pen(double dx, double dy, double ux)
{
	double u = dx / ux, v = dy / sy, d = u * u + v * v;
	return d < cap ? d / cap : 1.0;
}

// The least penalty from (x, y) to segment p..q, measured in the scaled units.
static double segpen(double x, double y, double ux, double x0, double y0, double x1, double y1)
{
	double ax = (x1 - x0) / ux, ay = (y1 - y0) / sy, bx = (x - x0) / ux, by = (y - y0) / sy;
	double l = ax * ax + ay * ay, t = l > 0.0 ? (ax * bx + ay * by) / l : 0.0;
	t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
	return pen(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0)), ux);
}

// The members that count, by rising log L, so that a grid star looks only at those within 3
// units of its L: the rest cost it a whole one anyway.
struct counted {
	double x, y, u; // log Teff, log L, the unit of log Teff for this member
};
static counted cm[maxmembers];

static int bylum(const void *p, const void *q)
{
	double a = ((const counted *)p)->y, b = ((const counted *)q)->y;
	return a < b ? -1 : a > b;
}

double misfit(double a, int complete)
{
	// White dwarfs and planetary nebulae are left out: no member list places them.
	int n = 0, prevjoin = 0;
	for (int j = 0; j < ngrid; j++) {
		double x, y;
		int st;
		if (!isostar(j, a, &x, &y, &st) || st >= stagepn) {
			prevjoin = 0;
			continue;
		}
		int c = st <= stagerg;
		gx[n] = x, gy[n] = y;
		joined[n] = prevjoin && c;
		prevjoin = c;
		n++;
	}

	// The sums run in the members' own order and the least penalties do not depend on it, so
	// the answer is the same however the sort orders equal L.
	int nc = 0;
	for (int k = 0; k < nmember; k++)
		if (memy[k] >= 0.0 && inbox(memx[k], memy[k]))
			cm[nc++] = {memx[k], memy[k], fmax(sx, memdx[k])};

	const double reach = 3.0 * sy; // beyond it in log L a penalty is whole
	double sum = 0.0;
	for (int k = 0; k < nc; k++) {
		double x = cm[k].x, y = cm[k].y, ux = cm[k].u, best = 1.0;
		for (int i = 0; i < n && best > 0.0; i++) {
			double lo = gy[i], hi = gy[i];
			if (joined[i])
				lo = fmin(lo, gy[i - 1]), hi = fmax(hi, gy[i - 1]);
			if (y < lo - reach || y > hi + reach)
				continue;
			double p = joined[i] ? segpen(x, y, ux, gx[i - 1], gy[i - 1], gx[i], gy[i]) : pen(x - gx[i], y - gy[i], ux);
			best = p < best ? p : best;
		}
		sum += best;
	}
	double side = nc ? sum / nc : 0.0;
	if (!complete)
		return side;

	qsort(cm, nc, sizeof cm[0], bylum);
	sum = 0.0;
	int cnt = 0;
	for (int i = 0; i < n; i++) {
		double best = 1.0;
		if (gy[i] < 0.0 || !inbox(gx[i], gy[i]))
			continue;
		// The first member within reach below, by halving.
		int lo = 0, hi = nc;
		while (lo < hi) {
			int mid = (lo + hi) / 2;
			if (cm[mid].y < gy[i] - reach)
				lo = mid + 1;
			else
				hi = mid;
		}
		for (int k = lo; k < nc && cm[k].y <= gy[i] + reach && best > 0.0; k++) {
			double p = pen(cm[k].x - gx[i], cm[k].y - gy[i], cm[k].u);
			best = p < best ? p : best;
		}
		sum += best;
		cnt++;
	}
	return side + (cnt ? sum / cnt : 0.0);
}

}
