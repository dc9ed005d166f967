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
#include <fcntl.h>
#include <gif_lib.h>
#include <math.h>
#include <png.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "offscreen.h"
#include "vevo.h"

static const int W = 800, H = 600;
// 8000x6000 is more than any projector or poster print needs; the bound keeps a mistyped
// factor from starting a run of minutes and gigabytes.
static const int maxscale = 10;
static const int gifdelay = 10; // hundredths of a second per step in the animation

static int scale = 1;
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
	const char *mass, *step, *style, *scale;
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

// ---- files written under a temporary name ----

// The temporaries being written, for the signal handler: the GIF stays open while the
// PNGs of the same steps come and go, so each has a slot of its own.
enum { tpng, tgif };
static char tmpname[2][4096];
static volatile sig_atomic_t tmpset[2];

static void onsignal(int sig)
{
	for (int t = 0; t < 2; t++)
		if (tmpset[t])
			unlink(tmpname[t]);
	signal(sig, SIG_DFL);
	raise(sig);
}

static void droptmp()
{
	for (int t = 0; t < 2; t++)
		if (tmpset[t]) {
			unlink(tmpname[t]);
			tmpset[t] = 0;
		}
}

// Any failure ends the run, and no temporary outlives it.
static void ioerror(const char *path, int err)
{
	droptmp();
	fprintf(stderr, "vevo-snap: cannot write %s: %s\n", path, strerror(err));
	exit(1);
}

// Opens a temporary beside path, with the permissions a plain new file would get.
static int opentmp(int slot, const char *path)
{
	std::string p = path;
	size_t slash = p.rfind('/');
	std::string dir = slash == std::string::npos ? "" : p.substr(0, slash + 1);
	std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
	std::string t = dir + "." + base + ".XXXXXX";
	if (t.size() >= sizeof tmpname[slot])
		ioerror(path, ENAMETOOLONG);
	// Signals wait until the name is recorded, so the handler can always remove it.
	sigset_t block, old;
	sigemptyset(&block);
	sigaddset(&block, SIGINT);
	sigaddset(&block, SIGTERM);
	sigaddset(&block, SIGHUP);
	sigprocmask(SIG_BLOCK, &block, &old);
	memcpy(tmpname[slot], t.c_str(), t.size() + 1);
	int fd = mkstemp(tmpname[slot]);
	int err = errno;
	tmpset[slot] = fd >= 0;
	sigprocmask(SIG_SETMASK, &old, nullptr);
	if (fd < 0)
		ioerror(path, err);
	mode_t mask = umask(0);
	umask(mask);
	fchmod(fd, 0666 & ~mask);
	return fd;
}

static void committmp(int slot, const char *path)
{
	if (rename(tmpname[slot], path) != 0)
		ioerror(path, errno);
	tmpset[slot] = 0;
}

// ---- PNG ----

