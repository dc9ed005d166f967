// frame.cpp: viewer core: the projection, the settling of the state and the composition of a frame.
#include "internal.h"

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

// The cluster and the kept tracks lie over the diagram and under the captions and the star, which
// stay on top as in display(). The age caption is the picture's age, which differs from
// display()'s only where an age was set: it may lie past the star's step's (a white dwarf long
// cooled, a star gone), and the cluster and the kept stars stand at it.
void vevo::compose()
{
	if (!vevo::clon && !vevo::nkeep && vevo::clage < 0.0 && !vevo::nmember) {
		display();
		return;
	}
	settle();
	double t = lifetime(), a = vevo::getage();
	glClear(GL_COLOR_BUFFER_BIT);
	hr();
	vevo::drawmembers();
	vevo::drawkept(a);
	if (vevo::clon) {
		vevo::drawcluster(a);
		vevo::drawisochrone(a);
		vevo::drawturnoff(a);
	}
	vevo::drawlegend();
	vevo::evolveat(t, a);
}
