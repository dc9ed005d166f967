// nullgl.cpp: the core's GL entry points, doing nothing but count vertices and bitmaps, so
// that a benchmark measures the program's own work.
#include <GL/gl.h>

long nvertex, nbitmap;

extern "C" {
void glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void glClear(GLbitfield) {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}
void glLoadIdentity() {}
void glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glPointSize(GLfloat) {}
void glBegin(GLenum) {}
void glEnd() {}
void glVertex2i(GLint, GLint) { nvertex++; }
void glRasterPos2i(GLint, GLint) {}
void glBitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte *) { nbitmap++; }
void glFlush() {}
}
