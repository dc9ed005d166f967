// evol.cpp: evolution model: the track of any mass, its spline, and the star's age, stage, place and radius.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "internal.h"

// Mixes the two tabulated tracks around the mass, linearly in ln M. The 0.001 tolerance
// makes a tabulated mass pick its own track as the lower one (weight 0) even when it is
// stored a hair below it, so 8.0 gets the supernova track and never a mix of 7.99 with
// the zeros stored past point 36 of 8.0.
int mixtrack(double m, int pairs, double *x, double *y)
{
	int a = 0;
	for (int i = 0; i < pairs; i++)
		if (m + 0.001 > mm[i])
			a = i;
	double e = log(m / mm[a]) / log(mm[a + 1] / mm[a]);
	double e1 = 1.0 - e;
	int n = npoint[a];
	for (int i = 0; i <= n; i++) {
		x[i] = xt[a][i] * e1 + xt[a + 1][i] * e;
		y[i] = yt[a][i] * e1 + yt[a + 1][i] * e;
	}
	return a;
}

void gettrack(int *k) { *k = mixtrack(mass, nstar, xx, yy); }

// Slopes of the C2 cubic spline through z[0..n] into z1. Each end takes the slope of
// the parabola through its three end points. a and b are positive and sum to 1, so every
// pivot lies between 1 and 2 and the elimination needs no pivoting.
static void slopes(int n, const double *hh, const double *aa, const double *bb, const double *zz, double *zz1)
{
	double r[60], p[60], q[60], u[60];

	for (int i = 1; i < n; i++)
		r[i] = 3.0 * (aa[i] * (zz[i] - zz[i - 1]) / hh[i] + bb[i] * (zz[i + 1] - zz[i]) / hh[i + 1]);
	double d0 = ((zz[1] - zz[0]) * (hh[1] + hh[2]) / hh[1]
		- (zz[2] - zz[0]) * hh[1] / (hh[1] + hh[2])) / hh[2];
	double dn = ((zz[n] - zz[n - 1]) * (hh[n] + hh[n - 1]) / hh[n]
		- (zz[n] - zz[n - 2]) * hh[n] / (hh[n] + hh[n - 1])) / hh[n - 1];
	q[0] = 0.0;
	for (int i = 1; i < n; i++) {
		p[i] = aa[i] * q[i - 1] + 2.0;
		q[i] = -bb[i] / p[i];
	}
	zz1[0] = d0;
	zz1[n] = dn;
	u[0] = d0;
	for (int i = 1; i < n; i++)
		u[i] = (r[i] - aa[i] * u[i - 1]) / p[i];
	for (int i = n - 1; i >= 1; i--)
		zz1[i] = q[i] * zz1[i + 1] + u[i];
}

void spline(int n) { slopes(n, hh, aa, bb, zz, zz1); }

// Segment lengths are square roots of chords (centripetal), which keeps the curve from
// looping or overshooting at the long jumps to the red-giant tip and the white dwarf. log Teff counts
// four times because the diagram stretches it four times as much as log L (340 against
// 85 pixels); the 0.0001 keeps coincident points at a length of 0.1 instead of 0.
void splinexy(int n, const double *x, const double *y, double *h, double *x1, double *y1, double *a, double *b,
	      double *z, double *z1)
{
	for (int j = 1; j <= n; j++) {
		double dx = 4.0 * (x[j] - x[j - 1]);
		double dy = y[j] - y[j - 1];
		h[j] = sqrt(sqrt(dx * dx + dy * dy + 0.0001));
	}
	for (int i = 1; i < n; i++) {
		a[i] = h[i + 1] / (h[i] + h[i + 1]);
		b[i] = 1.0 - a[i];
	}
	for (int i = 0; i <= n; i++)
		z[i] = x[i];
	slopes(n, h, a, b, z, z1);
	for (int i = 0; i <= n; i++)
		x1[i] = z1[i];
	for (int i = 0; i <= n; i++)
		z[i] = y[i];
	slopes(n, h, a, b, z, z1);
	for (int i = 0; i <= n; i++)
		y1[i] = z1[i];
}

void spline0() { splinexy(nxm, xx, yy, hh, xx1, yy1, aa, bb, zz, zz1); }

// Cubic Hermite on the segment from point k to k + 1. At f = 0 the entries k + 1 enter
// with weight zero only, so the last point can be evaluated as (n, 0): entry n + 1 lies
// inside the arrays and is finite (zero, or left by a longer track).
void curvept(const double *xx, const double *yy, const double *xx1, const double *yy1, const double *hh, int k,
	     double f, double *x, double *y)
{
	double h = hh[k + 1];
	double u = 1.0 - f;
	double f2 = f * f;
	double u2 = u * u;
	double w1 = u2 * f;
	double w2 = f2 * u;
	double w3 = (f + f + 1.0) * u2;
	double w4 = (u + u + 1.0) * f2;

	*x = xx1[k] * w1 * h - xx1[k + 1] * w2 * h + xx[k] * w3 + xx[k + 1] * w4;
	*y = yy1[k] * w1 * h - yy1[k + 1] * w2 * h + yy[k] * w3 + yy[k + 1] * w4;
}

