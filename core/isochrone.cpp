// isochrone.cpp: the model cluster on a grid of every hundredth of a solar mass: each mass's steps kept once made, the line at an age, its turn-off.
#include <math.h>
#include <stdio.h>
#include "internal.h"

namespace vevo {

static_assert(ngrid == (int)(100.0 * (massmax - massmin) + 1.5), "one grid mass per hundredth");

// A grid mass is worked out as far as it is asked for. At its first age only that age's star
// (its step found from the ages worked out as the halving goes, its place from a track made for
// it): a single picture (vevo-snap's) needs no more, and 921 whole walks of 190 steps in 4.4 MB of
// tables cost it a quarter of its time. Asked for another step, the mass gets its whole table of
// ages, places and stages, from one walk, so that the frames of a drag of the page's age control
// only read them: the model's own track cache holds 256 masses, and a grid of 921 read at every
// frame would remake each track each time. Static, so that no frame allocates.
enum { nsteps = 190 };
static unsigned char made[ngrid]; // 0: nothing yet; 1: its last step and the star of one step; 2: the tables
static short lastof[ngrid];
static struct {
	int s; // the step, -1 for one past a supernova
	double x, y;
	int stage;
} one[ngrid];
static double ages[ngrid][nsteps];
static double px[ngrid][nsteps], py[ngrid][nsteps];
static unsigned char stages[ngrid][nsteps];

static double gridmass(int j) { return ((int)(100.0 * massmin + 0.5) + j) * 0.01; }

// The age of step s as agestep() gives it, bit for bit: from the table t, or worked out when
// there is none.
static double ageat(const double *t, const agescale *g, double life, int s)
{
	int i;
	double f;
	return t ? t[s] : agescaled(g, s, life, &i, &f);
}

// As clusterstep(): the last step not older than a, halving the range; -1 after a supernova's
// last step, the star gone.
static int gridstep(int j, double a, const double *t, const agescale *g, double life)
{
	int lo = 0, hi = lastof[j];
	double top = ageat(t, g, life, hi);
	if (top <= a)
		return a > top && supernova(gridmass(j)) ? -1 : hi;
	while (hi - lo > 1) {
		int mid = (lo + hi) / 2;
		if (ageat(t, g, life, mid) <= a)
			lo = mid;
		else
			hi = mid;
	}
	return lo;
}

// The place and stage of step s on track t as star() gives them, bit for bit.
static void place(const owntrack &t, const agescale *g, double life, int s, double *x, double *y, int *stage)
{
	double f;
	int i;
	agescaled(g, s, life, &i, &f);
	curvept(t.x, t.y, t.x1, t.y1, t.hh, i, f, x, y);
	*stage = stageof(i, t.h * 0.01);
}

// The whole tables from one walk: the lifetime and the mass's part of the age once (the model's
// calls would make each per step).
static void make(int j, const owntrack &t, const agescale *g, double life)
{
	for (int s = 0; s <= t.last; s++) {
		int st;
		ages[j][s] = ageat(nullptr, g, life, s);
		place(t, g, life, s, &px[j][s], &py[j][s], &st);
		stages[j][s] = (unsigned char)st;
	}
	made[j] = 2;
}

int isostar(int j, double a, double *x, double *y, int *stage)
{
	int s;
	if (made[j] < 2) {
		// The track in a scratch of its own: static, as the model's cache is, so that the entries
		// past its last point, which the curve reads with weight zero, are finite.
		static owntrack t;
		double m = gridmass(j), life = lifeof(m);
		agescale g;
		agescales(m, &g);
		if (!made[j]) {
			maketrack(m, &t);
			lastof[j] = (short)t.last;
		}
		s = gridstep(j, a, nullptr, &g, life);
		if (!made[j]) {
			one[j].s = s;
			if (s >= 0)
				place(t, &g, life, s, &one[j].x, &one[j].y, &one[j].stage);
			made[j] = 1;
		} else if (s != one[j].s) {
			maketrack(m, &t);
			make(j, t, &g, life);
		}
		if (made[j] == 1) {
			if (s < 0)
				return 0;
			*x = one[j].x;
			*y = one[j].y;
			*stage = one[j].stage;
			return 1;
		}
	}
	s = gridstep(j, a, ages[j], nullptr, 0.0);
	if (s < 0)
		return 0;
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
