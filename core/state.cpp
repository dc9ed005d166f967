// state.cpp: viewer core: the state, its start values and the key actions that change it.
#include "internal.h"

double mass;
int istep, imax, nxm, isw, lang, nstar;
double xscale, yscale;
int ixc, iyc;
double xtmi, xtma, ytmi, ytma;
double xx[60], yy[60], xx1[60], yy1[60], hh[60], zz[60], zz1[60], aa[60], bb[60];

// istep, imax and nxm keep their static zeros: the first frame gives imax and nxm their values,
// and until then Right cannot advance the step.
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
		if (mass < massmax - massstep / 10) { mass += massstep; return 1; }
		break;
	case KEY_DOWN:
		if (mass > massmin + massstep / 10) { mass -= massstep; return 1; }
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
