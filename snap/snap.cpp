// snap.cpp: vevo-snap: the viewer's frame of any state as a PNG, a whole life as PNGs, a GIF or a table.
//
// What it does: reaches a state as the viewer does (its start values, then the mass, step and
// symbol style given), draws the frame with the viewer's own display() into an off-screen Mesa
// context, reads the pixels back and writes them. No display is needed.
//
// Files are written under a temporary name in their own directory and renamed when complete, so
// a failed or interrupted run never leaves a half-written file. Exit status: 0 done, 1 a file
// could not be written (or no GL), 2 bad options.
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "offscreen.h"
#include "snapfile.h"
#include "vevo.h"

// 8000x6000 is more than any projector or poster print needs; the bound keeps a mistyped
// factor from starting a run of minutes and gigabytes.
static const int maxscale = 10;
static const char *out, *gifpath, *csvpath;

// ---- options ----

static void usage(FILE *f)
{
	fputs("usage: vevo-snap [--mass M] [--step S] [--style open|filled] [--scale N] -o FILE.png\n"
	      "       vevo-snap [--mass M] [--style open|filled] [--scale N] --life [-o DIR] [--gif FILE.gif] [--csv FILE.csv]\n"
	      "\n"
	      "Writes the frame of the vevo viewer for a state, as the viewer shows it, without a display.\n"
	      "\n"
	      "  --mass M        stellar mass, 0.8 to 10.0 solar masses, rounded to 0.01 (default 1.0)\n"
	      "  --step S        evolution step, 0 to the track's last step: 189 below 8 solar masses,\n"
	      "                  180 from 8 on (default 0)\n"
	      "  --style STYLE   star symbol: filled disc (default) or open circle\n"
	      "  --scale N       enlarge by a whole factor 1 to 10, each pixel an N x N block (default 1)\n"
	      "  --lang LANG     captions in the picture: ja Japanese (default) or en English\n"
	      "  --colors MAP    normal: the viewer's own colours (default); contrast: lighter lines,\n"
	      "                  labels and track for bright rooms and projectors\n"
	      "  -o FILE         one frame as PNG; with --life, a directory for one PNG per step,\n"
	      "                  named vevo-mM-sSSS.png (created if missing)\n"
	      "  --life          every step of the star's life, from 0 to the last step\n"
	      "  --gif FILE      with --life: the whole life as one animated GIF\n"
	      "  --csv FILE      with --life: one row per step: step, age (10^8 years), log Teff, Teff (K),\n"
	      "                  log L, L (solar), radius (solar), stage caption and its English; UTF-8\n"
	      "  --help          this text\n"
	      "  --version       the version\n",
	      f);
}

static void bad(const char *fmt, ...)
{
	va_list ap;
	fputs("vevo-snap: ", stderr);
	va_start(ap, fmt);
	vfprintf(stderr, fmt, ap);
	va_end(ap);
	fputc('\n', stderr);
	exit(2);
}

static const char *massrange = "a mass from 0.8 to 10.0 (solar masses)";
static const char *steprange = "a whole step from 0 to the track's last step (189 below 8 solar masses, 180 from 8)";

static bool number(const char *s, double *v)
{
	char *end;
	errno = 0;
	*v = strtod(s, &end);
	return *s && !*end && errno == 0;
}

static bool whole(const char *s, long *v)
{
	char *end;
	errno = 0;
	*v = strtol(s, &end, 10);
	return *s && !*end && errno == 0;
}

struct opts {
	const char *mass, *step, *style, *scale, *lang, *colors;
	bool life;
};

// Every option may be given once; a repeated one is refused rather than silently overriding.
static void parse(int argc, char **argv, opts &o)
{
	o = {};
	for (int a = 1; a < argc; a++) {
		std::string arg = argv[a];
		const char *val = nullptr;
		size_t eq = arg.find('=');
		if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
			val = argv[a] + eq + 1;
			arg.resize(eq);
		}
		struct {
			const char *name;
			const char **slot;
			const char *range;
		} valued[] = {
			{"--mass", &o.mass, massrange},
			{"--step", &o.step, steprange},
			{"--style", &o.style, "open or filled"},
			{"--scale", &o.scale, "a whole factor from 1 to 10"},
			{"--lang", &o.lang, "ja or en"},
			{"--colors", &o.colors, "normal or contrast"},
			{"-o", &out, "a file name (with --life, a directory)"},
			{"--output", &out, "a file name (with --life, a directory)"},
			{"--gif", &gifpath, "a file name"},
			{"--csv", &csvpath, "a file name"},
		};
		bool known = false;
		for (auto &v : valued) {
			if (arg != v.name)
				continue;
			known = true;
			if (!val) {
				if (a + 1 >= argc)
					bad("%s needs a value: %s", v.name, v.range);
				val = argv[++a];
			}
			if (*v.slot)
				bad("%s given twice", v.name);
			*v.slot = val;
		}
		if (known)
			continue;
		if (val)
			bad("%s takes no value", arg.c_str());
		if (arg == "--life") {
			if (o.life)
				bad("--life given twice");
			o.life = true;
		} else if (arg == "--help" || arg == "-h") {
			usage(stdout);
			exit(0);
		} else if (arg == "--version") {
			printf("vevo-snap %s\n", VEVO_VERSION);
			exit(0);
		} else if (arg[0] == '-') {
			bad("unknown option '%s' (see vevo-snap --help)", arg.c_str());
		} else {
			bad("unexpected argument '%s' (see vevo-snap --help)", arg.c_str());
		}
	}
}

