// startup.h: runs the program's own main against the double, up to its event loop, so that a
// test starts from the viewer's real start state; and the frame a window shows for a state.
#ifndef STARTUP_H
#define STARTUP_H

#include <string>
#include <vector>

#include "viewstate.h"

int vevo_main(int argc, char **argv);

// Returns what main printed on standard output; the double's log holds its calls.
std::string startup(std::vector<std::string> args = {"vevo"});

// The frame that the window shows for a state, drawn into the double: what the window does
// before its first frame (init, the first reshape to 800x600), then reach(m, step, style).
// The double's log holds those calls and the frame, its model framebuffer the frame.
void windowframe(double m, int step, int style);

// A frame into an emptied double, so that its log and model framebuffer hold this frame
// alone: for after(keys, redraw).
void redraw();

#endif
