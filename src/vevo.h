// vevo.h: module-level state, compiled-in tables and the functions of every subsystem.
#ifndef VEVO_H
#define VEVO_H

#include <stdint.h>

// ---- GL: the 13 entry points that the drawing uses ----
// The core calls nothing else. Each front end links an implementation: the system's GL for
// the window, Mesa off screen for images, a pixel buffer of its own in the browser.
extern "C" {
void glClearColor(float r, float g, float b, float a);
void glClear(unsigned int mask);
void glViewport(int x, int y, int w, int h);
void glLoadIdentity(void);
void glOrtho(double l, double r, double b, double t, double n, double f);
void glColor4f(float r, float g, float b, float a);
void glPointSize(float size);
void glBegin(unsigned int mode);
void glEnd(void);
void glVertex2i(int x, int y);
void glRasterPos2i(int x, int y);
void glBitmap(int w, int h, float xo, float yo, float xm, float ym, const unsigned char *bitmap);
void glFlush(void);
}
// Spelled as GL's own header spells them, so that both may be included.
#define GL_POINTS				0x0000
#define GL_COLOR_BUFFER_BIT			0x00004000

// ---- state.cpp: viewer core (state, start values, projection, keys, frame) ----
extern double mass;   // current stellar mass, solar masses; each frame leaves a multiple of 0.01
extern int istep;     // evolution step, 0..imax (above imax only after 7.9 -> 8.0)
extern int imax;      // last evolution step of the current track: 189 or 180
extern int nxm;       // index of the last point of the interpolated track: 50 or 36
extern int isw;       // star symbol: 0 open circle, 1 filled disc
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

enum { KEY_LEFT = 100, KEY_UP = 101, KEY_RIGHT = 102, KEY_DOWN = 103 }; // GLUT's arrow codes

void start();                  // the start values of the state
void init();                   // one-time GL set-up: clear colour and a first projection
void resize(int w, int h);     // one unit per pixel, anchored top-left, for a w x h area
int stylekey(unsigned char key); // '0', '1': symbol style; 1 when the frame must be drawn again
int arrowkey(int key);         // KEY_*: step and mass within their bounds; 1 when changed
void display();                // one whole frame from the state
double lifetime();             // main-sequence lifetime of the current mass, 10^8 years

// ---- vevo.cpp: the desktop viewer (GLUT window and key callbacks) ----
void keyboard(unsigned char key, int x, int y);
void specialkey(int key, int x, int y);

// ---- data/tracks.cpp: tabulated evolutionary tracks and the main-sequence line ----
extern const double mm[9];      // mass of each track, solar masses
extern const int npoint[9];     // index of the last point of each track
extern const int imaxm[9];      // last evolution step of each track
extern const double xt[9][51];  // log Teff, [track][point]
extern const double yt[9][51];  // log L, [track][point]
extern const double xz[10];     // main-sequence line, log Teff
extern const double yz[10];     // main-sequence line, log L

// ---- evol.cpp: evolution model ----
void gettrack(int *k);
void spline0();
void spline(int n);
void trackpt(int k, double f, double *x, double *y);
double age(int s, double t, int *i, double *f); // age at step s; segment and fraction into *i, *f
void evolve(double t);
const char *caption(int i, double m); // stage caption of segment i for mass m
const char *english(int i, double m); // the same caption in English
void stage(int i);

// ---- diagram.cpp: diagram rendering ----
void gline(int x1, int y1, int x2, int y2);
void gcircle(int x, int y, int rx, int ry);
void gcirclef(int x, int y, int rx, int ry);
void drawtrack();
void radius(double x, double y, double *r);
void spect(double x);
void drawstar(double x, double y, int i);
void chg2(double x1, double y1, double x2, double y2, int *ix1, int *iy1, int *ix2, int *iy2);
void hraxis();
void hr();

// ---- jtext.cpp: Japanese text ----
extern const uint32_t _unitbl[0xA700];      // Unicode -> Shift_JIS (data/unitbl.cpp)
extern const char _bmpb64[8904][48];         // base64 glyph images (data/glyphs.cpp)
extern const unsigned char _dec_table[128];  // base64 digit values
int _b64decode(const char *text, unsigned len, unsigned char *out, unsigned *outlen); // out: 3 * (len / 4) + 1 bytes
int _sjis2slot(int b);          // slot of a single byte that is not a lead byte
int _sjis2slot(int p, int q);   // slot of a lead byte p with its trail byte q
void utf82sjis(const char *in, char *out); // out: 512 bytes; reads in to its NUL, at most 511 bytes
void render_jstring(int x, int y, const char *text);

#endif
