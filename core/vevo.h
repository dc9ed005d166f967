// vevo.h: the core's interface for front ends: the viewer's state, its key actions, its frame
// and the evolution model behind it.
//
// A front end (the desktop window, vevo-snap, the browser page) drives the core thus:
//   1. start() once: the state's start values (mass 1.0, step 0, filled disc).
//   2. With its GL current (one of the back ends of glcalls.h): init() once, then
//      resize(w, h) before the first frame and whenever its drawing area changes size.
//   3. display() for every frame: it settles the state (settle()) and draws the whole
//      picw x pich picture, top-left in the drawing area, through the GL calls of glcalls.h.
//      Nothing is kept from one frame to the next.
//   4. Keys go to stylekey() ('0', '1') and arrowkey() (KEY_*): each changes the state at
//      once, draws nothing, and returns 1 when the picture must be drawn again.
// After display() or settle() the mass is a whole number of hundredths and imax, nxm and the
// track belong to it, so the model functions below describe the star at any step of that
// track; settle() alone gives them without drawing. istep may lie above imax in one case
// (the mass raised from 7.9 to 8.0 at a step past 180): the frame then shows step imax.
// Two settings belong to the front ends, never to the keys: lang, the language of the captions
// (start() leaves it Japanese, the desktop's only one), and the high-contrast colour map, which
// a front end applies to the pixels it drew (hicontrast()); the core always draws in its own
// colours. One thread; no call allocates memory.
#ifndef VEVO_H
#define VEVO_H

// The picture: the window's drawing area as it first opens, in pixels.
enum { picw = 800, pich = 600 };
// The masses the keys reach, solar masses: massmin to massmax in steps of massstep.
const double massmin = 0.8, massmax = 10.0, massstep = 0.1;

// ---- state.cpp: the viewer's state, its start values and its keys ----
extern double mass; // current stellar mass, solar masses; each frame leaves a multiple of 0.01
extern int istep;   // evolution step, 0..imax (above imax only after 7.9 -> 8.0)
extern int imax;    // last evolution step of the current track: 189 or 180
extern int nxm;     // index of the last point of the interpolated track: 50 or 36
extern int isw;     // star symbol: 0 open circle, 1 filled disc
extern int lang;    // language of the captions: 0 Japanese, 1 English; from the next frame

enum { KEY_LEFT = 100, KEY_UP = 101, KEY_RIGHT = 102, KEY_DOWN = 103 }; // GLUT's arrow codes

void start();                    // the start values of the state, lang Japanese
int stylekey(unsigned char key); // '0', '1': symbol style; 1 when the frame must be drawn again
int arrowkey(int key);           // KEY_*: step and mass within their bounds; 1 when changed

// ---- frame.cpp: the projection and the frame ----
void init();               // one-time GL set-up: clear colour and a first projection
void resize(int w, int h); // one unit per pixel, anchored top-left, for a w x h area
void settle();             // mass rounded, its track and spline, nxm and imax; no drawing
void display();            // one whole frame from the state: settle(), then the picture

// ---- evol.cpp: the evolution model of the settled track ----
double lifetime(); // main-sequence lifetime of the current mass, 10^8 years
// Age in 10^8 years at step s (0..imax) of the current mass, t being lifetime(); the star
// then lies at fraction *f of the track's segment from point *i to point *i + 1.
double age(int s, double t, int *i, double *f);
void trackpt(int k, double f, double *x, double *y); // log Teff, log L at point k + fraction f
void radius(double x, double y, double *r);         // radius in solar radii at log Teff, log L
void agetext(int s, char out[16]);      // the age at step s as the caption prints it, 5 wide

// ---- captions.cpp: the one table of caption texts, Japanese and English ----
const char *caption(int i, double m);   // stage caption of segment i for mass m, UTF-8
const char *english(int i, double m);   // the same caption in English, ASCII

// ---- numbers.cpp: the numbers of the settled track, as vevo-snap's table has them ----
enum { rowmax = 512, maxruns = 8 };
extern const char csvhead[]; // the table's header line, ending in "\n"
// Row of step s (0..imax), ending in "\n": step, age (10^8 years), log Teff, Teff (K), log L,
// L (solar), radius (solar), the stage caption and its English, quoted; UTF-8.
void csvrow(int s, char out[rowmax]);
const char *stepcaption(int s, int en); // the stage caption at step s (0..imax), en: English
// The runs of steps 0..imax that show one stage caption each, in order: run k covers steps
// first[k] to last[k]. Returns the number of runs.
int stageruns(int first[maxruns], int last[maxruns]);

// ---- colours.cpp: the high-contrast colour map for bright rooms; the desktop never uses it ----
enum { ncontrast = 2 };
struct colourmap {
	float gl[3];          // a colour the core draws with, as given to glColor4f
	unsigned char to[3];  // what its pixels become, 8-bit RGB
};
extern const colourmap contrastmap[ncontrast]; // the diagram's dark blue, then the track's blue
void hicontrast(unsigned char *rgba, int n);   // maps n RGBA pixels in place, alpha kept

#endif
