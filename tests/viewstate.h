// viewstate.h: the viewer's state for tests and benchmarks: the state at start, after a run of
// keys, or at a given mass, step and style once its frame is drawn. It needs the core alone, so
// that a benchmark without the GL double shares it.
#ifndef VIEWSTATE_H
#define VIEWSTATE_H

#include <string>
#include <vector>

#include "internal.h"

// The state as the program has it when main begins: the core's start() values, and the static
// zeros of everything start() leaves alone (step, track limits, the track's arrays), the cluster
// off, no age set, no track kept and no members.
void fresh();

// The state after keys pressed from the start, through the core's key actions, with a frame
// drawn first and after every key that asks for one, as the window draws them. Keys are named
// as xdotool names them ("Up", "Down", "Left", "Right", "0", "1"), separated by blanks; "Right*40"
// stands for 40 presses. Each frame is drawn by draw, display itself unless a caller needs to
// do more around it. Returns false for a name it does not know.
bool after(const std::string &keys, void (*draw)() = display);

// The state at mass m, step and style, set directly from the start, once its frame is drawn: the
// mass rounded as a frame rounds it, the track of that mass, its spline, nxm and imax. Reaches
// states that no key run reaches, such as 7.99 or a step above the track's last.
void reach(double m, int step = 0, int style = 1);

// The 93 masses that Up and Down reach from the start, as a frame stores them: every tenth
// from 0.80 to 10.00, each an integer number of hundredths times 0.01.
std::vector<double> reachable();

#endif
