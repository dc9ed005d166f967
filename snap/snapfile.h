// snapfile.h: vevo-snap's images: a frame as PNG, a whole life as one animated GIF, each through an output of output.h.
#ifndef SNAPFILE_H
#define SNAPFILE_H

#include "vevo.h"

const int W = picw, H = pich; // the frame, as the viewer's window first opens
extern int scale;           // each pixel of the frame becomes a scale x scale block

// Each writes its file whole or ends the run with one line of why (output.h).
void writepng(const char *path, const unsigned char *rgb, bool frame = false); // one RGB frame, top row first; frame: of --life -o
void gifopen(const char *path);
void gifframe(const unsigned char *rgb); // the next step
void gifclose();

#endif
