// web.cpp: the browser front end: the 13 GL entry points drawn straight into a picture-sized RGBA
// buffer, and the functions the page calls (start, keys, settings, frame, buffer, numbers, the
// cluster and kept tracks).
// The page passes and gets numbers alone, but for texts it shows as they are: the captions, the
// key help and the table's rows.
//
// The core draws nothing but single points and 16-row text bitmaps on a fixed pixel grid, so
// a buffer that follows GL's rules for those two under the core's projection gives the very
// pixels that the desktop gets from Mesa; the page puts it on a 2D canvas once per frame.
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include "exports.h"
#include "glcalls.h"
#include "vevo.h"

enum { W = picw, H = pich };

// Row 0 at the top, one word per pixel; on a little-endian machine (WebAssembly is one) its
// bytes are R, G, B, A in that order, the layout of a canvas ImageData.
static uint32_t fb[W * H];
static uint32_t cur = 0xffffffffu; // current colour; GL starts with opaque white
static uint32_t clearcol;          // GL starts with (0, 0, 0, 0); init() sets opaque black
static int vw = W, vh = H;         // viewport size; the page sets the whole buffer
static int rvalid;                 // raster position valid
static int rx, ry;                 // raster position: pixel column, row from the top
static uint32_t rcol;              // colour taken when the raster position was set
static int pagelang, pagecontrast; // the page's settings: English captions, high contrast

// Float to an 8-bit channel as Mesa writes it: clamped, multiplied by 255 in single precision,
// rounded to nearest with ties to even. The ties are real: 0.3f * 255.0f is exactly 76.5, and
// Mesa writes 76 for the track's colour where rounding half up would give 77.
static uint32_t chan(float c)
{
	if (!(c > 0.0f))
		return 0;
	if (c >= 1.0f)
		return 255;
	return (uint32_t)nearbyintf(c * 255.0f);
}

static uint32_t pack(float r, float g, float b, float a)
{
	return chan(r) | chan(g) << 8 | chan(b) << 16 | chan(a) << 24;
}

// High contrast maps each colour as it is set or cleared with, through the core's map: the
// frame then equals the frame in the program's own colours with the map applied to every pixel,
// since each pixel holds exactly the colour it was drawn with, and it costs no pass over the
// buffer.
static uint32_t colour(uint32_t c)
{
	if (pagecontrast)
		hicontrast((unsigned char *)&c, 1);
	return c;
}

