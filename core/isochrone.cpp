// isochrone.cpp: the model cluster on a grid of every hundredth of a solar mass: each mass's steps kept once made, the line at an age, its turn-off.
#include <math.h>
#include <stdio.h>
#include "internal.h"

namespace vevo {

static_assert(ngrid == (int)(100.0 * (massmax - massmin) + 1.5), "one grid mass per hundredth");

// Each grid mass's ages, places and stages at every step, made on its first use: the model's
// own track cache holds 256 masses, and a grid of 921 read at every frame would remake each
// track each time. Static, so that no frame allocates (about 3 MB).
enum { nsteps = 190 };
static unsigned char made[ngrid];
static short lastof[ngrid];
static double ages[ngrid][nsteps];
static float px[ngrid][nsteps], py[ngrid][nsteps];
static unsigned char stages[ngrid][nsteps];

static double gridmass(int j) { return ((int)(100.0 * massmin + 0.5) + j) * 0.01; }

static void make(int j)
{
	double m = gridmass(j);
	int l = last(m);
	for (int s = 0; s <= l; s++) {
		double x, y, r;
		int st;
		star(m, s, &x, &y, &r, &st);
		ages[j][s] = agestep(m, s);
		px[j][s] = (float)x;
		py[j][s] = (float)y;
		stages[j][s] = (unsigned char)st;
	}
	lastof[j] = (short)l;
	made[j] = 1;
}

// As clusterstep(): the last step not older than a, halving the range; after a supernova's last
// step the star is gone.
int isostar(int j, double a, double *x, double *y, int *stage)
{
	if (!made[j])
		make(j);
	const double *t = ages[j];
	int lo = 0, hi = lastof[j], s;
	if (t[hi] <= a) {
		s = hi;
		if (a > t[hi] && supernova(gridmass(j)))
			return 0;
	} else {
		while (hi - lo > 1) {
			int mid = (lo + hi) / 2;
			if (t[mid] <= a)
				lo = mid;
			else
				hi = mid;
		}
		s = lo;
	}
	*x = px[j][s];
	*y = py[j][s];
	*stage = stages[j][s];
	return 1;
}

void isoturnoff(double a, double *m, double *teff, double *lum)
{
	double x = 0.0, y = 0.0, tx, ty;
	int top = -1, st;
	for (int j = 0; j < ngrid; j++)
		if (isostar(j, a, &tx, &ty, &st) && st == stagems)
			top = j, x = tx, y = ty;
	*m = top < 0 ? turnnone : top == ngrid - 1 ? turnabove : gridmass(top);
	*teff = top < 0 ? 0.0 : pow(10.0, x);
	*lum = top < 0 ? 0.0 : pow(10.0, y);
}

// ---- drawing ----

// Where the caption goes: inside the box's top left corner, the hot and bright end that no
// star of the model reaches, below the frame's top edge (y = 55).
enum { isox = 72, isoy = 76 };

// L as a student reads it: three figures, never an exponent.
static void lumtext(double l, char *out, int n)
{
	snprintf(out, n, l < 10.0 ? "%.2f" : l < 100.0 ? "%.1f" : "%.0f", l);
}

// The main sequence as a line from each hundredth to the next, the evolved stars as single
// points, all in white under the program's dots: the dots keep their colours on top, and the
// line shows what lies between them. A point outside the box is left out, as the members are.
void drawisochrone(double a)
{
	int px0 = 0, py0 = 0, prev = 0;
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	for (int j = 0; j < ngrid; j++) {
		double x, y;
		int st, ix, iy;
		int here = isostar(j, a, &x, &y, &st) && inbox(x, y);
		if (!here) {
			prev = 0;
			continue;
		}
		topixel(x, y, &ix, &iy);
		if (st == stagems) {
			if (prev)
				gline(px0, py0, ix, iy);
			else
				gline(ix, iy, ix, iy);
			prev = 1, px0 = ix, py0 = iy;
		} else {
			gline(ix, iy, ix, iy);
			prev = 0;
		}
	}

	char buf[128], lt[16];
	double m, teff, lum;
	isoturnoff(a, &m, &teff, &lum);
	if (m == turnnone) {
		snprintf(buf, sizeof buf, "%s%s", captext(tiso, lang), captext(tnone, lang));
	} else if (m == turnabove) {
		snprintf(buf, sizeof buf, "%s>%5.2f", captext(tiso, lang), massmax);
	} else {
		// A square, a mark of its own beside the program turn-off's ring.
		int ix, iy;
		topixel(log10(teff), log10(lum), &ix, &iy);
		gline(ix - 4, iy - 4, ix + 4, iy - 4);
		gline(ix + 4, iy - 4, ix + 4, iy + 4);
		gline(ix + 4, iy + 4, ix - 4, iy + 4);
		gline(ix - 4, iy + 4, ix - 4, iy - 4);
		lumtext(lum, lt, sizeof lt);
		snprintf(buf, sizeof buf, "%s%5.2f%s %.0f K %s%s", captext(tiso, lang), m, captext(tmsun, lang), teff,
			 lt, captext(tlsun, lang));
	}
	render_jstring(isox, isoy, buf);
}

}
