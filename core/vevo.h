// vevo.h: the core's interface for front ends: the viewer's state, its key actions, its frame
// and the evolution model behind it.
//
// A front end (the desktop window, vevo-snap, the browser page) drives the core thus:
//   1. start() once: the state's start values (mass 1.0, step 0, filled disc, Japanese).
//   2. With its GL current (one of the back ends of glcalls.h): init() once, then
//      resize(w, h) before the first frame and whenever its drawing area changes size.
//   3. display() for every frame: it settles the state (settle()) and draws the whole
//      picw x pich picture, top-left in the drawing area, through the GL calls of glcalls.h.
//      Nothing is kept from one frame to the next.
//   4. Keys go to stylekey() ('0', '1') and arrowkey() (KEY_*): each changes the state at
//      once, draws nothing, and returns 1 when the picture must be drawn again.
// A front end that is not driven by keys alone (vevo-snap's options, the page's links and
// sliders) sets the state through the vevo:: setters below, between frames; the state's
// variables themselves belong to the core.
//
// After display() or settle() the mass is a whole number of hundredths and the track and its
// last step belong to it, so the functions of the settled track below describe the star at any
// step of it; settle() alone gives them without drawing. The step may lie above the last step in
// one case (the mass raised from 7.9 to 8.0 at a step past 180): the frame then shows the last
// step, which shown() names. The model for any mass (vevo::star and its kin) needs no settled
// state and leaves it alone.
//
// The page and vevo-snap draw with compose() instead of display(): the same frame, call for
// call, until they turn on the cluster, keep a track or set an age (cluster.cpp, below); the
// desktop viewer has none of these.
//
// Two settings belong to the front ends, never to the keys: the language of the captions
// (start() leaves it Japanese, the desktop's only one), and the high-contrast colour map, which
// a front end applies to the pixels it drew (hicontrast()); the core always draws in its own
// colours. One thread; no call allocates memory.
#ifndef VEVO_H
#define VEVO_H

#include "config.h"

// ---- state.cpp: the viewer's state, its start values and its keys ----
enum { KEY_LEFT = 100, KEY_UP = 101, KEY_RIGHT = 102, KEY_DOWN = 103 }; // GLUT's arrow codes

void start();                    // the start values of the state
int stylekey(unsigned char key); // '0', '1': symbol style; 1 when the frame must be drawn again
int arrowkey(int key);           // KEY_*: step and mass within their bounds; 1 when changed
enum { nkeyhelp = 4 };
extern const char *const keyhelp[nkeyhelp]; // what the keys do, a line each, in English

// What a front end may read and set. A new mass is rounded and its track made by the next
// settle() or display(); the step is not checked against the track (arrowkey() keeps it in
// bounds, a front end that sets it does so itself).
namespace vevo {
double getmass();       // solar masses; a whole number of hundredths after settle()
void setmass(double m); // massmin..massmax
int getstep();          // evolution step, 0..getlast() (above it only after 7.9 -> 8.0)
void setstep(int s);
int getstyle();         // star symbol: 0 open circle, 1 filled disc
void setstyle(int s);
int getlang();          // language of the captions: 0 Japanese, 1 English
void setlang(int en);   // from the next frame
int getlast();          // last step of the settled track: 189 below 8 solar masses, 180 from 8
int shown();            // the step the frame shows: the step, or the last where it lies past it
}

// ---- frame.cpp: the projection and the frame ----
void init();               // one-time GL set-up: clear colour and a first projection
void resize(int w, int h); // one unit per pixel, anchored top-left, for a w x h area
void settle();             // mass rounded, its track and spline, its last step; no drawing
void display();            // one whole frame from the state: settle(), then the picture

namespace vevo {
// The frame of the page and vevo-snap: display() itself while the cluster is off, no track is
// kept, no age is set and no members are set (members.cpp, below); otherwise the diagram with
// the current track, the members, the kept tracks and their stars, the cluster's grid line, dots
// and turn-off and the legend, then the captions and the current star on top, the caption saying
// the picture's age (getage()).
void compose();
}