extern "C" {

void glClearColor(float r, float g, float b, float a) { clearcol = pack(r, g, b, a); }

// The viewport does not limit a clear; only the colour buffer exists here.
void glClear(unsigned int mask)
{
	if (mask & GL_COLOR_BUFFER_BIT) {
		uint32_t c = colour(clearcol);
		for (int i = 0; i < W * H; i++)
			fb[i] = c;
	}
}

// The page only ever sets the whole buffer (resize(W, H)), where the viewport's rows
// counted from the top are the buffer's rows; the size is kept for the clipping below.
void glViewport(int, int, int w, int h)
{
	vw = w < W ? w : W;
	vh = h < H ? h : H;
}

// The projection is always the core's: resize() puts integer coordinates on pixel centres,
// one unit per pixel from the top-left, and the page calls it before the first frame.
void glLoadIdentity(void) {}
void glOrtho(double, double, double, double, double, double) {}

void glColor4f(float r, float g, float b, float a) { cur = colour(pack(r, g, b, a)); }

// The core draws points of size 1 only, each one a single pixel.
void glPointSize(float) {}
void glBegin(unsigned int) {}
void glEnd(void) {}

// A point at a pixel centre lights that pixel if it lies in the viewport, else nothing.
void glVertex2i(int x, int y)
{
	if ((unsigned)x < (unsigned)vw && (unsigned)y < (unsigned)vh)
		fb[y * W + x] = cur;
}

// GL marks a raster position outside the viewport invalid, and a bitmap drawn from an invalid
// position draws nothing, even the part of it that would reach into the window.
void glRasterPos2i(int x, int y)
{
	rvalid = (unsigned)x < (unsigned)vw && (unsigned)y < (unsigned)vh;
	rx = x;
	ry = y;
	rcol = cur;
}

// Rows run bottom-up, each padded to 4 bytes (GL's default unpack alignment), bit 7 of a byte
// leftmost; row j lands on pixel row ry - j. From a valid position each pixel is clipped to
// the window on its own (a bitmap's pixels are not clipped by the viewport, unlike points).
// The move afterwards does not test validity again, as in GL.
void glBitmap(int w, int h, float xo, float yo, float xm, float ym, const unsigned char *bm)
{
	if (rvalid && bm) {
		int stride = ((w + 7) / 8 + 3) / 4 * 4;
		int x0 = rx - (int)floorf(xo), y0 = ry + (int)floorf(yo);
		for (int j = 0; j < h; j++) {
			int y = y0 - j;
			if ((unsigned)y >= (unsigned)H)
				continue;
			const unsigned char *row = bm + j * stride;
			for (int i = 0; i < w; i++) {
				int x = x0 + i;
				if ((row[i >> 3] & (0x80 >> (i & 7))) && (unsigned)x < (unsigned)W)
					fb[y * W + x] = rcol;
			}
		}
	}
	rx += (int)xm;
	ry -= (int)ym;
}

// Every pixel is in the buffer as soon as it is drawn.
void glFlush(void) {}

// ---- the page's calls ----

// The desktop's start-up: the start values, the GL set-up and the window's first reshape. The
// page's language is kept across it (start() puts the core's back to Japanese), so the page may
// choose it before or after.
void vevo_start(void)
{
	start();
	vevo::setlang(pagelang);
	init();
	resize(W, H);
}

// Both take effect from the next frame, which sets every colour it draws with anew.
void vevo_setlang(int en)
{
	pagelang = en ? 1 : 0;
	vevo::setlang(pagelang);
}

void vevo_setcolors(int hc) { pagecontrast = hc ? 1 : 0; }

// Key actions: 1 when the frame must be drawn again, as for the desktop's callbacks.
int vevo_stylekey(int key) { return stylekey((unsigned char)key); }
int vevo_arrowkey(int key) { return arrowkey(key); }

// The frame vevo-snap draws for the same state: display() until the cluster or a kept track is on.
void vevo_frame(void) { vevo::compose(); }

// The state settled without drawing: the mass rounded, its track, the last step.
void vevo_settle(void) { settle(); }

unsigned char *vevo_buffer(void) { return (unsigned char *)fb; }

// The state of the last frame or settle: the mass a whole number of hundredths, the step as
// the keys left it, the step the frame shows (the same but after 7.9 -> 8.0 late in life),
// the track's last step, the symbol.
double vevo_mass(void) { return vevo::getmass(); }
int vevo_step(void) { return vevo::getstep(); }
int vevo_shown(void) { return vevo::shown(); }
int vevo_last(void) { return vevo::getlast(); }
int vevo_style(void) { return vevo::getstyle(); }

// The age that the picture's caption prints, without the padding: printf's rounding, which a
// script's toFixed() does not share at exact ties.
const char *vevo_agetext(void)
{
	static char buf[16];
	vevo::agecaption(buf);
	const char *p = buf;
	while (*p == ' ')
		p++;
	return p;
}

// The program's settings, for the page's layout, controls and links: the picture's size, the
// masses the keys reach, play's paces (steps per second, k from 0, slow to fast).
int vevo_width(void) { return picw; }
int vevo_height(void) { return pich; }
double vevo_massmin(void) { return massmin; }
double vevo_massmax(void) { return massmax; }
double vevo_massstep(void) { return massstep; }
int vevo_npaces(void) { return npaces; }
int vevo_pace(int k) { return k >= 0 && k < npaces ? paces[k] : 0; }

// The desktop's key help, line k from 0, for the page's help; "" for no line.
int vevo_nkeyhelp(void) { return nkeyhelp; }
const char *vevo_keyhelp(int k) { return k >= 0 && k < nkeyhelp ? keyhelp[k] : ""; }

// ---- the numbers of the settled track, step by step ----
// Not exported (exports.h): the page reads any star's numbers, the current one's too, through
// vevo_mage() and its kin below. The call tests read the settled track through these.

// A step outside 0..last gives the nearest step's numbers: above the last (7.9 raised to 8.0
// late in life) that is the step the frame shows; the model is never read past the track.
static int clampstep(int s)
{
	int last = vevo::getlast();
	return s < 0 ? 0 : s > last ? last : s;
}

// Age in 10^8 years; surface temperature in kelvin; luminosity and radius in solar units; the
// stage number (0 main sequence .. 7 supernova), as vevo-snap's table has them before rounding.
double vevo_age(int s)
{
	int i;
	double f;
	return age(clampstep(s), lifetime(), &i, &f);
}

static double x, y, r; // the star at the step asked for last
static void starat(int s) { stepstar(clampstep(s), &x, &y, &r); }
double vevo_teff(int s) { starat(s); return pow(10.0, x); }
double vevo_lum(int s) { starat(s); return pow(10.0, y); }
double vevo_rad(int s) { starat(s); return r; }
int vevo_stageof(int s) { return stepstage(clampstep(s)); }

// The caption of stage number k, UTF-8, in Japanese or (en = 1) in English; "" for no stage.
int vevo_nstages(void) { return nstages; }
const char *vevo_stagename(int k, int en) { return k >= 0 && k < nstages ? stagetext(k, en) : ""; }

// The runs of steps that show one stage each: their number, and run k's first and last step
// (-1 for a run that does not exist). A run's stage is vevo_stageof(first).
static int first[maxruns], final[maxruns], nruns;
int vevo_runs(void)
{
	nruns = stageruns(first, final);
	return nruns;
}
int vevo_runfirst(int k) { return k >= 0 && k < nruns ? first[k] : -1; }
int vevo_runlast(int k) { return k >= 0 && k < nruns ? final[k] : -1; }

// vevo-snap's table, row by row, for the page's download alone.
const char *vevo_csvhead(void) { return csvhead; }
const char *vevo_csvrow(int s)
{
	static char row[rowmax];
	csvrow(clampstep(s), row);
	return row;
}

// ---- the cluster and the kept tracks; ages in 10^8 years ----

// The cluster drawn from the next frame (1) or not (0).
void vevo_setcluster(int on) { vevo::setcluster(on); }
int vevo_cluster(void) { return vevo::getcluster(); }

// The age control: its range, the age it sets (the current star goes to its step at that age;
// negative: none), and the picture's age, which is the star's own while none is set or once a
// key has moved the star off its step at the age set. After a mass key the page sets the age it
// read before, so that the age stays.
double vevo_agemin(void) { return agemin; }
double vevo_agemax(void) { return agemax; }
void vevo_setage(double a) { vevo::setage(a); }
double vevo_age0(void) { return vevo::getage(); }

// Kept tracks, in the order kept: keep gives 1, or 0 when maxkept are kept or the mass already
// is; unkeep(k) removes the k-th (1, or 0 for no such track); the others keep their colours.
int vevo_maxkept(void) { return maxkept; }
int vevo_keep(double m) { return vevo::keep(m); }
int vevo_unkeep(int k) { return vevo::unkeep(k); }
int vevo_nkept(void) { return vevo::nkept(); }
double vevo_kept(int k) { return vevo::kept(k); }

// The k-th kept track's colour as 0xRRGGBB, as the frame draws it in the current colour map;
// -1 for no such track.
int vevo_keptcolour(int k)
{
	int c = vevo::keptcolour(k);
	if (c < 0)
		return -1;
	const float *f = keptcolours[c];
	uint32_t w = colour(pack(f[0], f[1], f[2], 1.0f));
	return (int)((w & 0xff) << 16 | (w >> 8 & 0xff) << 8 | (w >> 16 & 0xff));
}

// The cluster's stars, k from 0 to vevo_nmasses() - 1, lightest first; the step of a mass at an
// age (-1: gone in its supernova); the turn-off mass at an age, or 0 when no star is on the main
// sequence, or -1 when even the heaviest still is (the turn-off lies above the masses shown);
// how many stars are in stage k at an age (k = vevo_nstages() counts the gone).
int vevo_nmasses(void) { return nmasses; }
double vevo_clustermass(int k) { return vevo::clustermass(k); }
int vevo_clusterstep(double m, double a) { return vevo::clusterstep(m, a); }
double vevo_turnoff(double a) { return vevo::turnoff(a); }
int vevo_clustercount(double a, int k) { return vevo::clustercount(a, k); }

// The numbers of any mass at any step from the model (the mass rounded as the viewer rounds it,
// the step kept within 0..last), as vevo_age() and its kin give them for the current star.
int vevo_mlast(double m) { return vevo::last(m); }
double vevo_mage(double m, int s) { return vevo::agestep(m, s); }
static double mx, my, mr; // the star asked for last
static int mstage;
static void mstar(double m, int s) { vevo::star(m, s, &mx, &my, &mr, &mstage); }
double vevo_mteff(double m, int s) { mstar(m, s); return pow(10.0, mx); }
double vevo_mlum(double m, int s) { mstar(m, s); return pow(10.0, my); }
double vevo_mrad(double m, int s) { mstar(m, s); return mr; }
int vevo_mstage(double m, int s) { mstar(m, s); return mstage; }

// vevo-snap's cluster table at age a, row by row: the k-th star's row, "" for no such star.
const char *vevo_clusterhead(void) { return vevo::clusterhead; }
const char *vevo_clusterrow(int k, double a)
{
	static char row[rowmax];
	if (k < 0 || k >= nmasses)
		return "";
	vevo::clusterrow(k, a, row);
	return row;
}

// ---- a real cluster's observed members (the page's real clusters); ages in 10^8 years ----

// Members set one by one after clearmembers(): addmember gives 1, or 0 for one left out (not a
// star's numbers, or too many); flags as the core's (memberhot). The misfit of the members
// against the model at age a, and the age control's positions, where the page's curve is drawn.
void vevo_clearmembers(void) { vevo::clearmembers(); }
int vevo_addmember(double teff, double lum, double dteff, int flags) { return vevo::addmember(teff, lum, dteff, flags); }
int vevo_nmembers(void) { return vevo::nmembers(); }
int vevo_membersout(void) { return vevo::membersout(); }
double vevo_misfit(double a, int complete) { return vevo::misfit(a, complete); }
int vevo_nagepos(void) { return vevo::nagepos(); }
double vevo_agepos(int i) { return vevo::agepos(i); }

}