// ---- CSV ----

// Needs the settled track of the current mass (settle()). The core writes the header and the rows,
// the same as the page's table.
static void writecsv()
{
	FILE *f = opentmpfile(tpng, csvpath);
	char row[rowmax];
	fputs(csvhead, f);
	for (int s = 0; s <= imax; s++) {
		csvrow(s, row);
		fputs(row, f);
	}
	int err = 0;
	if (fflush(f) != 0 || ferror(f))
		err = errno ? errno : EIO;
	if (fclose(f) != 0 && !err)
		err = errno;
	if (err)
		ioerror(csvpath, err);
	committmp(tpng, csvpath);
}

// ---- main ----

static bool contrast;

static std::vector<unsigned char> frame()
{
	display();
	std::vector<unsigned char> rgba = egl::read(), rgb(picw * pich * 3);
	if (contrast)
		hicontrast(rgba.data(), picw * pich);
	for (int p = 0; p < picw * pich; p++)
		memcpy(&rgb[p * 3], &rgba[p * 4], 3);
	return rgb;
}

int main(int argc, char **argv)
{
	opts o;
	parse(argc, argv, o);

	// The state starts where the viewer starts; the options then change it.
	start();
	istep = 0;
	if (o.mass) {
		double m;
		if (!number(o.mass, &m) || !(m >= 0.8 && m <= 10.0))
			bad("--mass '%s': %s", o.mass, massrange);
		mass = m;
	}
	long step = 0;
	// The upper end waits for the track's last step, known after the first frame.
	if (o.step && (!whole(o.step, &step) || step < 0))
		bad("--step '%s': %s", o.step, steprange);
	if (o.style) {
		if (strcmp(o.style, "open") == 0)
			isw = 0;
		else if (strcmp(o.style, "filled") == 0)
			isw = 1;
		else
			bad("--style '%s': open or filled", o.style);
	}
	if (o.scale) {
		long n;
		if (!whole(o.scale, &n) || n < 1 || n > maxscale)
			bad("--scale '%s': a whole factor from 1 to %d", o.scale, maxscale);
		scale = (int)n;
	}
	if (o.lang) {
		if (strcmp(o.lang, "ja") == 0)
			lang = 0;
		else if (strcmp(o.lang, "en") == 0)
			lang = 1;
		else
			bad("--lang '%s': ja or en", o.lang);
	}
	if (o.colors) {
		if (strcmp(o.colors, "normal") == 0)
			contrast = false;
		else if (strcmp(o.colors, "contrast") == 0)
			contrast = true;
		else
			bad("--colors '%s': normal or contrast", o.colors);
	}
	if (o.life && o.step)
		bad("--step picks one frame, --life writes every step: give one of them");
	if (!o.life && (gifpath || csvpath))
		bad("%s writes a whole life: add --life", gifpath ? "--gif" : "--csv");
	if (!out && !gifpath && !csvpath)
		bad("nothing to write: give -o FILE, or --life with -o DIR, --gif FILE or --csv FILE");
	struct {
		const char *name, *path;
	} outs[] = {{"-o", out}, {"--gif", gifpath}, {"--csv", csvpath}};
	for (int a = 0; a < 3; a++) {
		if (outs[a].path && !*outs[a].path)
			bad("%s needs a value: %s", outs[a].name, a ? "a file name" : "a file name (with --life, a directory)");
		// One would replace the other, or a directory stand where a file must go.
		for (int b = a + 1; b < 3; b++)
			if (outs[a].path && outs[b].path && strcmp(outs[a].path, outs[b].path) == 0)
				bad("%s and %s name the same file", outs[a].name, outs[b].name);
	}

	// The state settles as the viewer's first frame settles it: the mass rounded, and the
	// track's last step known, against which the step is checked before any GL is needed.
	settle();
	if (step > imax)
		bad("--step '%s': a step from 0 to %d, the last step of the track of %.2f solar masses", o.step, imax,
		    mass);
	istep = (int)step;
	catchsignals();

	// The table comes from the model alone and needs no GL.
	if (o.life && out && mkdir(out, 0777) != 0 && errno != EEXIST)
		ioerror(out, errno);
	if (csvpath)
		writecsv();
	if (o.life && !out && !gifpath)
		return 0;

	std::string why;
	if (!egl::open(why)) {
		fprintf(stderr, "vevo-snap: no off-screen OpenGL context: %s\n", why.c_str());
		return 1;
	}
	// The window's set-up and first reshape.
	init();
	resize(picw, pich);
	if (!o.life) {
		writepng(out, frame().data());
		return 0;
	}

	if (gifpath)
		gifopen(gifpath);
	bool tty = isatty(2);
	for (int s = 0; s <= imax; s++) {
		if (tty)
			fprintf(stderr, "\rstep %d of %d", s, imax);
		istep = s;
		std::vector<unsigned char> rgb = frame();
		if (out) {
			char name[64];
			snprintf(name, sizeof name, "/vevo-m%.2f-s%03d.png", mass, s);
			writepng((out + std::string(name)).c_str(), rgb.data());
		}
		if (gifpath)
			gifframe(rgb.data());
	}
	if (tty)
		fputc('\n', stderr);
	if (gifpath)
		gifclose();
	return 0;
}

