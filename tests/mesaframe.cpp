// mesaframe.cpp: Mesa's frame of given viewer states, drawn by the core in the off-screen context,
// written to standard output as raw RGBA for the tests that compare another GL back end with it.
//
// Usage: mesaframe MASS:STEP:STYLE[:CLUSTER:AGE[:KEPT[,KEPT...]]]...
// For each state in turn: picw x pich x 4 bytes, row 0 at the top, each channel as Mesa stores it.
// The state is reached as the page reaches it: the mass, step and style, then the cluster on (1)
// or off (0), the kept masses and the age in 10^8 years (0: none), which moves the step; the
// frame is the page's and vevo-snap's, compose().
// A process of its own because the core's 13 GL entry points are bound once per program, and the
// programs that compare with it bring their own.
#include "offscreen.h"
#include "viewstate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
		double m, age = 0.0;
		int step, style, cluster = 0, n = 0;
		char kept[64] = "";
		int got = std::sscanf(argv[a], "%lf:%d:%d%n:%d:%lf%n:%63[0-9.,]%n", &m, &step, &style, &n, &cluster, &age, &n,
				      kept, &n);
		if (got < 3 || got == 4 || argv[a][n] || !(m >= massmin && m <= massmax) || step < 0 || step > 999 ||
		    (style != 0 && style != 1) || (cluster != 0 && cluster != 1) || !(age >= 0.0)) {
			std::fprintf(stderr, "mesaframe: bad state '%s' (want MASS:STEP:STYLE[:CLUSTER:AGE[:KEPT,...]])\n", argv[a]);
			return 2;
		}
		reach(m, step, style);
		vevo::setcluster(cluster);
		for (char *k = std::strtok(kept, ","); k; k = std::strtok(nullptr, ","))
			vevo::keep(std::atof(k));
		if (age > 0.0)
			vevo::setage(age);
		vevo::compose();
		glFlush();
		std::vector<unsigned char> px = egl::read();
		if (std::fwrite(px.data(), 1, px.size(), stdout) != px.size()) {
			std::perror("mesaframe: standard output");
			return 1;
		}
	}
	return std::fflush(stdout) == 0 ? 0 : 1;
}