// Rows of src (bpp bytes a pixel: 1 with a palette of npal colours, 3 for RGB), each pixel
// enlarged to a scale x scale block. false with errno on failure.
static bool pngrows(FILE *f, const unsigned char *src, int bpp, const png_color *pal, int npal)
{
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png ? png_create_info_struct(png) : nullptr;
	std::vector<unsigned char> row(W * scale * bpp);
	if (!info) {
		png_destroy_write_struct(&png, nullptr);
		errno = ENOMEM;
		return false;
	}
	errno = 0;
	if (setjmp(png_jmpbuf(png))) {
		int err = errno ? errno : EIO;
		png_destroy_write_struct(&png, &info);
		errno = err;
		return false;
	}
	png_init_io(png, f);
	png_set_IHDR(png, info, W * scale, H * scale, 8, bpp == 1 ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
		     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	if (bpp == 1) {
		png_set_PLTE(png, info, pal, npal);
		png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
	}
	png_write_info(png, info);
	for (int y = 0; y < H; y++) {
		const unsigned char *line = src + y * W * bpp;
		for (int x = 0; x < W; x++)
			for (int k = 0; k < scale; k++)
				memcpy(&row[(x * scale + k) * bpp], line + x * bpp, bpp);
		for (int k = 0; k < scale; k++)
			png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return true;
}

// A frame holds a handful of colours, so it is written with a palette of its own colours: a
// third of the data to compress, and a smaller file. A frame of more than 256 colours, which
// the drawing never makes, goes out as RGB. false with errno on failure.
static bool pngframe(FILE *f, const unsigned char *rgb)
{
	png_color pal[256];
	int npal = 0;
	std::vector<unsigned char> idx(W * H);
	for (int p = 0, hit = -1; p < W * H; p++) {
		const unsigned char *c = rgb + p * 3;
		if (hit < 0 || pal[hit].red != c[0] || pal[hit].green != c[1] || pal[hit].blue != c[2]) {
			hit = -1;
			for (int k = 0; k < npal && hit < 0; k++)
				if (pal[k].red == c[0] && pal[k].green == c[1] && pal[k].blue == c[2])
					hit = k;
			if (hit < 0 && npal == 256)
				return pngrows(f, rgb, 3, nullptr, 0);
			if (hit < 0) {
				hit = npal++;
				pal[hit] = png_color{c[0], c[1], c[2]};
			}
		}
		idx[p] = (unsigned char)hit;
	}
	return pngrows(f, idx.data(), 1, pal, npal);
}

static void writepng(const char *path, const unsigned char *rgb)
{
	int fd = opentmp(tpng, path);
	FILE *f = fdopen(fd, "wb");
	if (!f) {
		int err = errno;
		close(fd);
		ioerror(path, err);
	}
	bool ok = pngframe(f, rgb);
	int err = errno;
	if (ok && fflush(f) != 0)
		ok = false, err = errno;
	if (fclose(f) != 0 && ok)
		ok = false, err = errno;
	if (!ok)
		ioerror(path, err);
	committmp(tpng, path);
}

// ---- animated GIF ----

// Each step becomes one image that covers only the box where the frame changed, with the
// pixels that did not change transparent, and a palette of its own colours: the frames share
// the diagram and differ in the star and the captions, so this keeps a whole life small.
// A step that repeats the one before lengthens that image's delay instead.
static GifFileType *gif;
static std::vector<unsigned char> last; // the previous step's frame, RGB
static struct {
	bool on;
	int x0, y0, w, h, delay, trans;
	std::vector<unsigned char> idx; // palette index per pixel of the box
	std::vector<GifColorType> pal;
} pend;

static void gifcheck(bool ok)
{
	if (!ok) {
		int err = errno ? errno : EIO;
		int e;
		EGifCloseFile(gif, &e);
		gif = nullptr;
		ioerror(gifpath, err);
	}
}

static void gifopen()
{
	int fd = opentmp(tgif, gifpath);
	int e;
	gif = EGifOpenFileHandle(fd, &e);
	if (!gif) {
		close(fd);
		ioerror(gifpath, errno ? errno : EIO);
	}
	EGifSetGifVersion(gif, true);
	gifcheck(EGifPutScreenDesc(gif, W * scale, H * scale, 8, 0, nullptr) == GIF_OK);
	// Loop for ever, as slides expect.
	unsigned char loop[3] = {1, 0, 0};
	gifcheck(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
		 EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
		 EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK);
}

static void gifflush()
{
	if (!pend.on)
		return;
	GraphicsControlBlock gcb = {};
	gcb.DisposalMode = DISPOSE_DO_NOT;
	gcb.DelayTime = pend.delay;
	gcb.TransparentColor = pend.trans;
	GifByteType ext[4];
	EGifGCBToExtension(&gcb, ext);
	int n = 2;
	while (n < (int)pend.pal.size())
		n *= 2;
	pend.pal.resize(n, GifColorType{0, 0, 0});
	ColorMapObject *map = GifMakeMapObject(n, pend.pal.data());
	bool ok = map && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK &&
		  EGifPutImageDesc(gif, pend.x0 * scale, pend.y0 * scale, pend.w * scale, pend.h * scale, false, map) ==
			  GIF_OK;
	GifFreeMapObject(map);
	std::vector<GifPixelType> line(pend.w * scale);
	for (int y = 0; ok && y < pend.h; y++) {
		for (int x = 0; x < pend.w; x++)
			for (int k = 0; k < scale; k++)
				line[x * scale + k] = pend.idx[y * pend.w + x];
		for (int k = 0; ok && k < scale; k++)
			ok = EGifPutLine(gif, line.data(), pend.w * scale) == GIF_OK;
	}
	gifcheck(ok);
	pend.on = false;
}

static void gifframe(const unsigned char *rgb)
{
	bool first = last.empty();
	if (!first && memcmp(rgb, last.data(), W * H * 3) == 0) {
		pend.delay += gifdelay;
		return;
	}
	gifflush();
	int x0 = 0, y0 = 0, x1 = W - 1, y1 = H - 1;
	if (!first) {
		x0 = W, y0 = H, x1 = -1, y1 = -1;
		for (int y = 0; y < H; y++)
			for (int x = 0; x < W; x++)
				if (memcmp(rgb + (y * W + x) * 3, &last[(y * W + x) * 3], 3) != 0) {
					x0 = x < x0 ? x : x0, x1 = x > x1 ? x : x1;
					y0 = y < y0 ? y : y0, y1 = y > y1 ? y : y1;
				}
	}
	pend.on = true;
	pend.x0 = x0, pend.y0 = y0, pend.w = x1 - x0 + 1, pend.h = y1 - y0 + 1;
	pend.delay = gifdelay;
	pend.pal.clear();
	pend.trans = NO_TRANSPARENT_COLOR;
	if (!first) {
		pend.trans = 0;
		pend.pal.push_back(GifColorType{0, 0, 0});
	}
	pend.idx.assign(pend.w * pend.h, 0);
	int hit = -1;
	for (int y = y0; y <= y1; y++)
		for (int x = x0; x <= x1; x++) {
			const unsigned char *p = rgb + (y * W + x) * 3;
			if (!first && memcmp(p, &last[(y * W + x) * 3], 3) == 0)
				continue; // index 0: transparent
			if (hit < 0 || memcmp(p, &pend.pal[hit], 3) != 0) {
				hit = -1;
				for (int c = first ? 0 : 1; c < (int)pend.pal.size() && hit < 0; c++)
					if (memcmp(p, &pend.pal[c], 3) == 0)
						hit = c;
				if (hit < 0) {
					// The frames hold a handful of colours; more than a GIF palette
					// would mean the drawing changed beyond what this format keeps.
					if (pend.pal.size() == 256) {
						fprintf(stderr, "vevo-snap: a frame has more than 256 colours; no GIF written\n");
						droptmp();
						exit(1);
					}
					hit = (int)pend.pal.size();
					pend.pal.push_back(GifColorType{p[0], p[1], p[2]});
				}
			}
			pend.idx[(y - y0) * pend.w + (x - x0)] = hit;
		}
	last.assign(rgb, rgb + W * H * 3);
}

static void gifclose()
{
	gifflush();
	int e;
	errno = 0;
	int r = EGifCloseFile(gif, &e);
	gif = nullptr;
	if (r != GIF_OK)
		ioerror(gifpath, errno ? errno : EIO);
	committmp(tgif, gifpath);
}

// ---- CSV ----

struct english {
	const char *jp, *en;
};
static const english stagenames[] = {
	{"水素燃焼 (H→He) [主系列星]", "Hydrogen burning (H→He) [main-sequence star]"},
	{"ヘリウムコア収縮 [準巨星]", "Helium core contraction [subgiant]"},
	{"ヘリウムコア収縮 [赤色巨星]", "Helium core contraction [red giant]"},
	{"ヘリウム燃焼 (He→C,O) [クランプ星/ブルーループ星]", "Helium burning (He→C,O) [clump star / blue-loop star]"},
	{"炭素酸素コア収縮 [漸近巨星]", "Carbon-oxygen core contraction [asymptotic giant]"},
	{"惑星状星雲を経て白色矮星へ", "Through a planetary nebula to a white dwarf"},
	{"白色矮星へ", "To a white dwarf"},
	{"超新星爆発", "Supernova explosion"},
};

static const char *inenglish(const char *jp)
{
	for (auto &s : stagenames)
		if (strcmp(s.jp, jp) == 0)
			return s.en;
	return "";
}

// Captions hold commas ("He→C,O"), so text fields are quoted as RFC 4180 has it.
static void csvtext(FILE *f, const char *s)
{
	fputc('"', f);
	for (; *s; s++) {
		if (*s == '"')
			fputc('"', f);
		fputc(*s, f);
	}
	fputc('"', f);
}

// Needs the track of the current mass, which display() has set up. Plain UTF-8 without a
// byte-order mark: LibreOffice and Gnumeric read it as it is, and a mark would end up in the
// first header cell of tools that do not expect one.
static void writecsv()
{
	int fd = opentmp(tpng, csvpath);
	FILE *f = fdopen(fd, "w");
	if (!f) {
		int err = errno;
		close(fd);
		ioerror(csvpath, err);
	}
	double t = lifetime();
	fputs("step,age (10^8 years),log Teff,Teff (K),log L,L (solar),radius (solar),stage,stage (English)\n", f);
	for (int s = 0; s <= imax; s++) {
		int i;
		double fr, x, y, r;
		double a = age(s, t, &i, &fr);
		trackpt(i, fr, &x, &y);
		radius(x, y, &r);
		const char *c = caption(i, mass);
		fprintf(f, "%d,%.4f,%.4f,%.0f,%.4f,%.6g,%.6g,", s, a, x, pow(10.0, x), y, pow(10.0, y), r);
		csvtext(f, c);
		fputc(',', f);
		csvtext(f, inenglish(c));
		fputc('\n', f);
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

static std::vector<unsigned char> frame()
{
	display();
	std::vector<unsigned char> rgba = egl::read(), rgb(W * H * 3);
	for (int p = 0; p < W * H; p++)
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
	if (o.life && o.step)
		bad("--step picks one frame, --life writes every step: give one of them");
	if (!o.life && (gifpath || csvpath))
		bad("%s writes a whole life: add --life", gifpath ? "--gif" : "--csv");
	if (!out && !gifpath && !csvpath)
		bad("nothing to write: give -o FILE, or --life with -o DIR, --gif FILE or --csv FILE");
	if (gifpath && csvpath && strcmp(gifpath, csvpath) == 0)
		bad("--gif and --csv name the same file");

	std::string why;
	if (!egl::open(why)) {
		fprintf(stderr, "vevo-snap: no off-screen OpenGL context: %s\n", why.c_str());
		return 1;
	}
	signal(SIGINT, onsignal);
	signal(SIGTERM, onsignal);
	signal(SIGHUP, onsignal);
	// The window's set-up and first reshape. A frame rounds the mass and gives the track's last
	// step, against which the step is checked. A step that every track reaches can be drawn
	// at once; a later one is drawn only once a frame at step 0 has shown that it exists.
	init();
	resize(W, H);
	int shortest = imaxm[0];
	for (int k : imaxm)
		shortest = k < shortest ? k : shortest;
	if (!o.life && step <= shortest)
		istep = (int)step;
	std::vector<unsigned char> rgb = frame();
	if (step > imax)
		bad("--step '%s': a step from 0 to %d, the last step of the track of %.2f solar masses", o.step, imax,
		    mass);

	if (!o.life) {
		if (istep != step) {
			istep = (int)step;
			rgb = frame();
		}
		writepng(out, rgb.data());
		return 0;
	}

	if (out && mkdir(out, 0777) != 0 && errno != EEXIST)
		ioerror(out, errno);
	if (csvpath)
		writecsv();
	if (!out && !gifpath)
		return 0;
	if (gifpath)
		gifopen();
	bool tty = isatty(2);
	for (int s = 0; s <= imax; s++) {
		if (tty)
			fprintf(stderr, "\rstep %d of %d", s, imax);
		istep = s;
		if (s > 0)
			rgb = frame();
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
