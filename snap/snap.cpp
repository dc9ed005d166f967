// snap.cpp: vevo-snap: the viewer's frame of any state as a PNG, a whole life as PNGs, a GIF or a table.
//
// What it does: reaches a state as the viewer does (its start values, then the mass, step and
// symbol style given), draws the frame with the viewer's own drawing into an off-screen Mesa
// context, reads the pixels back and writes them. No display is needed. The page's additions,
// the cluster at one age and kept tracks, are drawn by the same core as the page draws them.
//
// Outputs go through output.h: files are written whole or not at all, "-" is standard output.
// Exit status: 0 done, 1 an output could not be written (or no GL, or out of memory), 2 bad
// options.
#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <pwd.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "offscreen.h"
#include "output.h"
#include "real.h"
#include "snapfile.h"
#include "vevo.h"

// 8000x6000 is more than any projector or poster print needs; the bound keeps a mistyped
// factor from starting a run of minutes and gigabytes.
static const int maxscale = 10;

// ---- options ----

static void usage()
{
	fputs("usage: vevo-snap [--mass M] [--step S] [--style open|filled] [--scale N] [--lang ja|en]\n"
	      "                 [--colors normal|contrast] -o FILE.png\n"
	      "       vevo-snap [--mass M] [--style open|filled] [--scale N] [--lang ja|en] [--colors normal|contrast]\n"
	      "                 --life [-o DIR] [--gif FILE.gif] [--csv FILE.csv]\n"
	      "       vevo-snap [--mass M] [--step S | --age YEARS] [--keep M[,M[,M]]] [...] --cluster\n"
	      "                 [-o FILE.png] [--csv FILE.csv]\n"
	      "       vevo-snap --real NAME [--age YEARS] [...] [-o FILE.png] [--csv FILE.csv] [--fit FILE.csv]\n"
	      "       vevo-snap --list-real\n"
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
	      "  -o, --output FILE\n"
	      "                  one frame as PNG; with --life, a directory for one PNG per step,\n"
	      "                  named vevo-mM-sSSS.png (created if missing)\n"
	      "  --life          every step of the star's life, from 0 to the last step\n"
	      "  --gif FILE      with --life: the whole life as one animated GIF\n"
	      "  --csv FILE      with --life: one row per step: step, age (10^8 years), log Teff, Teff (K),\n"
	      "                  log L, L (solar), radius (solar), stage caption and its English; UTF-8\n"
	      "                  with --cluster: one row per star of the cluster: its mass, then the same\n"
	      "                  columns for that mass at its step\n"
	      "  --cluster       a cluster: the 93 masses 0.8 to 10.0 by 0.1, born together, as dots at\n"
	      "                  the star's age, the heaviest still on the main sequence (the turn-off)\n"
	      "                  marked and named\n"
	      "  --age YEARS     the age, 1e6 to 13.8e9 years (such as 3.5e9); the star goes to its last\n"
	      "                  step of that age or younger (not with --step or --life)\n"
	      "  --keep M,M,M    up to three more tracks, each mass as --mass takes it, in colours of\n"
	      "                  their own, each with its star at the star's age\n"
	      "  --real NAME     a real cluster's Gaia members beside the model's cluster (--cluster is\n"
	      "                  implied), at its published age unless --age or --step gives another;\n"
	      "                  NAME as --list-real gives it, such as pleiades or m67\n"
	      "                  with --csv: one row per member: cluster, source_id, Gaia release, G,\n"
	      "                  BP-RP, Teff (K), L (solar), Teff uncertainty (K) and flags (hot: bluer\n"
	      "                  than the colour table, so with an uncertainty; wd: a white dwarf, not\n"
	      "                  placed)\n"
	      "  --fit FILE      with --real: the misfit of the members against the model at each age\n"
	      "                  of the page's age control, one row per age: the age in years, then\n"
	      "                  the misfit (0: every star on the model; the least is the best age)\n"
	      "  --list-real     the real clusters, one a line: the name for --real, the common name,\n"
	      "                  the published age in years and the number of members\n"
	      "  -h, --help      this text\n"
	      "  --version       the version\n"
	      "  --              the end of the options\n"
	      "\n"
	      "Numbers are plain decimals, such as 2, 2.5 or 0.85; an age may also have an exponent, as in\n"
	      "3.5e9. A FILE of - is standard output, for a pipe; /dev/stdout, /dev/stderr and /dev/fd/N are\n"
	      "written through that descriptor, as - is. Two outputs may not be one file. A file is replaced\n"
	      "whole and keeps its permissions; a FIFO or device is written in place. A new -o DIR appears\n"
	      "once all of its frames are in it.\n"
	      "\n"
	      "The real clusters' members contain data from the European Space Agency (ESA) mission Gaia\n"
	      "(https://www.cosmos.esa.int/gaia), processed by the Gaia Data Processing and Analysis\n"
	      "Consortium (DPAC). Credit: ESA/Gaia/DPAC. Licence: CC BY-SA 3.0 IGO.\n",
	      stdout);
}

