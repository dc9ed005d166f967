// vevo.cpp: viewer shell: start-up, window projection, keys and the composition of a frame.
//
// What it does: shows the evolutionary track of a star of the chosen mass on the
// Hertzsprung-Russell diagram, the star at its current place drawn with the size of its
// radius and the colour of its temperature, and Japanese captions for mass, age and stage.
//
// Keys: ESC, q, Q quit; 0 open circle, 1 filled disc; Up/Down change the mass by 0.1
// within 0.8..10.0; Left/Right step the evolution within 0..imax.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <GL/glut.h>
#include "vevo.h"

double mass;
int istep, imax, nxm, isw, nstar;
double xscale, yscale;
int ixc, iyc;
double xtmi, xtma, ytmi, ytma;
double xx[60], yy[60], xx1[60], yy1[60], hh[60], zz[60], zz1[60], aa[60], bb[60];

void init()
{
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	// No glLoadIdentity: the fresh context's matrix is the identity. resize() replaces
	// this before the first frame anyway.
	glOrtho(0.0, 800.0, 600.0, 0.0, -1.0, 1.0);
}

// Half-pixel offsets put integer coordinates on pixel centres, one unit per pixel,
// anchored top-left, so a larger window neither scales nor moves the drawing.
void resize(int w, int h)
{
	glViewport(0, 0, w, h);
	glLoadIdentity();
	glOrtho(-0.5, w - 0.5, h - 0.5, -0.5, -1.0, 1.0);
}

void keyboard(unsigned char key, int, int)
{
	switch (key) {
	case 27: case 'q': case 'Q':
		exit(0);
	case '0':
		isw = 0;
		glutPostRedisplay();
		break;
	case '1':
		isw = 1;
		glutPostRedisplay();
		break;
	}
}

// The bounds 0.81 and 9.99 lie between the last two reachable masses at each end, so the
// unrounded sums of 0.1 still stop at exactly 0.8 and 10.0.
void specialkey(int key, int, int)
{
	switch (key) {
	case GLUT_KEY_LEFT:
		if (istep > 0) { istep--; glutPostRedisplay(); }
		break;
	case GLUT_KEY_RIGHT:
		if (istep < imax) { istep++; glutPostRedisplay(); }
		break;
	case GLUT_KEY_UP:
		if (mass < 9.99) { mass += 0.1; glutPostRedisplay(); }
		break;
	case GLUT_KEY_DOWN:
		if (mass > 0.81) { mass -= 0.1; glutPostRedisplay(); }
		break;
	}
}

void display()
{
	int k;

	// Rounding here, not in the keys, keeps repeated additions of 0.1 from drifting.
	mass = (int)(100.0 * mass + 0.5) * 0.01;
	gettrack(&k);
	nxm = npoint[k];
	imax = imaxm[k];
	double x = log10(mass);
	double p = ((-0.58 * x + 1.6) * x - 3.71) * x + 2.0212;
	double t = exp(p * 2.302585); // main-sequence lifetime, 10^8 years
	glClear(GL_COLOR_BUFFER_BIT);
	hr();
	evolve(t);
}

int main(int argc, char **argv)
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

	// Set before glutInit so that a -geometry option can override them.
	glutInitWindowPosition(100, 100);
	glutInitWindowSize(800, 600);
	glutInit(&argc, argv);
	glutInitDisplayMode(0); // GLUT_RGBA | GLUT_SINGLE
	glutCreateWindow("HR diagram");
	puts("[0/1]         open/filled circle");
	puts("[Up/Down]     change the mass");
	puts("[Left/Right]  evolve");
	puts("[ESC]  close the window");
	init();
	glutDisplayFunc(display);
	glutReshapeFunc(resize);
	glutKeyboardFunc(keyboard);
	glutSpecialFunc(specialkey);
	glutMainLoop();
	exit(0);
}
