// empty_glut.cpp: the baseline for the desktop viewer's start-up and key costs: a GLUT window set
// up as the viewer sets up its own (place, size, display mode, title), that clears itself on every
// key and quits on ESC, and draws nothing else.
#include <GL/glut.h>
#include <stdlib.h>

static void display()
{
	glClear(GL_COLOR_BUFFER_BIT);
	glFlush();
}

static void keyboard(unsigned char key, int, int)
{
	if (key == 27)
		exit(0);
	glutPostRedisplay();
}

// Every arrow key asks for a frame, as a step of the viewer does.
static void specialkey(int, int, int)
{
	glutPostRedisplay();
}

int main(int argc, char **argv)
{
	glutInitWindowPosition(100, 100);
	glutInitWindowSize(800, 600);
	glutInit(&argc, argv);
	glutInitDisplayMode(0);
	glutCreateWindow("HR diagram");
	// Blue, not black, so that a watcher outside can see the first frame arrive.
	glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
	glutDisplayFunc(display);
	glutKeyboardFunc(keyboard);
	glutSpecialFunc(specialkey);
	glutMainLoop();
	return 0;
}
