// state.cpp: viewer core: the state, its start values and the key actions that change it.
#include <string.h>
#include "internal.h"

double mass;
int istep, imax, nxm, isw, lang, nstar;
double xscale, yscale;
int ixc, iyc;
double xtmi, xtma, ytmi, ytma;
double xx[60], yy[60], xx1[60], yy1[60], hh[60], zz[60], zz1[60], aa[60], bb[60];

// The whole viewer state, the cluster's included. The step, the track's bounds and its arrays go
// back to zero: until the first frame gives imax and nxm their values, Right cannot advance the step.
void start()
{
	xscale = -340.0;
	yscale = 85.0;
	ixc = 1900;
	iyc = 480;
	nstar = 8;
	xtmi = 3.3;
	xtma = 5.4;
	ytmi = -1.0;
	ytma = 5.0;
	mass = 1.0;
	isw = 1;
	lang = 0;
	istep = imax = nxm = 0;
	memset(xx, 0, sizeof xx), memset(yy, 0, sizeof yy), memset(xx1, 0, sizeof xx1);
	memset(yy1, 0, sizeof yy1), memset(hh, 0, sizeof hh), memset(zz, 0, sizeof zz);
	memset(zz1, 0, sizeof zz1), memset(aa, 0, sizeof aa), memset(bb, 0, sizeof bb);
	vevo::clusterstart();
	vevo::clearmembers();
}

int stylekey(unsigned char key)
{
	switch (key) {
	case '0':
		isw = 0;
		return 1;
	case '1':
		isw = 1;
		return 1;
	}
	return 0;
}

// In the cluster a mass key chooses another of its stars at the picture's age: the age is set
// again once the mass has moved, and the new star stands at its step for it. The desktop never
// turns the cluster on, so its keys only move the mass.
static void massto(double m)
{
	double a = vevo::clon ? vevo::getage() : -1.0;
	mass = m;
	if (vevo::clon)
		vevo::setage(a);
}

// A tenth of a step inside each bound (0.81 and 9.99) lies between the last two reachable
// masses at each end, so the unrounded sums of 0.1 still stop at exactly 0.8 and 10.0.
int arrowkey(int key)
{
	switch (key) {
	case KEY_LEFT:
		if (istep > 0) { istep--; return 1; }
		break;
	case KEY_RIGHT:
		if (istep < imax) { istep++; return 1; }
		break;
	case KEY_UP:
		if (mass < massmax - massstep / 10) { massto(mass + massstep); return 1; }
		break;
	case KEY_DOWN:
		if (mass > massmin + massstep / 10) { massto(mass - massstep); return 1; }
		break;
	}
	return 0;
}

// The desktop prints these at start; the page shows them in its help (its Japanese is its own).
const char *const keyhelp[nkeyhelp] = {
	"[0/1]         open/filled circle",
	"[Up/Down]     change the mass",
	"[Left/Right]  evolve",
	"[ESC]  close the window",
};

namespace vevo {
double getmass() { return mass; }
void setmass(double m) { mass = m; }
int getstep() { return istep; }
void setstep(int s) { istep = s; }
int getstyle() { return isw; }
void setstyle(int s) { isw = s ? 1 : 0; }
int getlang() { return lang; }
void setlang(int en) { lang = en ? 1 : 0; }
int getlast() { return imax; }
// Past the last step (7.9 raised to 8.0 late in life) the model stays at the last step.
int shown() { return istep < imax ? istep : imax; }
}