static void bad(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	vsay(fmt, ap);
	va_end(ap);
	exit(2);
}

static const char *massrange = "a mass from 0.8 to 10.0 (solar masses)";
static const char *steprange = "a whole step from 0 to the track's last step (189 below 8 solar masses, 180 from 8)";
static const char *scalerange = "a whole factor from 1 to 10";
static const char *outfile = "a file name, or - for standard output (with --life, a directory)";
static const char *lifefile = "a file name, or - for standard output";
static const char *agerange = "an age in years from 1e6 to 13.8e9 (1 million to 13.8 billion), such as 3.5e9";
static const char *keeprange = "one to three masses from 0.8 to 10.0 (solar masses), such as 1.0,5.0";
static const char *realwhat = "a cluster's name as vevo-snap --list-real gives it, such as m67";

static struct {
	const char *mass, *step, *style, *scale, *lang, *colors, *out, *gif, *csv, *age, *keep, *real, *fit;
	bool life, help, version, cluster, listreal;
} opt;

// One row per option. A valued option keeps its text in value (checked once all are read),
// a flag sets flag; what says what the value may be, for messages.
static const struct option {
	const char *name;
	const char **value;
	bool *flag;
	const char *what;
} options[] = {
	{"--mass", &opt.mass, nullptr, massrange},
	{"--step", &opt.step, nullptr, steprange},
	{"--style", &opt.style, nullptr, "open or filled"},
	{"--scale", &opt.scale, nullptr, scalerange},
	{"--lang", &opt.lang, nullptr, "ja or en"},
	{"--colors", &opt.colors, nullptr, "normal or contrast"},
	{"-o", &opt.out, nullptr, outfile},
	{"--output", &opt.out, nullptr, outfile},
	{"--gif", &opt.gif, nullptr, lifefile},
	{"--csv", &opt.csv, nullptr, lifefile},
	{"--life", nullptr, &opt.life, nullptr},
	{"--age", &opt.age, nullptr, agerange},
	{"--keep", &opt.keep, nullptr, keeprange},
	{"--cluster", nullptr, &opt.cluster, nullptr},
	{"--real", &opt.real, nullptr, realwhat},
	{"--fit", &opt.fit, nullptr, lifefile},
	{"--list-real", nullptr, &opt.listreal, nullptr},
	{"--help", nullptr, &opt.help, nullptr},
	{"-h", nullptr, &opt.help, nullptr},
	{"--version", nullptr, &opt.version, nullptr},
};

