// desktop.h: the desktop viewer's GLUT key callbacks, which main registers and tests call.
#ifndef VEVO_DESKTOP_H
#define VEVO_DESKTOP_H

void keyboard(unsigned char key, int x, int y); // ESC, q, Q quit; '0', '1' the symbol style
void specialkey(int key, int x, int y);         // the arrow keys: mass and step

#endif