void trackpt(int k, double f, double *x, double *y) { curvept(xx, yy, xx1, yy1, hh, k, f, x, y); }

// Age in 10^8 years at step s of the current mass, with t the main-sequence lifetime;
// stores the star's segment and fraction. Five steps per segment up to point 35; after
// that a white-dwarf track moves one point per step from point 37 (point 36 sits right
// beside 35), and a supernova track goes on to its last point and stays there from step
// 180. 10^p is exp(p * 2.302585), a constant just below ln 10, everywhere in the model.
// What depends on the mass alone is worked out in agescales(), so that a caller walking all of
// one mass's steps (the grid of every hundredth) pays for the logarithm and the powers once.
void agescales(double m, agescale *g)
{
	double l = log10(m);
	double p1, p2;

	if (m < 2.05) {
		p1 = (l * -8.6 + 1.1) * l - 0.866;
		p2 = (2.5 * l + 2.95) * l - 1.87;
	} else {
		p1 = (l * 0.7 - 1.98) * l - 0.98;
		p2 = (-0.45 * l - 0.06) * l - 0.45;
	}
	g->q1 = exp(p1 * 2.302585); // steps 41-70, as a fraction of t
	g->q2 = exp(p2 * 2.302585); // steps 71-175, as a fraction of t
	g->sn = supernova(m);
}

double agescaled(const agescale *g, int s, double t, int *i, double *f)
{
	double q1 = g->q1, q2 = g->q2;
	double a, v;

	if (s <= 175) {
		if (s <= 40) {
			double u = s / 40.0;
			a = (1.6 - 0.6 * u) * u * t;
		} else if (s <= 70) {
			a = (q1 * (s - 40) / 30.0 + 1.0) * t;
		} else {
			a = (q1 + 1.0 + q2 * (s - 70) / 105.0) * t;
		}
		v = s / 5.0;
	} else if (!g->sn) {
		// The cooling white dwarf ages by a fixed amount, not in proportion to t.
		double g2 = (s - 176) / 14.0;
		*i = s - 139;
		*f = 0.0;
		return g2 * g2 * 0.1 + (q1 + 1.0 + q2) * t;
	} else {
		int d = (s < 180 ? s : 180) - 175;
		a = (q1 + 1.0 + q2 * (d / 105.0 + 1.0)) * t;
		v = d / 5.0 + 35.0;
	}
	*i = (int)v;
	*f = v - *i;
	return a;
}

double ageof(double m, int s, double t, int *i, double *f)
{
	agescale g;
	agescales(m, &g);
	return agescaled(&g, s, t, i, f);
}

double age(int s, double t, int *i, double *f) { return ageof(mass, s, t, i, f); }

// Main-sequence lifetime of the current mass in 10^8 years, a cubic in log M as a power of ten.
double lifeof(double m)
{
	double x = log10(m);
	double p = ((-0.58 * x + 1.6) * x - 3.71) * x + 2.0212;
	return exp(p * 2.302585);
}

double lifetime() { return lifeof(mass); }

// The star's radius from its luminosity and temperature, R ∝ sqrt(L) / Teff²; 3.76 is the
// sun's log Teff. 2.302585 stands for ln 10 throughout the model, so that every power of ten agrees.
void radius(double x, double y, double *r)
{
	double a = 0.5 * y;
	double b = (x - 3.76) + (x - 3.76);
	*r = exp((a - b) * 2.302585);
}

// One decimal only for the long-lived stars (t above 10^10 years), so that the number stays
// five characters wide.
void fmtage(double a, double t, char out[16])
{
	if (t > 100.0)
		snprintf(out, 16, "%5.1f", a);
	else
		snprintf(out, 16, "%5.2f", a);
}

// Three significant figures in five characters at every age from 1 million years (0.01) up: below
// 0.1 the leading zero gives way to the third figure (".0100"), for which 0.0100 would need a
// sixth character. The decimals follow the exponent of the rounded figures, so that 9.996 comes
// out " 10.0" and not "10.00".
void sigage(double a, char out[16])
{
	char e[32];
	if (!(a > 0.0)) {
		snprintf(out, 16, "%5.2f", 0.0);
		return;
	}
	snprintf(e, sizeof e, "%.2e", a);
	// An infinite age has no exponent to read: it is written whole, as "  inf".
	const char *p = strchr(e, 'e');
	int x = p ? atoi(p + 1) : 2;
	if (x >= 2)
		snprintf(out, 16, "%5.0f", a);
	else if (x >= -1)
		snprintf(out, 16, "%5.*f", 2 - x, a);
	else {
		snprintf(out, 16, "%.4f", a);
		memmove(out, out + 1, strlen(out));
	}
}

void agetext(int s, char out[16])
{
	int i;
	double f, t = lifetime();
	fmtage(age(s, t, &i, &f), t, out);
}
