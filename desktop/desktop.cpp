// desktop.cpp: the desktop viewer: one GLUT window, its start-up and its key callbacks.
//
// What it does: shows the evolutionary track of a star of the chosen mass on the
// Hertzsprung-Russell diagram, the star at its current place drawn with the size of its
// radius and the colour of its temperature, and Japanese captions for mass, age and stage.
//
// Keys: ESC, q, Q quit; 0 open circle, 1 filled disc; Up/Down change the mass by 0.1
// within 0.8..10.0; Left/Right step the evolution within 0..imax.
#include <stdio.h>
#include <stdlib.h>
#include <GL/glut.h>
#include "desktop.h"
#include "glcalls.h" // beside GL's own header: the system GL must match the core's contract
#include "vevo.h"

static_assert(GLUT_KEY_LEFT == KEY_LEFT && GLUT_KEY_UP == KEY_UP && GLUT_KEY_RIGHT == KEY_RIGHT &&
	      GLUT_KEY_DOWN == KEY_DOWN, "the core's arrow codes are GLUT's");

void keyboard(unsigned char key, int, int)
{
	if (key == 27 || key == 'q' || key == 'Q')
		exit(0);
	if (stylekey(key))
		glutPostRedisplay();
}

void specialkey(int key, int, int)
{
	if (arrowkey(key))
		glutPostRedisplay();
}

int main(int argc, char **argv)
{
	start();
	// Set before glutInit so that a -geometry option can override them.
	glutInitWindowPosition(100, 100);
	glutInitWindowSize(picw, pich);
	glutInit(&argc, argv);
	glutInitDisplayMode(0); // GLUT_RGBA | GLUT_SINGLE
	glutCreateWindow("HR diagram");
	for (int i = 0; i < nkeyhelp; i++)
		puts(keyhelp[i]);
	init();
	glutDisplayFunc(display);
	glutReshapeFunc(resize);
	glutKeyboardFunc(keyboard);
	glutSpecialFunc(specialkey);
	glutMainLoop();
	exit(0);
}