// Every option may be given once; a repeated one is refused rather than silently overriding.
// --help, --version and --list-real end the reading: what follows them does not matter.
static void parse(int argc, char **argv)
{
	bool ended = false;
	for (int a = 1; a < argc; a++) {
		const char *arg = argv[a];
		if (!ended && strcmp(arg, "--") == 0) {
			ended = true;
			continue;
		}
		if (ended || arg[0] != '-' || !arg[1])
			bad("unexpected argument '%s' (see vevo-snap --help)", arg);
		std::string name = arg;
		const char *val = nullptr;
		size_t eq = name.find('=');
		if (name.compare(0, 2, "--") == 0 && eq != std::string::npos) {
			val = arg + eq + 1;
			name.resize(eq);
		}
		const option *o = nullptr;
		for (auto &r : options)
			if (name == r.name)
				o = &r;
		if (!o)
			bad("unknown option '%s' (see vevo-snap --help)", name.c_str());
		if (o->flag) {
			if (val)
				bad("%s takes no value", name.c_str());
			if (*o->flag)
				bad("%s given twice", name.c_str());
			*o->flag = true;
			if (opt.help || opt.version || opt.listreal)
				return;
			continue;
		}
		if (!val) {
			if (a + 1 >= argc)
				bad("%s needs a value: %s", name.c_str(), o->what);
			val = argv[++a];
		}
		if (*o->value)
			bad("%s given twice", name.c_str());
		*o->value = val;
	}
}

// Digits with at most one point ("1", "1.0", "0.85", ".5"): the end of them, or nullptr when
// there is no digit.
static const char *digits(const char *s)
{
	size_t n = strspn(s, "0123456789");
	const char *p = s + n;
	if (*p == '.') {
		size_t more = strspn(p + 1, "0123456789");
		n += more;
		p += 1 + more;
	}
	return n ? p : nullptr;
}

// Plain decimals only. strtod alone would also take signs, leading spaces, exponents, hex, inf
// and nan.
static bool decimal(const char *s, double *v)
{
	const char *p = digits(s);
	if (!p || *p)
		return false;
	*v = strtod(s, nullptr);
	return true;
}

// A plain decimal with, if need be, a power of ten after e or E ("3.5e9", "1E+6"): how an age in
// years is written. Still no sign before it, spaces, hex, inf or nan.
static bool scientific(const char *s, double *v)
{
	const char *p = digits(s);
	if (!p)
		return false;
	if (*p == 'e' || *p == 'E') {
		p += p[1] == '+' || p[1] == '-' ? 2 : 1;
		size_t e = strspn(p, "0123456789");
		if (e == 0)
			return false;
		p += e;
	}
	if (*p)
		return false;
	*v = strtod(s, nullptr);
	return true;
}

// Digits only; one too large for a long becomes LONG_MAX, which every range refuses.
static bool whole(const char *s, long *v)
{
	if (!*s || s[strspn(s, "0123456789")])
		return false;
	*v = strtol(s, nullptr, 10);
	return true;
}

// The help and the version say so when they could not be written (a full disk, a closed
// standard output), as any other output does.
// A text longer than the stream's buffer meets the failure while it is written, and the reason
// then is that write's: the flush after it finds the stream already failed and sets none.
static int say(const char *text)
{
	errno = 0;
	if (text)
		fputs(text, stdout);
	else
		usage();
	int first = errno;
	errno = 0;
	if (fflush(stdout) != 0 || ferror(stdout) || fclose(stdout) != 0)
		ioerror("-", errno ? errno : first ? first : EIO);
	return 0;
}

// ---- the cluster and kept tracks ----

// --age in 10^8 years, the model's unit; negative when not given.
static double ageopt = -1.0;

