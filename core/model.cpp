// model.cpp: the evolution model for any mass, apart from the viewer's state: each mass's track
// and spline made once and kept, the star and its age at any step.
#include "internal.h"

// One slot per mass modulo 256: the 93 masses the keys reach (multiples of ten hundredths)
// never share a slot, so a cluster of them is made once and then only read. Static, so that no
// frame allocates.
static owntrack tracks[256];

// The mass as settle() rounds it, in hundredths, kept within the bounds the tables cover.
static int hundredths(double m)
{
	int h = (int)(100.0 * m + 0.5);
	int lo = (int)(100.0 * massmin + 0.5), hi = (int)(100.0 * massmax + 0.5);
	return h < lo ? lo : h > hi ? hi : h;
}

namespace vevo {

double roundmass(double m) { return hundredths(m) * 0.01; }

void maketrack(double m, owntrack *t)
{
	int h = hundredths(m);
	double a[60], b[60], z[60], z1[60];
	// The rounded mass exactly as settle() leaves it; every pair of neighbouring tables, as
	// start() sets the viewer's search.
	int k = mixtrack(h * 0.01, (int)(sizeof mm / sizeof mm[0]) - 1, t->x, t->y);
	t->n = npoint[k];
	t->last = imaxm[k];
	splinexy(t->n, t->x, t->y, t->hh, t->x1, t->y1, a, b, z, z1);
	t->h = h;
}

const owntrack &trackof(double m)
{
	owntrack &t = tracks[hundredths(m) & 255];
	if (t.h != hundredths(m))
		maketrack(m, &t);
	return t;
}

}

// A step past the track's end would read past its points: it counts as the last, as the frame
// shows the last step of a track the step has overrun.
static int within(int s, int last) { return s < 0 ? 0 : s > last ? last : s; }

namespace vevo {

int last(double m) { return trackof(m).last; }

double agestep(double m, int s)
{
	const owntrack &t = trackof(m);
	int i;
	double f, mr = t.h * 0.01;
	return ageof(mr, within(s, t.last), lifeof(mr), &i, &f);
}

void star(double m, int s, double *x, double *y, double *r, int *stage)
{
	const owntrack &t = trackof(m);
	double f, mr = t.h * 0.01;
	int i;
	ageof(mr, within(s, t.last), lifeof(mr), &i, &f);
	curvept(t.x, t.y, t.x1, t.y1, t.hh, i, f, x, y);
	radius(*x, *y, r);
	*stage = stageof(i, mr);
}

}
