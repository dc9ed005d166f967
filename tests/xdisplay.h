// xdisplay.h: the built viewer run under a private Xvfb, driven with xdotool, its window
// read back with Xlib.
#ifndef XDISPLAY_H
#define XDISPLAY_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace xd {

struct image {
	int w = 0, h = 0;
	std::vector<unsigned char> rgb; // w*h*3, row 0 at the top
	bool operator==(const image &o) const { return w == o.w && h == o.h && rgb == o.rgb; }
};

bool server(std::string &why);           // starts Xvfb once per test binary
bool start(const std::vector<std::string> &args, std::string &why); // starts the viewer
void stop();                             // kills the viewer if it still runs
// Runs the viewer on the display until it ends by itself, with what it wrote on standard
// output and standard error; false, with why, if it still runs after seconds (it is killed).
bool ends(const std::vector<std::string> &args, int seconds, int &status, std::string &out, std::string &err,
	  std::string &why);
unsigned long window();                  // the viewer's window, 0 if none
std::string title();
void geometry(int &x, int &y, int &w, int &h);
void key(const char *names);             // key presses through xdotool, names split by blanks
void resize(int w, int h);
image grab();
bool exited(int &status, int seconds);   // waits for the viewer to end
std::string output();                    // what it printed on standard output
// Model frame of the double (800x600) as the window would show it.
image model();
// The frame the viewer must show for a state, drawn by its own code into the double
// (windowframe in startup.h).
image frame(double mass, int step, int style);
// Waits until the window's top-left 800x600 equals the model (each channel within one unit).
bool shows(const image &want, int seconds, std::string &diff);
// Writes an RGB PNG; false if the file cannot be written.
bool savepng(const image &im, const std::string &path);

}

#endif
