// state.cpp: viewer core: the state and its start values, the projection, the key actions and
// the composition of a frame, shared by every front end (window, browser, image command).
#include <math.h>
#include "internal.h"

double mass;
int istep, imax, nxm, isw, nstar;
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
}

void init()
{
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	// No glLoadIdentity: the fresh context's matrix is the identity. resize() replaces
	// this before the first frame anyway.
	glOrtho(0.0, picw, pich, 0.0, -1.0, 1.0);
}

// Half-pixel offsets put integer coordinates on pixel centres, one unit per pixel,
// anchored top-left, so a larger window neither scales nor moves the drawing.
void resize(int w, int h)
{
	glViewport(0, 0, w, h);
	glLoadIdentity();
	glOrtho(-0.5, w - 0.5, h - 0.5, -0.5, -1.0, 1.0);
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

// The bounds 0.81 and 9.99 lie between the last two reachable masses at each end, so the
// unrounded sums of 0.1 still stop at exactly 0.8 and 10.0.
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
		if (mass < 9.99) { mass += 0.1; return 1; }
		break;
	case KEY_DOWN:
		if (mass > 0.81) { mass -= 0.1; return 1; }
		break;
	}
	return 0;
}

// Rounding here, not in the keys, keeps repeated additions of 0.1 from drifting. nxm must be
// set before the spline, which runs to point nxm; the frame and the model read what this leaves.
void settle()
{
	int k;

	mass = (int)(100.0 * mass + 0.5) * 0.01;
	gettrack(&k);
	nxm = npoint[k];
	imax = imaxm[k];
	spline0();
}

// The diagram is drawn first, so the captions and the star lie on top of it.
void display()
{
	settle();
	double t = lifetime();
	glClear(GL_COLOR_BUFFER_BIT);
	hr();
	evolve(t);
}

double lifetime()
{
	double x = log10(mass);
	double p = ((-0.58 * x + 1.6) * x - 3.71) * x + 2.0212;
	return exp(p * 2.302585);
}
