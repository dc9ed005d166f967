// misfit.cpp: how far a real cluster's members lie from the model's grid at an age, the score a student's age is read against.
#include <math.h>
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

	double side = 0.0, sum = 0.0;
	int cnt = 0;
	for (int k = 0; k < nmember; k++) {
		double x = memx[k], y = memy[k], ux = fmax(sx, memdx[k]), best = 1.0;
		if (y < 0.0 || !inbox(x, y))
			continue;
		for (int i = 0; i < n && best > 0.0; i++) {
			double p = joined[i] ? segpen(x, y, ux, gx[i - 1], gy[i - 1], gx[i], gy[i]) : pen(x - gx[i], y - gy[i], ux);
			best = p < best ? p : best;
		}
		sum += best;
		cnt++;
	}
	side = cnt ? sum / cnt : 0.0;
	if (!complete)
		return side;

	sum = 0.0, cnt = 0;
	for (int i = 0; i < n; i++) {
		double best = 1.0;
		if (gy[i] < 0.0 || !inbox(gx[i], gy[i]))
			continue;
		for (int k = 0; k < nmember && best > 0.0; k++)
			if (memy[k] >= 0.0 && inbox(memx[k], memy[k])) {
				double p = pen(memx[k] - gx[i], memy[k] - gy[i], fmax(sx, memdx[k]));
				best = p < best ? p : best;
			}
		sum += best;
		cnt++;
	}
	return side + (cnt ? sum / cnt : 0.0);
}

}
