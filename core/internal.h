// internal.h: the core's own state, tables and functions, for the core's sources and for tests.
// A front end includes vevo.h alone; whatever includes this header reaches inside the core.
#ifndef VEVO_INTERNAL_H
#define VEVO_INTERNAL_H

#include <stdint.h>

#include "glcalls.h"
#include "vevo.h"

// ---- state.cpp: the viewer's state; front ends reach it through vevo.h's getters and setters ----
extern double mass; // current stellar mass, solar masses; each frame leaves a multiple of 0.01
extern int istep;   // evolution step, 0..imax (above imax only after 7.9 -> 8.0)
extern int imax;    // last evolution step of the current track: 189 or 180
extern int nxm;     // index of the last point of the interpolated track: 50 or 36
extern int isw;     // star symbol: 0 open circle, 1 filled disc
extern int lang;    // language of the captions: 0 Japanese, 1 English; from the next frame

// Fixed settings, set by start().
extern int nstar;     // pairs of neighbouring tabulated tracks searched by gettrack
extern double xscale; // pixels per unit of log Teff; negative: hotter to the left
extern double yscale; // pixels per unit of log L
extern int ixc;       // pixel x where log Teff would be 0
extern int iyc;       // pixel y of log L = 0
extern double xtmi;   // cool end of the log Teff axis (right edge of the frame)
extern double xtma;   // hot end of the log Teff axis (left edge of the frame)
extern double ytmi;   // faint end of the log L axis (bottom edge of the frame)
extern double ytma;   // bright end of the log L axis (top edge of the frame)

// Interpolated track (xx, yy), its spline (xx1, yy1, hh) and the spline's work arrays.
// Entries past the current track's last point keep what a longer track left, or zero.
extern double xx[60], yy[60];   // log Teff, log L of the track points
extern double xx1[60], yy1[60]; // d(log Teff)/dt, d(log L)/dt at each point
extern double hh[60];           // parameter length of segment j (point j-1 to j)
extern double zz[60], zz1[60];  // coordinate being splined, and its derivative
extern double aa[60], bb[60];   // weights of the spline equations at interior points

// ---- data/tracks.cpp: tabulated evolutionary tracks and the main-sequence line ----
extern const double mm[9];      // mass of each track, solar masses
extern const int npoint[9];     // index of the last point of each track
extern const int imaxm[9];      // last evolution step of each track
extern const double xt[9][51];  // log Teff, [track][point]
extern const double yt[9][51];  // log L, [track][point]
extern const double xz[10];     // main-sequence line, log Teff
extern const double yz[10];     // main-sequence line, log L

// ---- evol.cpp: the track of the current mass and its spline ----
void gettrack(int *k); // xx, yy for the current mass; *k the lower tabulated track
void spline0();        // the spline of xx, yy up to point nxm into xx1, yy1, hh
void spline(int n);    // slopes of the spline through zz[0..n] into zz1
void fmtage(double a, double t, char out[16]); // age a as the caption prints it, t the lifetime
void sigage(double a, char out[16]); // age a to three significant figures, five wide (from 0.01)
// The same model for a mass m and arrays of 60 of the caller's own, which the viewer's state
// (mass, xx, yy and the rest) passes for its own track: the mixed track of m into x, y (returns
// the lower tabulated track, of which *n gets the last point and the track's last step follows);
// its spline into h, x1, y1 with the work arrays a, b, z, z1; a point of the curve; the age at
// step s with the star's segment and fraction; the main-sequence lifetime.
int mixtrack(double m, int pairs, double *x, double *y);
void splinexy(int n, const double *x, const double *y, double *h, double *x1, double *y1, double *a, double *b,
	      double *z, double *z1);
void curvept(const double *x, const double *y, const double *x1, const double *y1, const double *h, int k,
	     double f, double *px, double *py);
double ageof(double m, int s, double t, int *i, double *f);
// ageof() in two parts: what depends on the mass alone, then a step's age from it.
struct agescale {
	double q1, q2; // the lengths of steps 41-70 and 71-175, as fractions of the lifetime
	int sn;        // supernova(m)
};
void agescales(double m, agescale *g);
double agescaled(const agescale *g, int s, double t, int *i, double *f);
double lifeof(double m);

// ---- model.cpp: the track of any mass ----
// A track of its own, as settle() makes the viewer's: the points, their spline and the last
// point and step. Entries past the last point stay finite (zero, or another mass's), which is
// all the curve asks of them.
struct owntrack {
	int h;       // mass in hundredths of a solar mass; 0: not made yet
	int n, last; // last point and last step
	double x[60], y[60], x1[60], y1[60], hh[60];
};
namespace vevo {
// The track of mass m, made on first use and kept in a slot that a mass 2.56 apart shares: the
// reference holds until the next call for another mass.
const owntrack &trackof(double m);
void maketrack(double m, owntrack *t); // the same made into the caller's own, every time
}

