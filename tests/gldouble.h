// gldouble.h: recording stand-in for the GL and GLUT calls the viewer makes, with a model
// framebuffer of the 800x600 drawing area; can also pass every GL call on to a real context.
#ifndef GLDOUBLE_H
#define GLDOUBLE_H

#include <csetjmp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vevo.h"

namespace gd {

struct call {
	std::string fn;         // GL or GLUT function name
	std::vector<double> a;  // its numeric arguments, in order
	std::string s;          // its string argument (window title), if any
	float rgba[4];          // the current colour when it was made
	long out;               // bytes written to standard output before it, if trackout
};

const int W = picw, H = pich; // the picture (vevo.h)

extern std::vector<call> log;       // every call since reset(), in order
extern float fb[H][W][4];           // model framebuffer, row 0 at the top
extern std::vector<std::string> errors; // misuse: unclosed glBegin, vertex outside one, ...
extern int redisplays;              // glutPostRedisplay calls since reset()
extern bool trackout;               // record the standard-output position of each call (slow)

// Callbacks registered through GLUT.
extern void (*display)();
extern void (*reshape)(int, int);
extern void (*keyboard)(unsigned char, int, int);
extern void (*special)(int, int, int);

// glutMainLoop longjmps to *jump when it is set.
extern std::jmp_buf *jump;

void reset();                                      // empty log, black model, no errors
int count(const std::string &fn);                  // calls of fn in the log
std::vector<call> calls(const std::string &fn);    // the calls of fn, in order
std::vector<std::pair<int, int>> vertices();       // glVertex2i arguments, in order
std::set<std::pair<int, int>> lit();               // model pixels that are not black
std::set<std::pair<int, int>> written();           // model pixels written since reset()

// Pass every GL call on to a real context as well; getproc looks up GL functions
// (eglGetProcAddress). Pass nullptr to stop.
void forward(void *(*getproc)(const char *));

}

#endif