// ---- evol.cpp: the evolution model of the settled track ----
double lifetime(); // main-sequence lifetime of the current mass, 10^8 years
// Age in 10^8 years at step s (0..last) of the current mass, t being lifetime(); the star
// then lies at fraction *f of the track's segment from point *i to point *i + 1.
double age(int s, double t, int *i, double *f);
void trackpt(int k, double f, double *x, double *y); // log Teff, log L at point k + fraction f
void radius(double x, double y, double *r);         // radius in solar radii at log Teff, log L
void agetext(int s, char out[16]);      // the age at step s as the caption prints it, 5 wide

// ---- model.cpp: the model for any mass, without the viewer's state ----
// m is rounded to hundredths as settle() rounds the mass, and kept within massmin..massmax; s
// runs from 0 to last(m). Each answer equals what the viewer's own state gives for that mass
// and step, bit for bit.
namespace vevo {
double roundmass(double m);       // m as settle() rounds it, within massmin..massmax
int last(double m);               // the track's last step: 189 or 180
double agestep(double m, int s);  // age at step s, 10^8 years
// The star at step s: log Teff, log L, radius in solar radii, stage number (stage*).
void star(double m, int s, double *x, double *y, double *r, int *stage);
}

// ---- cluster.cpp: a cluster at one age and tracks kept beside the current one ----
// Ages are in 10^8 years, as the model's. The cluster is the nmasses masses the keys reach, born
// together; at an age a each star sits at the last step of its own track whose age is at most
// a: where the single-star frame draws that mass at that step. A white dwarf whose life ended
// before a stays at its last step; a star whose supernova came before a is gone.
//
// The picture's age is the current star's: the age of the step it shows, so that stepping the
// star moves the cluster. setage() sets it directly and moves the star to its step at that age;
// the set age then holds whenever the star is at its step for that age, and a step key, a slider
// or another mass that puts it elsewhere gives the picture the star's own age again. (After a
// mass key a front end that wants the age to stay calls setage() with the age it read before.)
namespace vevo {
void setcluster(int on); // the cluster drawn (1) or not (0), from the next frame
int getcluster();
// Sets the age a (10^8 years, agemin..agemax being the age control's range) and puts the
// current star at its step at a: its last step whose age is at most a; for a star gone in its
// supernova before a, its last step. A negative a sets none: the picture's age is the star's.
void setage(double a);
double getage(); // the picture's age, 10^8 years: the age set, or the shown step's age
void agecaption(char out[16]); // the picture's age as compose()'s caption prints it, 5 wide

// Kept tracks: up to maxkept masses, in the order kept, each drawn in its own colour
// (keptcolours in config.h) with its star at the picture's age, and named in a legend.
int keep(double m);      // keeps mass m, rounded as the viewer rounds it: 1, or 0 when all
                         // maxkept are kept or that mass already is
int unkeep(int k);       // removes the k-th kept track (0..nkept()-1); the rest keep their order
                         // and their colours; 0 when there is no such track
int nkept();             // how many are kept
double kept(int k);      // the k-th kept mass, whole hundredths; 0 when there is none
int keptcolour(int k);   // the k-th kept track's colour, an index of keptcolours; -1 when none

double clustermass(int k);          // the k-th star's mass, k from 0 (massmin) to nmasses - 1
int clusterstep(double m, double a); // the step of mass m at age a; -1: gone in its supernova
// The turn-off at age a: the heaviest of the cluster's masses still on the main sequence;
// turnabove when even massmax still is (the turn-off lies above the masses shown), turnnone
// when none is.
inline constexpr double turnnone = 0.0, turnabove = -1.0;
double turnoff(double a);
int clustercount(double a, int k); // stars at a in stage k (stage*), or gone for k = nstages
}

// ---- agepos.cpp: the positions of the age control, the ages a misfit curve is drawn at ----
// Positions 0..nagepos()-1 go evenly in the logarithm of the age from agemin to agemax; each but
// the last is a round age of three significant digits, the last agemax itself.
namespace vevo {
int nagepos();           // how many positions
double agepos(int i);    // the age at position i, 10^8 years; i beyond the ends gives the end's
int ageposat(double a);  // the position nearest age a (10^8 years), in the logarithm
}

// ---- captions.cpp: the one table of caption texts, Japanese and English ----
// The stages of a star's life, in order; each has one caption.
enum { stagems, stagesub, stagerg, stagehe, stageagb, stagepn, stagewd, stagesn, nstages };
const char *caption(int i, double m);   // stage caption of segment i for mass m, UTF-8
const char *english(int i, double m);   // the same caption in English, ASCII
const char *stagetext(int k, int en);   // caption of stage number k; en: English
int supernova(double m);                // 1 when a star of mass m ends in a supernova