// Checked before the outputs, as the other options are; the age is set once the state has
// settled (run()), the kept tracks here.
static void clusteroptions()
{
	if (opt.age) {
		double y;
		if (!scientific(opt.age, &y))
			bad("--age '%s': not a number of years such as 3.5e9 or 4600000000; %s", opt.age, agerange);
		// Divided, not multiplied, so that 1e6 and 13.8e9 give exactly the bounds.
		ageopt = y / 1e8;
		if (!(ageopt >= agemin && ageopt <= agemax))
			bad("--age '%s': %s", opt.age, agerange);
		if (opt.step)
			bad("--age puts the star at its step at that age: give --step or --age, not both");
		if (opt.life)
			bad("--age picks one frame's age, --life writes every step: give one of them");
	}
	if (opt.keep) {
		std::string list = opt.keep;
		size_t from = 0;
		for (int n = 0;; n++) {
			size_t comma = list.find(',', from);
			std::string one = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
			double m;
			if (n == maxkept)
				bad("--keep '%s': more than %d masses; %s", opt.keep, maxkept, keeprange);
			if (!decimal(one.c_str(), &m))
				bad("--keep '%s': '%s' is not a plain decimal number such as 2.5; %s", opt.keep, one.c_str(),
				    keeprange);
			if (!(m >= massmin && m <= massmax))
				bad("--keep '%s': '%s' is not %s", opt.keep, one.c_str(), massrange);
			// Kept as the viewer rounds the mass, so 1 and 1.001 are the same track.
			if (!vevo::keep(m))
				bad("--keep '%s': %.2f twice", opt.keep, vevo::roundmass(m));
			if (comma == std::string::npos)
				break;
			from = comma + 1;
		}
	}
	if (opt.cluster && opt.life && opt.csv)
		bad("--csv writes the star's table with --life and the cluster's with --cluster: give one of them");
	vevo::setcluster(opt.cluster);
}

// The cluster's table at the picture's age: one row per star, the mass first.
static void writecluster(const char *path)
{
	FILE *f = outopen(ocsv, path);
	char row[rowmax];
	double a = vevo::getage();
	fputs(vevo::clusterhead, f);
	for (int k = 0; k < nmasses; k++) {
		vevo::clusterrow(k, a, row);
		fputs(row, f);
	}
	outclose(ocsv);
}

// ---- a real cluster ----

static std::vector<realcluster> reals; // the clusters built in, read when an option needs them
static const realcluster *chosen;      // --real's

// Its width on a terminal: the characters, not the bytes, of UTF-8 ("α Persei").
static int width(const std::string &s)
{
	int n = 0;
	for (unsigned char c : s)
		n += (c & 0xC0) != 0x80;
	return n;
}

// One cluster a line, in columns two spaces apart at least: the name --real takes, the common
// name (which has spaces of its own), the published age in years as --age takes it, and the
// members, white dwarfs among them.
static std::string reallist()
{
	reals = realread(realindex, realmembers);
	int w0 = 0, w1 = 0;
	for (auto &c : reals) {
		w0 = std::max(w0, width(c.name));
		w1 = std::max(w1, width(c.common));
	}
	std::string text;
	for (auto &c : reals) {
		// 13.8e9 years, the oldest age, has 11 digits.
		char num[64];
		snprintf(num, sizeof num, "%11.0f  %5zu\n", c.age, c.stars.size());
		text += c.name + std::string(w0 - width(c.name) + 2, ' ') + c.common +
			std::string(w1 - width(c.common) + 2, ' ') + num;
	}
	return text;
}

// Before the cluster's own options: --real turns the cluster on, as choosing one on the page does.
static void realoptions()
{
	if (opt.fit && !opt.real)
		bad("--fit writes the misfit of a real cluster's members: add --real NAME");
	if (!opt.real)
		return;
	reals = realread(realindex, realmembers, opt.real);
	for (auto &c : reals)
		if (c.name == opt.real)
			chosen = &c;
	if (!chosen) {
		std::string names;
		for (auto &c : reals)
			names += (names.empty() ? "" : ", ") + c.name;
		bad("--real '%s': no such cluster; one of %s (see vevo-snap --list-real)", opt.real,
		    names.empty() ? "none" : names.c_str());
	}
	if (opt.life && opt.csv)
		bad("--csv writes the star's table with --life and the members' with --real: give one of them");
	opt.cluster = true;
	// The published age, which a student is asked to find, when no other is asked for; a
	// life goes through every age.
	if (!opt.age && !opt.step && !opt.life)
		ageopt = chosen->age / 1e8;
	vevo::clearmembers();
	for (auto &st : chosen->stars)
		if (!st.wd)
			vevo::addmember(st.teff, st.lum, st.dteff, st.hot ? vevo::memberhot : 0);
}

