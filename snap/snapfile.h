// snapfile.h: vevo-snap's files: written under a temporary name and renamed, PNG and animated GIF.
#ifndef SNAPFILE_H
#define SNAPFILE_H

#include <stdio.h>

#include "vevo.h"

const int W = picw, H = pich; // the frame, as the viewer's window first opens
extern int scale;           // each pixel of the frame becomes a scale x scale block

// A temporary per file being written at once: the GIF stays open while the PNGs come and go.
enum { tpng, tgif };
int opentmp(int slot, const char *path);    // a temporary beside path, open for writing
FILE *opentmpfile(int slot, const char *path); // the same as a stdio stream
void committmp(int slot, const char *path); // renamed to path
void ioerror(const char *path, int err);    // says why, removes the temporaries, exit status 1
void catchsignals();                        // SIGINT, SIGTERM, SIGHUP remove them too

void writepng(const char *path, const unsigned char *rgb); // one RGB frame, top row first
void gifopen(const char *path);
void gifframe(const unsigned char *rgb); // the next step
void gifclose();

#endif
