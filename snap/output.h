// output.h: vevo-snap's outputs (files replaced whole, pipes and devices written in place, standard output) and the one way a failed run ends.
#ifndef OUTPUT_H
#define OUTPUT_H

#include <stdio.h>

// An output of each kind may be open at once: the GIF stays open while the PNGs come and go.
enum { opng, ogif, ocsv, nout };

void outstart();                            // first thing in main: signals, standard streams
FILE *outopen(int slot, const char *path);  // "-" is standard output
// Complete: flushed, synced, renamed into place, and the directory synced; a run that writes
// many files into one directory may sync it once after the last (outsyncdir).
void outclose(int slot, bool dirsync = true);
void outsyncdir(const char *dir);
void outdir(const char *path);              // the directory of --life -o, created if missing
const char *outname(const char *path);      // how messages name it

#include <stdarg.h>

void vsay(const char *fmt, va_list ap); // one line on standard error, control characters escaped

// Each says what went wrong in one line, removes every temporary (and an output directory that
// this run created and left empty) and exits with status 1.
[[noreturn]] void ioerror(const char *path, int err);       // the system's reason
[[noreturn]] void failed(const char *fmt, ...);             // our own words
[[noreturn]] void nomemory();

#endif
