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

	mass = vevo::roundmass(mass);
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

// ---- the frame of the page and vevo-snap, as layers ----

// Each layer draws at the picture's age a (10^8 years) with t the current star's lifetime; one
// that has nothing to show draws nothing, so that with the cluster off, no track kept and no age
// set the frame is display()'s call for call.
static void diagram(double, double) { hr(); }
static void members(double, double) { vevo::drawmembers(); }
static void kepttracks(double, double a) { vevo::drawkept(a); }
static void cluster(double, double a)
{
	if (!vevo::clon)
		return;
	vevo::drawcluster(a);
	// The ring first: the grid line, in the same white, may cross it without hiding it.
	vevo::drawturnoff(a);
	vevo::drawisochrone(a);
	vevo::drawdwarfs(a);
}
static void legend(double, double) { vevo::drawlegend(); }
static void captions(double t, double)
{
	char num[16];
	vevo::agecaption(num);
	vevo::captions(t, num);
}
static void star(double t, double) { vevo::drawcurrent(t, vevo::clon); }

// In drawing order, each over the ones before: the cluster and the kept tracks over the diagram
// and under the captions and the star, which stay on top as in display().
static void (*const layers[])(double t, double a) = {
	diagram,    // the current track, the frame, its axes and lines
	members,    // a real cluster's observed stars
	kepttracks, // each kept track with its star's ring
	cluster,    // the cluster's dots, its grid line, its turn-off and its white dwarfs' count
	legend,     // the kept tracks' masses
	captions,   // mass, age and stage
	star,       // the current star
};

// The age caption is the picture's age, which differs from display()'s only where an age was
// set: it may lie past the star's step's (a white dwarf long cooled, a star gone), and the
// cluster and the kept stars stand at it.
void vevo::compose()
{
	settle();
	double t = lifetime(), a = vevo::getage();
	glClear(GL_COLOR_BUFFER_BIT);
	for (auto draw : layers)
		draw(t, a);
}
