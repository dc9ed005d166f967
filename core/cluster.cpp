// cluster.cpp: the cluster at one age and the tracks kept beside the current one: their state, where each star stands at an age, and their drawing.
#include <stdio.h>
#include <stdlib.h>
#include "internal.h"

// The row below the captions (y = 24), above the diagram's frame (y = 55) and clear of the "L"
// at its left edge (rows 46 to 61): the turn-off's name from the mass caption's column, the
// legend from the stage caption's, one entry per 144 pixels (a line sample, then "Mass: 10.00").
enum { rowy = 44, turnx = 48, legendx = 360, legendw = 144 };

namespace vevo {

int clon;
double clage = -1.0;
int nkeep;
double keptm[maxkept];
int keptc[maxkept];

// ---- where a star stands at an age ----

// The ages never fall from one step to the next, so halving the range finds the last step not
// older than a. Step 0 has age 0; anything before counts as step 0. Where two steps share one
// age (a white dwarf's 175 and 176) the star stands at the later one at that age.
int stepat(double m, double a)
{
	int lo = 0, hi = last(m);
	if (agestep(m, hi) <= a)
		return hi;
	// Here age(lo) <= a or lo is 0, and age(hi) > a.
	while (hi - lo > 1) {
		int mid = (lo + hi) / 2;
		if (agestep(m, mid) <= a)
			lo = mid;
		else
			hi = mid;
	}
	return lo;
}

// A supernova's last step is the explosion itself, drawn at exactly its age; after it the star
// is gone. A white dwarf only cools on, so it stays at its last step.
int clusterstep(double m, double a)
{
	int s = stepat(m, a), l = last(m);
	if (s == l && supernova(roundmass(m)) && a > agestep(m, l))
		return -1;
	return s;
}

// The stage of mass m at age a; nstages when it is gone.
static int stageat(double m, double a)
{
	int s = clusterstep(m, a), k;
	double x, y, r;
	if (s < 0)
		return nstages;
	star(m, s, &x, &y, &r, &k);
	return k;
}

// Each an integer number of hundredths, exactly as settle() leaves the mass the keys reach.
double clustermass(int k)
{
	if (k < 0 || k >= nmasses)
		return 0.0;
	return roundmass(massmin + k * massstep);
}

double turnoff(double a)
{
	int top = -1;
	for (int k = 0; k < nmasses; k++)
		if (stageat(clustermass(k), a) == stagems)
			top = k;
	return top < 0 ? turnnone : top == nmasses - 1 ? turnabove : clustermass(top);
}

int clustercount(double a, int k)
{
	int n = 0;
	for (int j = 0; j < nmasses; j++)
		n += stageat(clustermass(j), a) == k;
	return n;
}

// ---- state ----

void clusterstart()
{
	clon = 0;
	clage = -1.0;
	nkeep = 0;
	for (int k = 0; k < maxkept; k++) {
		keptm[k] = 0.0;
		keptc[k] = 0;
	}
}

void setcluster(int on) { clon = on ? 1 : 0; }
int getcluster() { return clon; }

void setage(double a)
{
	if (!(a >= 0.0)) {
		clage = -1.0;
		return;
	}
	clage = a;
	setstep(stepat(mass, a));
}

// The set age holds while the star is at its step for that age, so that the picture's age and
// the current star always agree; the model needs no settled state for either.
static int held()
{
	int l = last(mass), s = istep > l ? l : istep;
	return clage >= 0.0 && stepat(mass, clage) == s;
}

double getage() { return held() ? clage : agestep(mass, shown()); }

// The picture's own age, in the cluster or set, spans the age control's range, 1 million to 13.8
// billion years, and past 10^10 years the single star's two decimals would need six characters:
// three significant figures fit them all. Elsewhere the age is the star's, written as display()
// writes it.
void agecaption(char out[16])
{
	if (clon || held())
		sigage(getage(), out);
	else
		fmtage(getage(), lifetime(), out);
}

int keep(double m)
{
	double r = roundmass(m);
	if (nkeep >= maxkept)
		return 0;
	for (int k = 0; k < nkeep; k++)
		if (keptm[k] == r)
			return 0;
	// The first colour free: a track keeps its colour when another is removed, so that the
	// picture's colours do not change under the eye.
	int c = 0;
	for (int k = 0; k < nkeep; k++)
		if (keptc[k] == c)
			c++, k = -1;
	keptm[nkeep] = r;
	keptc[nkeep] = c;
	nkeep++;
	return 1;
}

int unkeep(int k)
{
	if (k < 0 || k >= nkeep)
		return 0;
	for (int j = k; j + 1 < nkeep; j++) {
		keptm[j] = keptm[j + 1];
		keptc[j] = keptc[j + 1];
	}
	nkeep--;
	return 1;
}

int nkept() { return nkeep; }
double kept(int k) { return k >= 0 && k < nkeep ? keptm[k] : 0.0; }
int keptcolour(int k) { return k >= 0 && k < nkeep ? keptc[k] : -1; }

// ---- drawing ----

static void keptcolour4(int k)
{
	const float *c = keptcolours[keptc[k]];
	glColor4f(c[0], c[1], c[2], 1.0f);
}

// A kept star is a ring of the current star's size in its track's colour: it tells which track
// it belongs to, and a disc would hide the dots and tracks under a giant.
void drawkept(double a)
{
	for (int k = 0; k < nkeep; k++) {
		keptcolour4(k);
		const owntrack &t = trackof(keptm[k]);
		curve(t.x, t.y, t.x1, t.y1, t.hh, t.n);
		int s = clusterstep(keptm[k], a), st, ix, iy;
		if (s < 0)
			continue;
		double x, y, r;
		star(keptm[k], s, &x, &y, &r, &st);
		topixel(x, y, &ix, &iy);
		int n = starsize(r);
		gcircle(ix, iy, n, n);
	}
}

// Lighter masses first, so that on the crowded upper main sequence each heavier star's dot lies
// over its lighter neighbour's. A dot that would touch the one drawn before it gets a rim of the
// background first, which parts the two where they crowd and leaves the diagram's lines alone
// elsewhere. The white dwarfs, which all end at nearly one place, go without: their count says
// how many they are (drawdwarfs()).
void drawcluster(double a)
{
	int px = 0, py = 0, have = 0;
	for (int k = 0; k < nmasses; k++) {
		double m = clustermass(k), x, y, r;
		int s = clusterstep(m, a), st, ix, iy;
		if (s < 0)
			continue;
		star(m, s, &x, &y, &r, &st);
		topixel(x, y, &ix, &iy);
		if (st != stagewd) {
			int near = 2 * clusterdot + 1;
			if (have && abs(ix - px) <= near && abs(iy - py) <= near) {
				glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
				gcirclef(ix, iy, clusterdot + 1, clusterdot + 1);
			}
			px = ix, py = iy, have = 1;
		}
		spect(x);
		gcirclef(ix, iy, clusterdot, clusterdot);
	}
}

// A white ring three pixels clear of the turn-off's dot, and its mass in words in the captions'
// white.
void drawturnoff(double a)
{
	char buf[64];
	double m = turnoff(a);
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	if (m > 0.0) {
		double x, y, r;
		int st, ix, iy;
		star(m, clusterstep(m, a), &x, &y, &r, &st);
		topixel(x, y, &ix, &iy);
		gcircle(ix, iy, clusterdot + 3, clusterdot + 3);
		snprintf(buf, sizeof buf, "%s%5.2f", captext(tturn, lang), m);
	} else if (m == turnabove) {
		snprintf(buf, sizeof buf, "%s>%5.2f", captext(tturn, lang), massmax);
	} else {
		snprintf(buf, sizeof buf, "%s%s", captext(tturn, lang), captext(tnone, lang));
	}
	render_jstring(turnx, rowy, buf);
}

// The white dwarfs' count in the captions' white, from the left edge of their dots and just
// above the highest of them: dozens of them end at nearly one place on the bottom edge, where
// their dots make a single smudge.
void drawdwarfs(double a)
{
	char buf[64];
	int n = 0, left = picw, top = pich;
	for (int k = 0; k < nmasses; k++) {
		double m = clustermass(k), x, y, r;
		int s = clusterstep(m, a), st, ix, iy;
		if (s < 0)
			continue;
		star(m, s, &x, &y, &r, &st);
		if (st != stagewd)
			continue;
		topixel(x, y, &ix, &iy);
		n++;
		left = ix < left ? ix : left;
		top = iy < top ? iy : top;
	}
	if (!n)
		return;
	if (lang)
		snprintf(buf, sizeof buf, "%d%s", n, captext(n == 1 ? tdwarf : tdwarfs, 1));
	else
		snprintf(buf, sizeof buf, "%s%d%s", captext(tdwarf, 0), n, captext(tdwarfs, 0));
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	render_jstring(left - clusterdot, top - clusterdot - 2, buf);
}

// The line sample runs through the middle of the text's digits.
void drawlegend()
{
	char buf[64];
	for (int k = 0; k < nkeep; k++) {
		int x = legendx + k * legendw;
		keptcolour4(k);
		gline(x, rowy - 6, x + 15, rowy - 6);
		snprintf(buf, sizeof buf, "%s%5.2f", captext(tmass, lang), keptm[k]);
		render_jstring(x + 24, rowy, buf);
	}
}

}
