// isochrone.cpp: the model cluster on a grid of every hundredth of a solar mass: each mass's steps kept once made, the line at an age, its turn-off.
#include <math.h>
#include <stdio.h>
#include "internal.h"

namespace vevo {

static_assert(ngrid == (int)(100.0 * (massmax - massmin) + 1.5), "one grid mass per hundredth");

// Each grid mass's ages, places and stages at every step, made on its first use: the model's
// own track cache holds 256 masses, and a grid of 921 read at every frame would remake each
// track each time. Kept whole, so that the line lies exactly where the model puts each star;
// static, so that no frame allocates (4.4 MB).
enum { nsteps = 190 };
static unsigned char made[ngrid];
static short lastof[ngrid];
static double ages[ngrid][nsteps];
static double px[ngrid][nsteps], py[ngrid][nsteps];
static unsigned char stages[ngrid][nsteps];

static double gridmass(int j) { return ((int)(100.0 * massmin + 0.5) + j) * 0.01; }

// What agestep() and star() give for each step, bit for bit, from one walk: the track made once,
// the lifetime once, each step's age once (the model's calls would make each twice).
static void make(int j)
{
	const owntrack &t = trackof(gridmass(j));
	double m = t.h * 0.01, life = lifeof(m);
	for (int s = 0; s <= t.last; s++) {
		double f, x, y;
		int i;
		ages[j][s] = ageof(m, s, life, &i, &f);
		curvept(t.x, t.y, t.x1, t.y1, t.hh, i, f, &x, &y);
		px[j][s] = x;
		py[j][s] = y;
		stages[j][s] = (unsigned char)stageof(i, m);
	}
	lastof[j] = (short)t.last;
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

// L as a student reads it: at least three figures, never an exponent.
static void lumtext(double l, char *out, int n)
{
	snprintf(out, n, l < 10.0 ? "%.2f" : l < 100.0 ? "%.1f" : "%.0f", l);
}

// The main sequence as a line from each hundredth to the next, the evolved stars as discs three
// pixels across (the program's dots are five), all in white over the program's dots: a line one
// pixel wide leaves each dot its colour on both sides, and shows what lies between them. A point
// outside the box is left out, as the members are. Neighbouring hundredths often share a pixel:
// it is drawn once.
void drawisochrone(double a)
{
	int px0 = -1, py0 = -1, prev = 0, top = -1;
	double tx = 0.0, ty = 0.0;
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	for (int j = 0; j < ngrid; j++) {
		double x, y;
		int st, ix, iy;
		if (!isostar(j, a, &x, &y, &st)) {
			prev = 0;
			continue;
		}
		if (st == stagems)
			top = j, tx = x, ty = y;
		if (!inbox(x, y)) {
			prev = 0;
			continue;
		}
		topixel(x, y, &ix, &iy);
		if (ix == px0 && iy == py0)
			; // drawn already: white dwarfs of neighbouring masses pile up at the track's end
		else if (st != stagems)
			gcirclef(ix, iy, 1, 1);
		else
			gline(prev ? px0 : ix, prev ? py0 : iy, ix, iy);
		prev = st == stagems, px0 = ix, py0 = iy;
	}

	// The turn-off as isoturnoff() finds it, from the same walk.
	char buf[128], lt[16];
	double m = top < 0 ? turnnone : top == ngrid - 1 ? turnabove : gridmass(top);
	if (m == turnnone) {
		snprintf(buf, sizeof buf, "%s%s", captext(tiso, lang), captext(tnone, lang));
	} else if (m == turnabove) {
		snprintf(buf, sizeof buf, "%s>%5.2f", captext(tiso, lang), massmax);
	} else {
		// A square, a mark of its own beside the program turn-off's ring.
		int ix, iy;
		topixel(tx, ty, &ix, &iy);
		gline(ix - 4, iy - 4, ix + 4, iy - 4);
		gline(ix + 4, iy - 4, ix + 4, iy + 4);
		gline(ix + 4, iy + 4, ix - 4, iy + 4);
		gline(ix - 4, iy + 4, ix - 4, iy - 4);
		lumtext(pow(10.0, ty), lt, sizeof lt);
		snprintf(buf, sizeof buf, "%s%5.2f%s %.0f K %s%s", captext(tiso, lang), m, captext(tmsun, lang),
			 pow(10.0, tx), lt, captext(tlsun, lang));
	}
	render_jstring(isox, isoy, buf);
}

}
