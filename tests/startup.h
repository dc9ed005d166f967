// startup.h: runs the program's own main against the double, up to its event loop, so that a
// test starts from the viewer's real start state.
#ifndef STARTUP_H
#define STARTUP_H

#include <string>
#include <vector>

int vevo_main(int argc, char **argv);

// Returns what main printed on standard output; the double's log holds its calls.
std::string startup(std::vector<std::string> args = {"vevo"});

#endif
