// output.h: vevo-snap's outputs (files replaced whole, pipes and devices written in place, standard output) and the one way a failed run ends.
#ifndef OUTPUT_H
#define OUTPUT_H

#include <stdio.h>

// An output of each kind may be open at once: the GIF stays open while the PNGs come and go.
enum { opng, ogif, ocsv, nout };

void outstart();                            // first thing in main: signals, standard streams
FILE *outopen(int slot, const char *path);  // "-" is standard output; /dev/stdout, /dev/fd/N too
// Complete: flushed, synced, renamed into place, and the directory synced. A frame of --life
// -o is counted, and its directory synced once after the last (outdirdone).
void outclose(int slot, bool frame = false);
const char *outname(const char *path);      // how messages name it

// Before anything is written: whether two outputs would land in one file (the same file where
// it exists, the same place where it does not), and the descriptor through which an output is
// written ("-", /dev/stdout, /dev/fd/N and the like), -1 for a file of its own.
bool outsame(const char *a, const char *b);
int outfd(const char *path);
bool outtty(const char *path); // a terminal, by whatever name: a descriptor's, a device's or a link's

// The directory of --life -o for n frames. One that exists takes each frame as it is complete,
// and a failure says how many it holds; a new one is made under a temporary name beside it,
// receives the frames (and any other output named inside it) and takes its name in
// outdirdone(), so that it appears whole or not at all.
void outdir(const char *path, int n);
void outdirdone();

#include <stdarg.h>

void vsay(const char *fmt, va_list ap); // one line on standard error, control characters escaped

// Each says what went wrong in one line, removes every temporary (and the new directory of
// --life -o with what it holds) and exits with status 1.
[[noreturn]] void ioerror(const char *path, int err);       // the system's reason
[[noreturn]] void failed(const char *fmt, ...);             // our own words
[[noreturn]] void nomemory();

#endif