// ---- numbers.cpp: the numbers of the settled track, as vevo-snap's table has them ----
enum { rowmax = 512, maxruns = 8 };
extern const char csvhead[]; // the table's header line, ending in "\n"
// Row of step s (0..last), ending in "\n": step, age (10^8 years), log Teff, Teff (K), log L,
// L (solar), radius (solar), the stage caption and its English, quoted; UTF-8.
void csvrow(int s, char out[rowmax]);
// The star at step s (0..last): log Teff, log L, radius in solar radii; returns its stage number.
int stepstar(int s, double *x, double *y, double *r);
int stepstage(int s);                   // the stage number at step s (0..last)
const char *stepcaption(int s, int en); // the stage caption at step s (0..last), en: English
// The runs of steps 0..last that show one stage each, in order: run k covers steps first[k] to
// last[k]. Returns the number of runs.
int stageruns(int first[maxruns], int last[maxruns]);
namespace vevo {
extern const char clusterhead[]; // the cluster table's header line: "mass (solar)," and csvhead's
// The row of the cluster's k-th star at age a, ending in "\n": its mass, then the columns of
// csvrow() for that mass at its step at a; for a star gone in its supernova, the mass and empty
// numbers, and the stage columns say so.
void clusterrow(int k, double a, char out[rowmax]);
}

// ---- colours.cpp: the high-contrast colour map (config.h) applied; the desktop never uses it ----
void hicontrast(unsigned char *rgba, int n);   // maps n RGBA pixels in place, alpha kept

// ---- members.cpp: a real cluster's observed members, beside the model ----
// Stars of a real cluster, as a front end read them (the desktop viewer sets none): each a Teff
// and L, drawn by compose() as a cross of their own beside the model; a hot star's Teff, which
// its colour barely fixes, with a horizontal bar of its uncertainty. Members outside the
// diagram's box are kept and counted, not drawn. With no members the picture is as before.
//
// In the cluster (setcluster(1)) compose() draws the model at the picture's age on a grid of
// every hundredth of a solar mass (massmin..massmax): a line along the main sequence, its evolved
// stars as dots, and the grid's turn-off marked and named with its mass, Teff and L. The 93
// program stars stay, the line one pixel wide across their dots.
namespace vevo {
enum { maxmembers = 2048 }; // the largest cluster has 1330 members
enum { memberhot = 1 };     // flags: a star hotter than the colour table reaches, dteff its uncertainty
void clearmembers();        // no members: the picture as before
// A member at teff (K) and lum (L_sun), dteff (K) its Teff's uncertainty (0 none). Returns 1;
// 0 when maxmembers are set, or when the numbers are not a star's (teff or lum not above 0,
// dteff below 0, any not finite): such a member is left out rather than drawn somewhere wrong.
int addmember(double teff, double lum, double dteff, int flags);
int nmembers();
int membersout(); // members outside the diagram's box (start() sets it): counted, not drawn

// The misfit of the members against the model at age a (10^8 years): 0 where every star lies
// on the model, towards 1 (2 when complete) as they lie apart. Pure: the same members and a
// give the same answer. Only stars of 1 L_sun and more count, where age moves the model:
//  - each member in the box, at its distance from the grid's isochrone (the segments between
//    neighbouring hundredths up to the red giants, and every star still there as a point);
//  - when complete (the list reaches the cluster's brightest stars), each grid star at its
//    distance from the nearest member: a model turn-off above every observed star is as wrong
//    as an observed star beyond the model's.
// A distance counts 0.02 in log Teff (or a hot member's own uncertainty, if larger) and 0.1 in
// log L as one; each star adds min(d^2, 9) / 9, so that a binary, a blue straggler or a stray
// non-member weighs no more than one star plainly off; each side is the mean over its stars
// (0 when it has none).
double misfit(double a, int complete);
// The turn-off at a on the grid: *m the heaviest hundredth still on the main sequence, *teff (K)
// and *lum (L_sun) where it stands. *m is turnabove (and the star massmax's) when massmax still
// is on the main sequence, turnnone (and *teff, *lum 0) when no mass is.
void isoturnoff(double a, double *m, double *teff, double *lum);
}

#endif
