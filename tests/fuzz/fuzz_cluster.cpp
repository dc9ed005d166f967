// fuzz_cluster.cpp: libFuzzer target for the cluster, the kept tracks and a real cluster's
// members: any sequence of ages (NaN, infinities and negatives among them), masses, steps, keeps
// and unkeeps, the cluster on and off, members (any numbers, up to a full list), frames, table
// rows and misfits leaves the state as the interface describes it, every frame is drawn through
// nogl.cpp's checking GL without a fault, and every misfit is a number in its range.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vevo.h"

void noglframe();

static void fail(const char *what)
{
	std::fprintf(stderr, "cluster: %s\n", what);
	std::abort();
}

// The input read as a stream of operations; past its end every read gives zeros.
struct reader {
	const uint8_t *p;
	size_t n;
	uint8_t byte()
	{
		if (!n)
			return 0;
		n--;
		return *p++;
	}
	double raw() // any 8 bytes: NaN, infinities, negatives, subnormals
	{
		uint8_t b[8] = {};
		for (auto &c : b)
			c = byte();
		double d;
		std::memcpy(&d, b, sizeof d);
		return d;
	}
	// A mass a little beyond the keys' range on both sides, in thousandths, so that rounding
	// and clamping are both reached; finite, as the front ends read it.
	double mass() { return (massmin - 0.5) + (byte() << 8 | byte()) % 10500 * 0.001; }
};

// What is kept, as this file's own record: the masses, each as the viewer rounds it
// (whole hundredths within massmin..massmax), in the order kept.
static double want[maxkept];
static int nwant;

static double rounded(double m)
{
	double h = std::floor(100.0 * m + 0.5);
	h = h < 100.0 * massmin ? std::round(100.0 * massmin) : h > 100.0 * massmax ? std::round(100.0 * massmax) : h;
	return h * 0.01;
}

// The members set, as this file counts them: addmember() takes a star's numbers while there is
// room, and refuses anything else.
static int nmem;

static void addmember(double teff, double lum, double dteff, int flags)
{
	bool star = std::isfinite(teff) && std::isfinite(lum) && std::isfinite(dteff) && teff > 0.0 && lum > 0.0 &&
		    dteff >= 0.0;
	bool room = nmem < vevo::maxmembers;
	if (vevo::addmember(teff, lum, dteff, flags) != (star && room ? 1 : 0))
		fail("addmember() took numbers that are no star's, or refused a star's");
	nmem += star && room;
	if (vevo::nmembers() != nmem)
		fail("the number of members");
}

static void checkkept()
{
	if (vevo::nkept() != nwant)
		fail("the number kept");
	bool used[maxkept] = {};
	for (int k = 0; k < nwant; k++) {
		if (std::fabs(vevo::kept(k) - want[k]) > 1e-9)
			fail("a kept mass, or the order kept");
		int c = vevo::keptcolour(k);
		if (c < 0 || c >= maxkept || used[c])
			fail("a kept track's colour: out of range or shared");
		used[c] = true;
	}
	if (vevo::kept(nwant) != 0.0 || vevo::keptcolour(nwant) != -1 || vevo::kept(-1) != 0.0)
		fail("a kept track beyond the ones kept");
}

// The picture's age and the star's step agree with each other after any call.
static void checkage()
{
	settle();
	int s = vevo::shown(), l = vevo::getlast();
	if (s < 0 || s > l || vevo::getstep() < 0)
		fail("the step shown outside the track");
	double a = vevo::getage();
	if (!(a >= 0.0))
		fail("the picture's age negative or NaN");
	char cap[16];
	std::memset(cap, 'x', sizeof cap);
	vevo::agecaption(cap);
	if (!std::memchr(cap, 0, sizeof cap))
		fail("the age caption not ended within its 16 bytes");
}

