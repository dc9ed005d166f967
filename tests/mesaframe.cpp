// mesaframe.cpp: Mesa's frame of given viewer states, drawn by the core in the off-screen context,
// written to standard output as raw RGBA for the tests that compare another GL back end with it.
//
// Usage: mesaframe MASS:STEP:STYLE...
// For each state in turn: picw x pich x 4 bytes, row 0 at the top, each channel as Mesa stores it.
// A process of its own because the core's 13 GL entry points are bound once per program, and the
// programs that compare with it bring their own.
#include "offscreen.h"
#include "viewstate.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
	std::string why;
	if (!egl::open(why)) {
		std::fprintf(stderr, "mesaframe: no Mesa context: %s\n", why.c_str());
		return 1;
	}
	// What every front end does once before its first frame.
	start();
	init();
	resize(picw, pich);
	for (int a = 1; a < argc; a++) {
		double m;
		int step, style;
		char end;
		if (std::sscanf(argv[a], "%lf:%d:%d%c", &m, &step, &style, &end) != 3 || !(m >= massmin && m <= massmax) ||
		    step < 0 || step > 999 || (style != 0 && style != 1)) {
			std::fprintf(stderr, "mesaframe: bad state '%s' (want MASS:STEP:STYLE, style 0 or 1)\n", argv[a]);
			return 2;
		}
		reach(m, step, style);
		glFlush();
		std::vector<unsigned char> px = egl::read();
		if (std::fwrite(px.data(), 1, px.size(), stdout) != px.size()) {
			std::perror("mesaframe: standard output");
			return 1;
		}
	}
	return std::fflush(stdout) == 0 ? 0 : 1;
}
