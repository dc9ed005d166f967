// isochrone.cpp: the model cluster on a grid of every hundredth of a solar mass: each mass's steps kept once made, the line at an age, its turn-off.
#include <math.h>
#include <stdio.h>
#include "internal.h"

namespace vevo {

static_assert(ngrid == (int)(100.0 * (massmax - massmin) + 1.5), "one grid mass per hundredth");

// A grid mass is worked out as far as it is asked for. The first time, only the star at that age
// (its step found among its ages, worked out on the stack, and its place on a track made for it):
// a single picture (vevo-snap's) needs no more, and the first touch of 4.4 MB of tables, 921
// masses' places at all 190 steps, cost it more than the rest of the grid. Asked again, the mass
// gets its whole table of ages, places and stages, so that every later frame (a drag of the
// page's age control, a redraw) only reads them: the model's own track cache holds 256 masses,
// and a grid of 921 read at every frame would remake each track each time. Static, so that no
// frame allocates.
enum { nsteps = 190 };
static unsigned char made[ngrid]; // 0: never asked; 1: asked once; 2: its tables made
static short lastof[ngrid];
static double ages[ngrid][nsteps];
static double px[ngrid][nsteps], py[ngrid][nsteps];
static unsigned char stages[ngrid][nsteps];

static double gridmass(int j) { return ((int)(100.0 * massmin + 0.5) + j) * 0.01; }

// As clusterstep(): the last step not older than a among the ages t, halving the range; -1
// after a supernova's last step, the star gone.
static int gridstep(int j, double a, const double *t)
{
	int lo = 0, hi = lastof[j];
	if (t[hi] <= a)
		return a > t[hi] && supernova(gridmass(j)) ? -1 : hi;
	while (hi - lo > 1) {
		int mid = (lo + hi) / 2;
		if (t[mid] <= a)
			lo = mid;
		else
			hi = mid;
	}
	return lo;
}

// The ages of steps 0..last as agestep() gives them, bit for bit: the lifetime and the mass's
// part of the age once (the model's calls would make each per step).
static void walkages(const agescale *g, double life, int last, double *t)
{
	for (int s = 0; s <= last; s++) {
		int i;
		double f;
		t[s] = agescaled(g, s, life, &i, &f);
	}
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

int isostar(int j, double a, double *x, double *y, int *stage)
{
	if (made[j] < 2) {
		// The track in a scratch of its own: static, as the model's cache is, so that the entries
		// past its last point, which the curve reads with weight zero, are finite.
		static owntrack t;
		double m = gridmass(j), life = lifeof(m);
		agescale g;
		agescales(m, &g);
		maketrack(m, &t);
		lastof[j] = (short)t.last;
		if (!made[j]++) {
			double t1[nsteps]; // the ages on the stack: a table row would be touched for one look
			walkages(&g, life, t.last, t1);
			int s = gridstep(j, a, t1);
			if (s < 0)
				return 0;
			place(t, &g, life, s, x, y, stage);
			return 1;
		}
		walkages(&g, life, t.last, ages[j]);
		for (int s = 0; s <= t.last; s++) {
			int st;
			place(t, &g, life, s, &px[j][s], &py[j][s], &st);
			stages[j][s] = (unsigned char)st;
		}
	}
	int s = gridstep(j, a, ages[j]);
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