// ---- captions.cpp: the caption table ----
enum { tmass, tage, tyears, tlabel, tgap, tstages }; // rows of the table; the stages follow tstages
enum { tturn = tstages + nstages, tnone, tgone, tdwarf, tdwarfs }; // the cluster's rows, after the stages
const char *captext(int k, int en);                 // row k in Japanese, or English when en
const char *stagename(int i, double m, int en);     // stage caption of segment i for mass m
int stageof(int i, double m);                       // stage number of segment i for mass m

// ---- raster.cpp: lines, circles and discs clipped to the picture, one GL point per pixel ----
void gline(int x1, int y1, int x2, int y2);
void gcircle(int x, int y, int rx, int ry);  // outline of the ellipse of radii rx, ry
void gcirclef(int x, int y, int rx, int ry); // the same filled

// ---- diagram.cpp: drawing; every function needs the settled state ----
void drawtrack();
void spect(double x);
namespace vevo {
// The curve through points 0..n with the spline x1, y1, h (a track, the viewer's or one of its
// own), with the small circle at its start, in the current colour.
void curve(const double *x, const double *y, const double *x1, const double *y1, const double *h, int n);
void topixel(double x, double y, int *ix, int *iy); // log Teff, log L to the picture's pixel
int starsize(double r); // the star symbol's radius in pixels for a radius r in solar radii
}
void drawstar(double x, double y, int i);
void chg2(double x1, double y1, double x2, double y2, int *ix1, int *iy1, int *ix2, int *iy2);
void hraxis();
void hr();            // the diagram with the track; the spline must be settled
void evolve(double t); // captions, stage and star at istep, t being lifetime()
namespace vevo {
void evolveat(double t, double a); // the same with the age a in the caption; negative: the step's
void captions(double t, const char *age); // evolveat()'s captions alone, with the age's text
void drawcurrent(double t, int marked);    // evolveat()'s star alone; marked: over the cluster's dots
}
void stage(int i);     // the stage caption of segment i, then a flush

// ---- jtext.cpp: Japanese text ----
extern const uint32_t _unitbl[0xA700];      // Unicode -> Shift_JIS (data/unitbl.cpp)
extern const char _bmpb64[8904][48];         // base64 glyph images (data/glyphs.cpp)
extern const unsigned char _dec_table[128];  // base64 digit values
int _b64decode(const char *text, unsigned len, unsigned char *out, unsigned *outlen); // out: 3 * (len / 4) + 1 bytes
int _sjis2slot(int b);          // slot of a single byte that is not a lead byte
int _sjis2slot(int p, int q);   // slot of a lead byte p with its trail byte q
void utf82sjis(const char *in, char *out); // out: 512 bytes; reads in to its NUL, at most 511 bytes
void render_jstring(int x, int y, const char *text);

// ---- cluster.cpp: the cluster and the kept tracks; front ends use vevo.h's functions ----
namespace vevo {
extern int clon;                // the cluster drawn: 1, or 0
extern double clage;            // the age setage() set, 10^8 years; negative: none
extern int nkeep;               // kept tracks, 0..maxkept
extern double keptm[maxkept];   // their masses in the order kept, whole hundredths
extern int keptc[maxkept];      // the colour of each, an index of keptcolours (config.h)
void clusterstart();            // start()'s values: the cluster off, no age set, nothing kept
int stepat(double m, double a); // the last step of m whose age is at most a (0 before step 0)
// Drawing at the age a, 10^8 years; the state settled.
void drawkept(double a);    // each kept track in its colour, with its star's ring at a
void drawcluster(double a); // each star still there as a dot in its temperature's colour
void drawturnoff(double a); // the turn-off's ring and its name, on the row below the captions
void drawdwarfs(double a);  // how many white dwarfs there are, above the highest of them
void drawlegend();          // each kept track's mass in its colour, on that row
}

// ---- members.cpp, isochrone.cpp: the observed members and the model on a fine mass grid ----
namespace vevo {
extern int nmember;                                  // members set, 0..maxmembers
extern double memx[maxmembers], memy[maxmembers];     // log Teff, log L of each
extern double memdx[maxmembers];                      // its Teff's uncertainty in log Teff, 0 none
int inbox(double x, double y);                       // 1 when log Teff x, log L y lie in the box
void drawmembers();                                  // each member in the box, its cross and bar
// The grid: every hundredth from massmin to massmax, ngrid masses, lightest first. The star of
// grid mass j (0..ngrid-1) at age a: 1 with its log Teff, log L and stage, where clusterstep()
// puts it; 0 when it is gone in its supernova.
enum { ngrid = 921 };
int isostar(int j, double a, double *x, double *y, int *stage);
void drawisochrone(double a); // the line, the evolved dots, the turn-off's mark and caption
}
enum { tiso = tdwarfs + 1, tmsun, tlsun }; // the grid's turn-off caption: its name, the units

#endif