// The members' table: one row per member, white dwarfs too, the values as the table built in
// has them.
static void writemembers(const char *path)
{
	FILE *f = outopen(ocsv, path);
	fputs("cluster,source_id,Gaia release,G (mag),BP-RP (mag),Teff (K),L (solar),Teff uncertainty (K),flags\n", f);
	for (auto &st : chosen->stars)
		for (int c = 0; c < nrcol; c++) {
			fputs(st.col[c].c_str(), f);
			fputc(c < nrcol - 1 ? ',' : '\n', f);
		}
	outclose(ocsv);
}

// The misfit at each position of the age control, youngest first: the curve the page draws under
// it. The ages are whole numbers of years, printed whole.
static void writefit(const char *path)
{
	FILE *f = outopen(ocsv, path);
	fputs("age (years),misfit\n", f);
	for (int i = 0; i < vevo::nagepos(); i++) {
		double a = vevo::agepos(i);
		fprintf(f, "%.0f,%.6f\n", a * 1e8, vevo::misfit(a, chosen->complete));
	}
	outclose(ocsv);
}

// ---- CSV ----

// Needs the settled track of the current mass (settle()). The core writes the header and the
// rows, the same as the page's table.
static void writecsv(const char *path)
{
	FILE *f = outopen(ocsv, path);
	char row[rowmax];
	fputs(csvhead, f);
	for (int s = 0; s <= vevo::getlast(); s++) {
		csvrow(s, row);
		fputs(row, f);
	}
	outclose(ocsv);
}

// ---- main ----

static bool contrast;

static std::vector<unsigned char> frame()
{
	vevo::compose();
	std::vector<unsigned char> rgba = egl::read(), rgb(picw * pich * 3);
	if (contrast)
		hicontrast(rgba.data(), picw * pich);
	for (int p = 0; p < picw * pich; p++)
		memcpy(&rgb[p * 3], &rgba[p * 4], 3);
	return rgb;
}

// The file of step s in the directory of --life -o.
static std::string framename(int s)
{
	char name[64];
	snprintf(name, sizeof name, "/vevo-m%.2f-s%03d.png", vevo::getmass(), s);
	// "frames/" names the directory "frames": the frame's name has one slash before it, as it
	// has when the directory is made, so that both lead to one place.
	std::string dir = opt.out;
	while (dir.size() > 1 && dir.back() == '/')
		dir.pop_back();
	return (dir == "/" ? "" : dir) + name;
}

// The outputs named on the command line, checked against each other before anything is done.
static void checkoutputs()
{
	if (opt.life && opt.step)
		bad("--step picks one frame, --life writes every step: give one of them");
	if (!opt.life && (opt.gif || (opt.csv && !opt.cluster)))
		bad("%s writes a whole life: add --life%s", opt.gif ? "--gif" : "--csv",
		    opt.gif ? "" : ", or --cluster for the cluster's table");
	if (!opt.out && !opt.gif && !opt.csv && !opt.fit)
		bad("nothing to write: give -o FILE, or --life with -o DIR, --gif FILE or --csv FILE");
	struct {
		const char *name, *path, *what;
	} outs[] = {{"-o", opt.out, outfile}, {"--gif", opt.gif, lifefile}, {"--csv", opt.csv, lifefile},
		    {"--fit", opt.fit, lifefile}};
	const int nouts = sizeof outs / sizeof *outs;
	for (int a = 0; a < nouts; a++) {
		const char *p = outs[a].path;
		if (p && !*p)
			bad("%s needs a value: %s", outs[a].name, outs[a].what);
	}
	// One would replace the other, or the two would be mixed in one stream, or a directory
	// stand where a file must go: whatever the names, two outputs in one file are refused.
	for (int a = 0; a < nouts; a++)
		for (int b = a + 1; b < nouts; b++) {
			const char *p = outs[a].path, *q = outs[b].path;
			if (p && q && strcmp(p, "-") == 0 && strcmp(q, "-") == 0)
				bad("%s and %s both name standard output (-); only one output may be -", outs[a].name,
				    outs[b].name);
			if (p && q && outsame(p, q))
				bad("%s and %s name the same file (%s and %s); give each output its own", outs[a].name,
				    outs[b].name, p, q);
		}
	if (opt.life && opt.out && strcmp(opt.out, "-") == 0)
		bad("-o -: with --life, -o names a directory for the PNGs; give --gif - or --csv - for standard output");
	// An image on a terminal is a screenful of garbage that can leave the terminal confused,
	// whichever name reaches it.
	for (int a = 0; a < 2; a++) {
		const char *p = outs[a].path;
		if (!p || (a == 0 && opt.life) || !outtty(p))
			continue;
		int fd = outfd(p);
		bad("%s %s: %s is a terminal, which cannot show a %s; redirect it to a file or a pipe", outs[a].name, p,
		    fd == 1 ? "standard output" : fd == 2 ? "standard error" : fd >= 0 ? "the descriptor" : "it",
		    a ? "GIF" : "PNG");
	}
}

