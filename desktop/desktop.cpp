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
#include <string.h>
#include <GL/glut.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

// The largest width or height of a window. The picture is 800x600 at the top left of any window,
// and the GL draws into at most 16384x16384 (GL_MAX_VIEWPORT_DIMS of Mesa's software renderer,
// as of most graphics cards), twice the width of an 8K screen: a larger window only adds black,
// and near 32768 the driver itself crashes (docs/large-windows.md).
static const unsigned maxside = 16384;

[[noreturn]] static void badgeometry(const char *g, const char *why)
{
	// Shown on one line whatever it holds.
	char shown[64];
	size_t n = 0;
	for (; g[n] && n < sizeof shown - 1; n++)
		shown[n] = g[n] >= 0x20 && g[n] < 0x7f ? g[n] : '?';
	shown[n] = 0;
	fprintf(stderr, "vevo: -geometry '%s'%s: %s\n", shown, g[n] ? "..." : "", why);
	exit(2);
}

// GLUT reads -geometry with XParseGeometry and takes what that leaves unset as the window's
// size: without a width and a height, uninitialised memory (a window of 11280x32662, or a
// crash). So the value is read here first, with the same parser, and handed on complete: a
// part left out keeps the default (800x600 at 100,100), as X programs do, and one that is not
// a geometry, or that no screen could show, ends the program with one line. GLUT takes the last
// -geometry and skips the word after -display; so does this.
static void geometry(int argc, char **argv)
{
	char **g = nullptr;
	for (int a = 1; a < argc; a++)
		if (strcmp(argv[a], "-display") == 0)
			a++;
		else if (strcmp(argv[a], "-geometry") == 0) {
			// Left to GLUT, a missing value would end the program with its own words and status.
			if (a + 1 == argc) {
				fputs("vevo: -geometry needs a value: WIDTHxHEIGHT+X+Y, such as 1024x768+0+0, or a part of it\n",
				      stderr);
				exit(2);
			}
			g = &argv[++a];
		}
	if (!g)
		return;
	// XParseGeometry's numbers overflow silently; five digits are more than X's 16 bits hold.
	// Leading zeros add nothing to a number, so only the digits after them count.
	for (const char *c = *g; *c;) {
		size_t n = strspn(c, "0123456789");
		if (!n) {
			c++;
			continue;
		}
		size_t zeros = strspn(c, "0");
		if (n - zeros > 5)
			badgeometry(*g, "a number too large for a window");
		c += n;
	}
	int x = 0, y = 0;
	unsigned w = picw, h = pich;
	int mask = XParseGeometry(*g, &x, &y, &w, &h);
	if (!mask)
		badgeometry(*g, "not a window geometry; give WIDTHxHEIGHT+X+Y, such as 1024x768+0+0, or a part of it");
	if (w < 1 || h < 1 || w > maxside || h > maxside)
		badgeometry(*g, "a width and a height from 1 to 16384 pixels");
	if (x < -32768 || x > 32767 || y < -32768 || y > 32767)
		badgeometry(*g, "a place from -32768 to 32767, as X has it");
	// Negative offsets count from the right and bottom edges, which GLUT knows once it has
	// the display: those stay its own. Each offset is written so that XParseGeometry reads it
	// back as it read it here: "+-5" is 5 pixels left of the screen, not "+5", and "-5" is
	// stored as -5 with the edge flag set, hence the sign turned back after the '-'.
	static char full[64];
	int n = snprintf(full, sizeof full, "%ux%u", w, h);
	if (mask & XValue)
		n += snprintf(full + n, sizeof full - n, "%c%d", mask & XNegative ? '-' : '+', mask & XNegative ? -x : x);
	if (mask & YValue)
		snprintf(full + n, sizeof full - n, "%c%d", mask & YNegative ? '-' : '+', mask & YNegative ? -y : y);
	*g = full;
}

int main(int argc, char **argv)
{
	start();
	// Set before glutInit so that a -geometry option can override them.
	glutInitWindowPosition(100, 100);
	glutInitWindowSize(picw, pich);
	geometry(argc, argv);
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
