// nullgl.cpp: the core's GL entry points, doing nothing but count vertices and bitmaps, so
// that a benchmark measures the program's own work.
#include "glcalls.h"

long nvertex, nbitmap;

extern "C" {
void glClearColor(float, float, float, float) {}
void glClear(unsigned int) {}
void glViewport(int, int, int, int) {}
void glLoadIdentity() {}
void glOrtho(double, double, double, double, double, double) {}
void glColor4f(float, float, float, float) {}
void glPointSize(float) {}
void glBegin(unsigned int) {}
void glEnd() {}
void glVertex2i(int, int) { nvertex++; }
void glRasterPos2i(int, int) {}
void glBitmap(int, int, float, float, float, float, const unsigned char *) { nbitmap++; }
void glFlush() {}
}
