// snap_run.h: vevo-snap run as a child process, its images decoded with libpng and giflib.
#ifndef SNAP_RUN_H
#define SNAP_RUN_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "xdisplay.h"

namespace snap {

struct result {
	int status = -1;  // exit status, or 128 + signal
	std::string err;  // what it wrote on standard error
	std::string out;  // what it wrote on standard output
};

// Runs vevo-snap with args (without the program name), in directory dir if given.
result run(const std::vector<std::string> &args, const std::string &dir = "");

// How a child runs beyond its arguments. The child always starts with every signal at its
// default action and unblocked, and writes no core file, whatever the test runner left it.
struct how {
	std::string dir;              // working directory
	std::function<void()> setup;  // in the child just before exec: umask, limits, user, streams
	bool pipe = false;            // standard output a pipe (child::out), not a file
	std::string bin;              // the program run; empty: the vevo-snap that was built
};

// A copy of the built vevo-snap that every user may run, for the children that run as an
// ordinary user: the build tree may sit in a directory only its owner can enter (a checkout
// in root's home, or in one made by mktemp -d). Made once, in a directory of its own under
// /tmp, removed when the test process ends.
const std::string &anyone();

// vevo-snap started and not yet waited for.
struct child {
	pid_t pid = -1;
	int out = -1;                 // the read end of its standard output, with how::pipe
	std::string errfile, outfile;
	result wait();                // reads out to its end, then waits; removes the files
};
child spawn(const std::vector<std::string> &args, const how &h);
result run(const std::vector<std::string> &args, const how &h);

// Every entry of a directory, hidden ones included, sorted.
std::vector<std::string> list(const std::string &dir);

// A fresh empty directory under /tmp, removed with everything in it when the object goes.
struct tmpdir {
	std::string path;
	tmpdir();
	~tmpdir();
	std::string operator/(const std::string &name) const { return path + "/" + name; }
	std::vector<std::string> list() const { return snap::list(path); }
};

// Reads a PNG as 8-bit RGB; an empty image (w 0) if it cannot be read whole.
xd::image readpng(const std::string &path);

// The pictures an animated GIF shows, each with its delay in hundredths of a second,
// composed as a viewer does (each image drawn over what the previous ones left, transparent
// pixels keeping what was there). Empty if the file cannot be decoded.
struct gifframe {
	xd::image im;
	int delay;
};
std::vector<gifframe> readgif(const std::string &path);

}

#endif