// An age set: the picture's age when it is one, and the star at its last step whose age is at
// most a (its last step for an age past its life).
static void setage(double a)
{
	vevo::setage(a);
	settle();
	checkage();
	if (!(a >= 0.0))
		return;
	if (vevo::getage() != a)
		fail("an age set is not the picture's age");
	double m = vevo::getmass();
	int s = vevo::getstep(), l = vevo::getlast();
	if (vevo::agestep(m, s) > a && s > 0)
		fail("the star at a step older than the age set");
	if (s < l && vevo::agestep(m, s + 1) <= a)
		fail("the star before its last step of the age set");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t n)
{
	reader in = {data, n};
	start();
	vevo::setcluster(0);
	vevo::setage(-1.0);
	while (vevo::nkept())
		vevo::unkeep(0);
	nwant = 0;
	vevo::clearmembers();
	nmem = 0;
	int frames = 0, fits = 0;
	for (int ops = 0; in.n && ops < 64; ops++) {
		switch (in.byte() % 13) {
		case 0: // an age, anything at all
			setage(in.raw());
			break;
		case 9: { // the age of one of the star's steps, as a front end reads it before a mass key
			settle();
			setage(vevo::agestep(vevo::getmass(), in.byte() % (vevo::getlast() + 1)));
			break;
		}
		case 1: { // keep a mass
			double m = in.mass();
			bool fits = nwant < maxkept;
			for (int k = 0; k < nwant; k++)
				fits = fits && want[k] != rounded(m);
			if (vevo::keep(m) != (fits ? 1 : 0))
				fail("keep() took a mass it should not, or refused one it should take");
			if (fits)
				want[nwant++] = rounded(m);
			checkkept();
			break;
		}
		case 2: { // unkeep one, possibly none that exists
			int k = (int)(in.byte() % (maxkept + 2)) - 1;
			bool there = k >= 0 && k < nwant;
			if (vevo::unkeep(k) != (there ? 1 : 0))
				fail("unkeep() of a track that is, or is not, there");
			if (there) {
				std::memmove(want + k, want + k + 1, (nwant - k - 1) * sizeof want[0]);
				nwant--;
			}
			checkkept();
			break;
		}
		case 3:
			vevo::setcluster(in.byte() & 1);
			break;
		case 4: // another mass for the star; the age set stays until the star leaves its step
			vevo::setmass(std::fmin(massmax, std::fmax(massmin, in.mass())));
			checkage();
			break;
		case 5: { // a step within the track
			settle();
			vevo::setstep(in.byte() % (vevo::getlast() + 1));
			checkage();
			break;
		}
		case 6: // a frame, in either language; a few per input, since a frame costs the most
			vevo::setlang(in.byte() & 1);
			if (frames++ < 4) {
				vevo::compose();
				noglframe();
			}
			break;
		case 7: { // a row of the cluster's table at any age
			int k = in.byte() % nmasses;
			double a = in.raw();
			char row[rowmax];
			vevo::clusterrow(k, a, row);
			size_t len = strnlen(row, rowmax);
			if (len == rowmax || len == 0 || row[len - 1] != '\n')
				fail("a cluster row not ended by a newline within rowmax");
			char mass[16];
			std::snprintf(mass, sizeof mass, "%.2f,", vevo::clustermass(k));
			if (std::strncmp(row, mass, std::strlen(mass)) != 0)
				fail("a cluster row that does not start with its mass");
			break;
		}
		case 8: { // the turn-off at any age: none, above the masses, or one of them
			double t = vevo::turnoff(in.raw());
			bool ok = t == vevo::turnnone || t == vevo::turnabove;
			for (int k = 0; k < nmasses && !ok; k++)
				ok = t == vevo::clustermass(k);
			if (!ok)
				fail("a turn-off that is none of the cluster's masses");
			break;
		}
		case 10: { // members: a run of one star's numbers, any at all, or a star's in the box
			int n = in.byte() % 4 == 0 ? in.byte() * 9 : in.byte() % 8; // up to a full list and past it
			uint8_t how = in.byte();
			double t, l, d;
			if (how & 1) {
				t = in.raw(), l = in.raw(), d = in.raw();
			} else { // 2,000 to 53,000 K, 10^-1 to 10^4.1 L_sun, the Teff's uncertainty up to 2,550 K
				t = 2000.0 + in.byte() * 200.0;
				l = std::pow(10.0, in.byte() / 50.0 - 1.0);
				d = in.byte() * 10.0;
			}
			for (int k = 0; k < n; k++)
				addmember(t + (how & 2 ? k : 0), l, d, how >> 2 & 1 ? vevo::memberhot : 0);
			break;
		}
		case 11: // no members
			vevo::clearmembers();
			nmem = 0;
			if (vevo::nmembers() != 0)
				fail("members left after clearmembers()");
			break;
		case 12: { // the misfit at any age, or at a position of the age control, of the members set
			uint8_t how = in.byte();
			double a = how & 1 ? in.raw() : vevo::agepos(in.byte());
			int complete = how >> 1 & 1;
			if (fits++ >= 4) // a full list against the grid costs as much as a few frames
				break;
			double f = vevo::misfit(a, complete);
			if (!(f >= 0.0 && f <= (complete ? 2.0 : 1.0)))
				fail("a misfit that is no number from 0 to 1, or 2 when complete");
			double m, t, l;
			vevo::isoturnoff(a, &m, &t, &l);
			if (vevo::misfit(a, complete) != f)
				fail("the misfit of the same members and age changed after the grid's turn-off was asked");
			bool none = m == vevo::turnnone, above = m == vevo::turnabove;
			if (none ? t != 0.0 || l != 0.0 : !((m >= massmin && m <= massmax) || above) || !(t > 0.0) || !(l > 0.0) ||
								 !std::isfinite(t) || !std::isfinite(l))
				fail("a grid turn-off that is no hundredth, or not a star's place");
			break;
		}
		}
	}
	return 0;
}