// With --life, once the track's last step is known: a --gif or --csv file that is one of the
// frames of -o DIR would replace that frame or be replaced by it.
static void checkframes()
{
	if (!opt.life || !opt.out)
		return;
	struct {
		const char *name, *path;
	} files[] = {{"--gif", opt.gif}, {"--csv", opt.csv}, {"--fit", opt.fit}};
	for (int s = 0; s <= vevo::getlast(); s++) {
		std::string frame = framename(s);
		for (auto &f : files)
			if (f.path && outsame(frame.c_str(), f.path))
				bad("-o and %s name the same file (%s is the frame of step %d in %s); give each output its own",
				    f.name, f.path, s, opt.out);
	}
}

// Mesa keeps the shaders it compiles in mesa_shader_cache under $XDG_CACHE_HOME, or under the
// home directory's .cache, and when it cannot make that directory it says so in a line of its
// own and goes on without it. A run that succeeds says nothing, so a cache that cannot be made
// is turned off here first, which changes nothing else; one that can is kept (it saves a run
// about 50 ms of compiling). An empty or relative XDG_CACHE_HOME stands for the default, as the
// XDG base directory rules have it. The user's own MESA_ settings are left as they are.
static void shadercache()
{
	for (const char *v : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE",
			      "MESA_GLSL_CACHE_DISABLE"})
		if (getenv(v))
			return;
	std::string dir;
	const char *x = getenv("XDG_CACHE_HOME");
	if (x && x[0] == '/') {
		dir = x;
	} else {
		unsetenv("XDG_CACHE_HOME");
		// Mesa takes the home directory from the user database, not $HOME, and without
		// one it goes without a cache, silently.
		struct passwd *pw = getpwuid(getuid());
		struct stat st;
		if (!pw || !pw->pw_dir || stat(pw->pw_dir, &st) != 0 || !S_ISDIR(st.st_mode))
			return;
		dir = std::string(pw->pw_dir) + "/.cache";
	}
	auto made = [](const std::string &d) {
		struct stat st;
		if (stat(d.c_str(), &st) == 0)
			return S_ISDIR(st.st_mode);
		return mkdir(d.c_str(), 0700) == 0 || errno == EEXIST;
	};
	if (!made(dir) || !made(dir + "/mesa_shader_cache"))
		setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}

