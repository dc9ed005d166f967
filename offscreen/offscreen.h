// offscreen.h: an off-screen Mesa GL context (EGL, surfaceless) with a colour buffer of the picture's size (vevo.h).
#ifndef OFFSCREEN_H
#define OFFSCREEN_H

#include <string>
#include <vector>

namespace egl {
// Makes the context current with its framebuffer bound; false, with the reason in why, if
// the machine cannot give one.
bool open(std::string &why);
// Reads the picw x pich colour buffer as RGBA bytes, row 0 at the top of the window.
std::vector<unsigned char> read();
// Looks up a GL function of the context.
void *proc(const char *name);
}

#endif