static int run(int argc, char **argv)
{
	parse(argc, argv);
	if (opt.help)
		return say(nullptr);
	if (opt.version)
		return say("vevo-snap " VEVO_VERSION "\n");
	if (opt.listreal)
		return say(reallist().c_str());

	// The state starts where the viewer starts; the options then change it.
	start();
	vevo::setstep(0);
	if (opt.mass) {
		double m;
		if (!decimal(opt.mass, &m))
			bad("--mass '%s': not a plain decimal number such as 2.5; %s", opt.mass, massrange);
		if (!(m >= massmin && m <= massmax))
			bad("--mass '%s': %s", opt.mass, massrange);
		vevo::setmass(m);
	}
	long step = 0;
	// The upper end waits for the track's last step, known after the first frame.
	if (opt.step && !whole(opt.step, &step))
		bad("--step '%s': not a plain whole number such as 42; %s", opt.step, steprange);
	if (opt.style) {
		if (strcmp(opt.style, "open") == 0)
			vevo::setstyle(0);
		else if (strcmp(opt.style, "filled") == 0)
			vevo::setstyle(1);
		else
			bad("--style '%s': open or filled", opt.style);
	}
	if (opt.lang) {
		if (strcmp(opt.lang, "ja") == 0)
			vevo::setlang(0);
		else if (strcmp(opt.lang, "en") == 0)
			vevo::setlang(1);
		else
			bad("--lang '%s': ja or en", opt.lang);
	}
	if (opt.colors) {
		if (strcmp(opt.colors, "normal") == 0)
			contrast = false;
		else if (strcmp(opt.colors, "contrast") == 0)
			contrast = true;
		else
			bad("--colors '%s': normal or contrast", opt.colors);
	}
	if (opt.scale) {
		long n;
		if (!whole(opt.scale, &n))
			bad("--scale '%s': not a plain whole number such as 3; %s", opt.scale, scalerange);
		if (n < 1 || n > maxscale)
			bad("--scale '%s': %s", opt.scale, scalerange);
		scale = (int)n;
	}
	realoptions();
	clusteroptions();
	checkoutputs();

	// The state settles as the viewer's first frame settles it: the mass rounded, and the
	// track's last step known, against which the step is checked before any GL is needed.
	settle();
	int last = vevo::getlast();
	if (step > last)
		bad("--step '%s': a step from 0 to %d, the last step of the track of %.2f solar masses", opt.step, last,
		    vevo::getmass());
	vevo::setstep((int)step);
	if (ageopt >= 0.0)
		vevo::setage(ageopt);
	checkframes();

	// The table comes from the model alone and needs no GL.
	if (opt.life && opt.out)
		outdir(opt.out, last + 1);
	if (opt.csv && opt.real)
		writemembers(opt.csv);
	else if (opt.csv && opt.cluster)
		writecluster(opt.csv);
	else if (opt.csv)
		writecsv(opt.csv);
	if (opt.fit)
		writefit(opt.fit);
	if (opt.life && !opt.out && !opt.gif)
		return 0;
	if (opt.cluster && !opt.life && !opt.out)
		return 0;

	// The driver's own warnings would come before our one line; EGL_LOG_LEVEL set by the
	// user still has its say.
	setenv("EGL_LOG_LEVEL", "fatal", 0);
	shadercache();
	std::string why;
	if (!egl::open(why))
		failed("no off-screen OpenGL context: %s", why.c_str());
	// The window's set-up and first reshape.
	init();
	resize(picw, pich);
	if (!opt.life) {
		writepng(opt.out, frame().data());
		return 0;
	}

	if (opt.gif)
		gifopen(opt.gif);
	bool tty = isatty(2);
	for (int s = 0; s <= last; s++) {
		if (tty)
			fprintf(stderr, "\rstep %d of %d", s, last);
		vevo::setstep(s);
		std::vector<unsigned char> rgb = frame();
		if (opt.out)
			writepng(framename(s).c_str(), rgb.data(), true);
		if (opt.gif)
			gifframe(rgb.data());
	}
	if (tty)
		fputc('\n', stderr);
	// The GIF first: it may be inside a new directory of frames, which takes its name last.
	if (opt.gif)
		gifclose();
	if (opt.out)
		outdirdone();
	return 0;
}

// Out of memory is one line and status 1 wherever it happens, also when the allocation that
// failed was made by a library that cannot pass the exception on (then it ends here).
static std::terminate_handler plainterminate;

[[noreturn]] static void onterminate()
{
	if (std::exception_ptr e = std::current_exception()) {
		try {
			std::rethrow_exception(e);
		} catch (const std::bad_alloc &) {
			nomemory();
		} catch (...) {
		}
	}
	plainterminate();
	abort();
}

int main(int argc, char **argv)
{
	outstart();
	plainterminate = std::set_terminate(onterminate);
	try {
		return run(argc, argv);
	} catch (const std::bad_alloc &) {
		nomemory();
	}
}
