// call_cluster.cpp: call level: the cluster at one age and the kept tracks, against the single-star
// view of the same masses: where each star stands, its dot, the turn-off, the age, the kept
// tracks and their colours, the table, and the frame being display()'s while nothing is on.
#include <gtest/gtest.h>

#include "contrast.h"
#include "expect.h"
#include "gldouble.h"
#include "viewstate.h"
#include "internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---- the single-star view of every mass, the reference ----

// A mass as the single-star view has it: the age and the stage caption of each step, from the
// viewer's own state settled at that mass; and whether its track ends in a supernova, which the
// program does from 8 solar masses on.
struct single {
	double m;
	std::vector<double> age;
	std::vector<int> stage;
	bool sn;
};

const std::vector<single> &singles()
{
	static std::vector<single> v;
	if (v.empty())
		for (double m : reachable()) {
			fresh();
			mass = m;
			settle();
			single r{m, {}, {}, std::lround(m * 100) >= 800};
			double t = lifetime();
			for (int s = 0; s <= imax; s++) {
				int i;
				double f;
				r.age.push_back(age(s, t, &i, &f));
				r.stage.push_back(stepstage(s));
			}
			v.push_back(r);
		}
	return v;
}

const single &of(double m)
{
	for (const single &r : singles())
		if (std::lround(r.m * 100) == std::lround(m * 100))
			return r;
	throw std::runtime_error("not a mass the keys reach");
}

// The last step whose age is at most T, by a walk over every step; -1 once a supernova lies
// behind T.
int refstep(const single &r, double T)
{
	int s = 0;
	for (int k = 0; k < (int)r.age.size(); k++)
		if (r.age[k] <= T)
			s = k;
	if (r.sn && T > r.age.back())
		return -1;
	return s;
}

// The stage at T, nstages for a star gone.
int refstage(const single &r, double T)
{
	int s = refstep(r, T);
	return s < 0 ? nstages : r.stage[s];
}

// Ages over the age control's range and past it, a hundred to each factor of ten, and 0.
std::vector<double> agegrid()
{
	std::vector<double> v = {0.0};
	for (double e = -2.0; e <= 3.0; e += 0.01)
		v.push_back(std::pow(10.0, e));
	v.push_back(agemax);
	std::sort(v.begin(), v.end());
	return v;
}

// The state between tests: the cluster off, no age set, nothing kept.
void plain() { fresh(); }

class Cluster : public ::testing::Test {
protected:
	void SetUp() override { plain(); }
	void TearDown() override { plain(); }
};

// ---- the frame's calls ----

// The calls from one colour to the next: the colour set and the vertices drawn in it.
struct segment {
	std::vector<double> colour;
	std::vector<std::pair<int, int>> v;
};

// The log split at each glColor4f, from call `from` on.
std::vector<segment> segments(size_t from = 0)
{
	std::vector<segment> out;
	for (size_t i = from; i < gd::log.size(); i++) {
		const gd::call &c = gd::log[i];
		if (c.fn == "glColor4f")
			out.push_back({c.a, {}});
		else if (c.fn == "glVertex2i" && !out.empty())
			out.back().v.emplace_back((int)c.a[0], (int)c.a[1]);
	}
	return out;
}

// The index of the first glFlush in the log: the end of hr(), the diagram.
size_t afterdiagram()
{
	for (size_t i = 0; i < gd::log.size(); i++)
		if (gd::log[i].fn == "glFlush")
			return i + 1;
	return gd::log.size();
}

const std::vector<double> white = {1.0, 1.0, 1.0, 1.0};

// The centre of a symmetric shape: the middle of its bounding box; false when it is clipped
// (its width and height differ) or empty.
bool centre(const std::vector<std::pair<int, int>> &v, int *x, int *y)
{
	if (v.empty())
		return false;
	int x0 = v[0].first, x1 = x0, y0 = v[0].second, y1 = y0;
	for (auto p : v) {
		x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
		y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
	}
	*x = (x0 + x1) / 2, *y = (y0 + y1) / 2;
	return x1 - x0 == y1 - y0 && (x0 + x1) % 2 == 0 && (y0 + y1) % 2 == 0;
}

// The single-star frame of mass m at step s: where its star is drawn and in which colour (the
// temperature's, set before the star; a supernova's ring is white after it).
struct drawn {
	int x, y;
	std::vector<double> colour;
};
drawn singlestar(double m, int s)
{
	plain();
	reach(m, s, 1);
	gd::reset();
	display();
	drawn d{};
	auto seg = segments();
	for (size_t k = seg.size(); k-- > 0;)
		if (!seg[k].v.empty()) {
			EXPECT_TRUE(centre(seg[k].v, &d.x, &d.y)) << m << " step " << s << ": the star is clipped";
			break;
		}
	for (size_t k = seg.size(); k-- > 0;)
		if (seg[k].colour != white) {
			d.colour = seg[k].colour;
			break;
		}
	return d;
}

// ---- where a star stands at an age ----

// For every star at every age of the grid, and for each star at each of its own step boundaries
// (a step's age and the doubles just below and above it), its step is the last whose age is at
// most the age. At a white dwarf's step 176, whose age equals step 175's, that is 176.
TEST_F(Cluster, EveryStarStandsAtItsLastStepNotOlderThanTheAge)
{
	int bad = 0;
	auto check = [&bad](const single &r, double T) {
		int want = refstep(r, T), got = vevo::clusterstep(r.m, T);
		if (got != want && bad++ < 10)
			ADD_FAILURE() << "mass " << r.m << " at age " << T << ": step " << got << ", not " << want;
	};
	for (double T : agegrid())
		for (const single &r : singles())
			check(r, T);
	for (const single &r : singles())
		for (double a : r.age)
			for (double T : {a, std::nextafter(a, -1.0), std::nextafter(a, 1e9)})
				check(r, T);
	EXPECT_EQ(bad, 0);
}

// Each of the cluster's stars is a mass the keys reach, exactly as a frame leaves it.
TEST_F(Cluster, StarsAreTheMassesTheKeysReach)
{
	std::vector<double> want = reachable(), got;
	for (int k = 0; k < nmasses; k++)
		got.push_back(vevo::clustermass(k));
	EXPECT_EQ(got, want);
	EXPECT_EQ(vevo::clustermass(-1), 0.0);
	EXPECT_EQ(vevo::clustermass(nmasses), 0.0);
}

// At T, the age of mass M at step s, the dot of M is drawn where the single-star frame of (M, s)
// draws its star, in its colour. s is the last step of that age: a white dwarf's step 175 has the
// age of 176, where the star stands at that age. The current star is another mass; the dots are
// the frame's calls after the diagram and before the turn-off's white, one colour each, lightest
// mass first, none for a star gone.
TEST_F(Cluster, EachDotIsWhereTheSingleStarFrameDrawsThatMassAtItsStep)
{
	struct {
		double m;
		int s;
	} cases[] = {{1.0, 0},   {1.0, 39},  {1.0, 60},  {1.0, 120}, {1.0, 176}, {1.0, 189}, {0.8, 100},
		     {2.1, 150}, {5.0, 57},  {5.0, 100}, {5.0, 178}, {7.9, 189}, {8.0, 179}, {8.0, 180},
		     {9.9, 70},  {10.0, 40}, {10.0, 180}};
	for (auto c : cases) {
		SCOPED_TRACE(testing::Message() << "mass " << c.m << " step " << c.s);
		const single &r = of(c.m);
		ASSERT_TRUE(c.s + 1 >= (int)r.age.size() || r.age[c.s + 1] > r.age[c.s]) << "not the last step of its age";
		double T = r.age[c.s];
		drawn want = singlestar(c.m, c.s);

		plain();
		reach(c.m < 5.0 ? 7.0 : 1.5);
		vevo::setcluster(1);
		vevo::setage(T);
		gd::reset();
		vevo::compose();
		ASSERT_TRUE(gd::errors.empty()) << gd::errors.front();
		std::vector<segment> dots;
		for (const segment &g : segments(afterdiagram())) {
			if (g.colour == white)
				break;
			// The background's rim parts a dot from the one before where they crowd.
			if (g.colour != std::vector<double>{0.0, 0.0, 0.0, 1.0})
				dots.push_back(g);
		}
		// The k-th dot belongs to the k-th mass still there.
		int k = 0;
		for (const single &o : singles()) {
			if (refstep(o, T) < 0)
				continue;
			if (std::lround(o.m * 100) == std::lround(c.m * 100))
				break;
			k++;
		}
		ASSERT_LT(k, (int)dots.size());
		int x, y;
		ASSERT_TRUE(centre(dots[k].v, &x, &y));
		EXPECT_EQ(x, want.x);
		EXPECT_EQ(y, want.y);
		EXPECT_EQ(dots[k].colour, want.colour);
		// A disc of the dot's size: 2r + 1 across.
		int x0 = x, x1 = x;
		for (auto p : dots[k].v)
			x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
		EXPECT_EQ(x1 - x0, 2 * clusterdot);
		int present = 0;
		for (const single &o : singles())
			present += refstep(o, T) >= 0;
		EXPECT_EQ((int)dots.size(), present);
	}
}

// ---- the turn-off and the count of each stage ----

// At every age of the grid the turn-off is the heaviest mass whose step shows the main
// sequence, "above" when that is the heaviest of all, "none" when there is none; it never rises
// as the age does. The figures of the masses shown: younger than about 21 million years it lies
// above 10 solar masses, and at 13.8 billion years it is 0.9, the heaviest below 0.93.
TEST_F(Cluster, TurnOffIsTheHeaviestStillOnTheMainSequenceAndFallsWithAge)
{
	double before = 1e9;
	int bad = 0;
	for (double T : agegrid()) {
		double want = vevo::turnnone;
		for (const single &r : singles())
			if (refstage(r, T) == stagems)
				want = r.m;
		if (want == singles().back().m)
			want = vevo::turnabove;
		double got = vevo::turnoff(T);
		if (got != want && bad++ < 10)
			ADD_FAILURE() << "age " << T << ": " << got << ", not " << want;
		double m = got == vevo::turnabove ? 1e9 : got;
		EXPECT_LE(m, before) << "age " << T;
		before = m;
	}
	EXPECT_EQ(bad, 0);
	EXPECT_EQ(vevo::turnoff(agemin), vevo::turnabove);
	EXPECT_EQ(vevo::turnoff(0.21), vevo::turnabove);
	EXPECT_EQ(std::lround(vevo::turnoff(0.215) * 100), 990);
	EXPECT_EQ(std::lround(vevo::turnoff(agemax) * 100), 90);
	EXPECT_EQ(vevo::turnoff(1000.0), vevo::turnnone);
}

// The turn-off's ring, the first white of the frame after the diagram, is a circle three pixels
// wider than a dot around the turn-off star, where the single-star frame draws that mass at its
// step at the age, not at its first step; no ring where the turn-off lies above the masses shown
// (age 0, the youngest of the control) or where there is none.
TEST_F(Cluster, TurnOffRingCircleAroundTheTurnOffStarAtItsStep)
{
	struct {
		double age;
		double mass; // the turn-off; 0: no ring
	} cases[] = {
		{0.0, 0.0},  {agemin, 0.0}, {0.3, 8.6}, {1.1, 4.8}, {7.0, 2.3},
		{35.0, 1.3}, {agemax, 0.9}, {1000.0, 0.0},
	};
	for (auto c : cases) {
		SCOPED_TRACE(testing::Message() << "age " << c.age);
		drawn want{};
		if (c.mass > 0.0) {
			const single &r = of(c.mass);
			ASSERT_EQ(refstage(r, c.age), stagems);
			ASSERT_NE(refstage(of(c.mass + 0.1), c.age), stagems);
			ASSERT_GT(refstep(r, c.age), 0);
			want = singlestar(c.mass, refstep(r, c.age));
		}
		plain();
		reach(1.0, 0);
		vevo::setcluster(1);
		vevo::setage(c.age);
		gd::reset();
		vevo::compose();
		std::vector<std::pair<int, int>> ring;
		bool found = false;
		for (const segment &g : segments(afterdiagram()))
			if (g.colour == white) {
				ring = g.v, found = true;
				break;
			}
		ASSERT_TRUE(found);
		if (c.mass == 0.0) {
			EXPECT_TRUE(ring.empty()) << ring.size() << " pixels";
			continue;
		}
		int x, y;
		ASSERT_TRUE(centre(ring, &x, &y));
		EXPECT_EQ(x, want.x);
		EXPECT_EQ(y, want.y);
		int x1 = x;
		for (auto p : ring)
			x1 = std::max(x1, p.first);
		EXPECT_EQ(x1 - x, clusterdot + 3);
	}
}

TEST_F(Cluster, CountsOfEachStageAndOfTheGoneAddUpToTheStars)
{
	for (double T : agegrid()) {
		int want[nstages + 1] = {}, sum = 0;
		for (const single &r : singles())
			want[refstage(r, T)]++;
		for (int k = 0; k <= nstages; k++) {
			int got = vevo::clustercount(T, k);
			ASSERT_EQ(got, want[k]) << "age " << T << " stage " << k;
			sum += got;
		}
		ASSERT_EQ(sum, nmasses) << "age " << T;
	}
}

// ---- the age ----

// setage() puts the star at its step at the age; the picture's age is the age set while the
// star is at that step, and the star's own once a key moves it; coming back restores it. A star
// gone at that age stands at its last step, the explosion, and the age holds.
TEST_F(Cluster, AgeSetMovesTheStarAndHoldsWhileTheStarIsAtItsStep)
{
	const single &sun = of(1.0), &ten = of(10.0);
	reach(1.0, 0);
	vevo::setage(35.0);
	EXPECT_EQ(istep, refstep(sun, 35.0));
	EXPECT_EQ(vevo::getage(), 35.0);
	char cap[16];
	vevo::agecaption(cap);
	EXPECT_STREQ(cap, " 35.0"); // one decimal for the Sun's lifetime of 105 x 10^8 years
	int s = istep;
	arrowkey(KEY_RIGHT);
	EXPECT_EQ(vevo::getage(), sun.age[s + 1]);
	arrowkey(KEY_LEFT);
	EXPECT_EQ(vevo::getage(), 35.0);
	arrowkey(KEY_LEFT);
	EXPECT_EQ(vevo::getage(), sun.age[s - 1]);

	reach(10.0, 0);
	vevo::setage(50.0);
	EXPECT_EQ(istep, 180);
	EXPECT_EQ(vevo::clusterstep(10.0, 50.0), -1);
	EXPECT_EQ(vevo::getage(), 50.0);
	vevo::setage(-1.0);
	EXPECT_EQ(vevo::getage(), ten.age[180]);
	vevo::setage(NAN);
	EXPECT_EQ(vevo::getage(), ten.age[180]);

	// Another mass: its step at the age set is not where the step stays, so the age is its own.
	reach(1.0, 0);
	vevo::setage(35.0);
	vevo::setmass(5.0);
	settle();
	EXPECT_EQ(vevo::getage(), of(5.0).age[istep]);
	vevo::setage(35.0);
	EXPECT_EQ(istep, 189);
	EXPECT_EQ(vevo::getage(), 35.0);
}

// In the cluster a mass key chooses another star of the same age: the picture's age stays, set
// or the star's own, and the new star stands at its last step not older than it. A step key
// moves the star and the age is its step's. Outside the cluster a mass key keeps the step, as the
// desktop viewer does. A key at its bound changes nothing.
TEST_F(Cluster, MassKeysInTheClusterKeepThePicturesAge)
{
	struct {
		int on;      // the cluster
		double m;    // the mass before the key
		int step;    // the star's step before; -1: the step at the age set
		double set;  // the age set; negative: none
		int key;
		double to;   // the mass after
		int changed;
	} cases[] = {
		{1, 1.5, -1, 35.0, KEY_DOWN, 1.4, 1},  {1, 1.5, -1, 35.0, KEY_UP, 1.6, 1},
		{1, 5.0, 60, -1.0, KEY_DOWN, 4.9, 1},  {1, 5.0, 60, -1.0, KEY_UP, 5.1, 1},
		{1, 7.9, -1, 0.5, KEY_UP, 8.0, 1},     {1, 8.0, -1, 0.5, KEY_DOWN, 7.9, 1},
		{1, 1.5, -1, 10.0, KEY_LEFT, 1.5, 1},  {1, 1.5, -1, 10.0, KEY_RIGHT, 1.5, 1},
		{1, 0.8, -1, 35.0, KEY_DOWN, 0.8, 0},  {1, 10.0, -1, 0.2, KEY_UP, 10.0, 0},
		{0, 1.5, 60, -1.0, KEY_DOWN, 1.4, 1},  {0, 1.5, 60, -1.0, KEY_UP, 1.6, 1},
	};
	for (auto c : cases) {
		SCOPED_TRACE(testing::Message() << "cluster " << c.on << ", mass " << c.m << ", key " << c.key);
		// The reference tracks are made (through the viewer's own state) before the state under
		// test is set up: made later, they would overwrite it.
		const single &r0 = of(c.m), &r = of(c.to);
		plain();
		reach(c.m, c.step < 0 ? 0 : c.step);
		vevo::setcluster(c.on);
		if (c.set >= 0.0)
			vevo::setage(c.set);
		int s0 = istep;
		double before = c.set >= 0.0 ? c.set : r0.age[s0];
		EXPECT_EQ(arrowkey(c.key), c.changed);
		vevo::compose();
		EXPECT_EQ(std::lround(mass * 100), std::lround(c.to * 100));
		if (c.key == KEY_LEFT || c.key == KEY_RIGHT) {
			EXPECT_EQ(istep, s0 + (c.key == KEY_RIGHT ? 1 : -1));
			EXPECT_EQ(vevo::getage(), r.age[istep]);
		} else if (c.on) {
			EXPECT_EQ(vevo::getage(), before);
			int want = refstep(r, before);
			EXPECT_EQ(istep, want < 0 ? (int)r.age.size() - 1 : want);
		} else {
			EXPECT_EQ(istep, s0);
			EXPECT_EQ(vevo::getage(), r.age[istep]);
		}
	}
}

// start() puts the whole state back, the cluster's included: whatever a session left, the state
// afterwards is the program's first, and its frame display()'s.
TEST_F(Cluster, StartPutsTheWholeStateBack)
{
	reach(5.0, 120, 0);
	lang = 1;
	vevo::setcluster(1);
	vevo::keep(2.0);
	vevo::keep(3.0);
	vevo::setage(7.0);
	start();
	EXPECT_EQ(mass, 1.0);
	EXPECT_EQ(istep, 0);
	EXPECT_EQ(imax, 0);
	EXPECT_EQ(isw, 1);
	EXPECT_EQ(lang, 0);
	EXPECT_EQ(vevo::getcluster(), 0);
	EXPECT_EQ(vevo::nkept(), 0);
	EXPECT_EQ(vevo::kept(0), 0.0);
	EXPECT_EQ(arrowkey(KEY_RIGHT), 0); // no frame yet, so no track to step along
	vevo::compose();
	EXPECT_EQ(vevo::getage(), of(1.0).age[0]);
	EXPECT_EQ(vevo::keep(2.0), 1);
	EXPECT_EQ(vevo::keptcolour(0), 0);
}

// While the cluster is off, no track kept and no age set, the frame is display()'s call for call;
// so it is after an age set no longer holds, or the cluster and the tracks are gone again.
TEST_F(Cluster, FrameIsDisplaysCallForCallWhileNothingIsOn)
{
	struct {
		double m;
		int step, style, lang;
		void (*before)();
	} cases[] = {
		{1.0, 0, 1, 0, [] {}},
		{1.0, 60, 0, 1, [] {}},
		{2.1, 150, 1, 0, [] {}},
		{7.9, 185, 1, 0, [] { arrowkey(KEY_UP); }}, // 8.0 above its last step
		{10.0, 180, 0, 1, [] {}},
		{0.8, 189, 1, 0, [] {}},
		{1.0, 40, 1, 0, [] { vevo::setage(20.0), arrowkey(KEY_RIGHT); }},
		{5.0, 20, 1, 1, [] { vevo::setcluster(1), vevo::setcluster(0); }},
		{5.0, 120, 1, 0, [] { vevo::keep(2.0), vevo::keep(3.0), vevo::unkeep(1), vevo::unkeep(0); }},
		{1.5, 10, 1, 0, [] { vevo::setage(70.0), vevo::setage(-1.0); }},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "mass " << c.m << " step " << c.step);
		plain();
		reach(c.m, c.step, c.style);
		lang = c.lang;
		c.before();
		gd::reset();
		display();
		auto want = gd::log;
		gd::reset();
		vevo::compose();
		ASSERT_EQ(gd::log.size(), want.size());
		for (size_t i = 0; i < want.size(); i++) {
			ASSERT_EQ(gd::log[i].fn, want[i].fn) << "call " << i;
			ASSERT_EQ(gd::log[i].a, want[i].a) << "call " << i << " " << want[i].fn;
			ASSERT_EQ(std::memcmp(gd::log[i].rgba, want[i].rgba, sizeof want[i].rgba), 0) << "call " << i;
		}
	}
}

// The rows 9..24 (the captions) and 29..44 (the row below) of the model frame.
std::vector<float> rows()
{
	std::vector<float> b;
	for (int y : {9, 29})
		for (int r = y; r < y + 16; r++)
			for (int x = 0; x < picw; x++)
				b.insert(b.end(), gd::fb[r][x], gd::fb[r][x] + 3);
	return b;
}

// The captions say the picture's age; the row below names the turn-off from the mass caption's
// column, or says that it lies above the masses shown or that there is none, in white; the
// legend follows from the stage caption's column, each kept track a line sample and its mass in
// its colour, 144 pixels apart. Both rows as the text alone draws them on black: nothing else
// reaches there for these small stars.
TEST_F(Cluster, CaptionsSayTheAgeAndTheRowBelowNamesTheTurnOffAndTheKeptTracks)
{
	struct {
		int lang;
		double age;
		std::vector<double> kept;
		const char *age5, *turn, *stage;
	} cases[] = {
		{0, 35.0, {}, " 35.0", "転向点: 1.30", expect::ms.ja},
		{1, 35.0, {5.0, 2.5}, " 35.0", "Turn-off: 1.30", expect::ms.en},
		{1, agemin, {1.0, 10.0, 0.8}, ".0100", "Turn-off:>10.00", expect::ms.en},
		{0, 300.0, {2.0}, "  300", "転向点: なし", expect::wd.ja},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.turn);
		plain();
		reach(1.0, 0);
		lang = c.lang;
		vevo::setcluster(1);
		for (double m : c.kept)
			vevo::keep(m);
		vevo::setage(c.age);
		gd::reset();
		vevo::compose();
		auto got = rows();

		gd::reset();
		glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
		render_jstring(expect::xmass, expect::yrow, expect::masscap(" 1.00", c.lang).c_str());
		render_jstring(expect::xage, expect::yrow, expect::agecap(c.age5, c.lang).c_str());
		render_jstring(expect::xlabel, expect::yrow, expect::labelcap(c.lang));
		std::string st = c.lang ? std::string(" ") + c.stage : c.stage;
		render_jstring(expect::xstage, expect::yrow, st.c_str());
		render_jstring(48, 44, c.turn);
		for (size_t k = 0; k < c.kept.size(); k++) {
			const float *kc = keptcolours[k];
			glColor4f(kc[0], kc[1], kc[2], 1.0f);
			int x = 360 + 144 * (int)k;
			gline(x, 38, x + 15, 38);
			char m[8];
			std::snprintf(m, sizeof m, "%5.2f", c.kept[k]);
			render_jstring(x + 24, 44, expect::masscap(m, c.lang).c_str());
		}
		auto want = rows();
		ASSERT_EQ(want.size(), got.size());
		int bad = 0;
		for (size_t i = 0; i < want.size(); i += 3)
			if (want[i] != got[i] || want[i + 1] != got[i + 1] || want[i + 2] != got[i + 2])
				if (bad++ < 3)
					ADD_FAILURE() << "pixel (" << i / 3 % picw << ", " << (i / 3 / picw < 16 ? 9 : 13) + i / 3 / picw
						      << ")";
		EXPECT_EQ(bad, 0);
	}
}

// ---- legibility ----

// The picture's own age to three significant figures in five characters at every age of the
// control: the figures read back lie within half a unit of the third figure, whatever the
// decimals. Ages of the control's ends and of the roundings that carry into another decade.
TEST(AgeCaption, ThreeSignificantFiguresFiveWideOverTheAgeControl)
{
	struct {
		double a;
		const char *want;
	} cases[] = {
		{0.0, " 0.00"},   {agemin, ".0100"}, {0.0123456, ".0123"}, {0.0999, ".0999"}, {0.09996, "0.100"},
		{0.4, "0.400"},   {0.9996, " 1.00"}, {1.1, " 1.10"},       {9.996, " 10.0"},  {35.0, " 35.0"},
		{99.96, "  100"}, {100.0, "  100"},  {agemax, "  138"},    {300.4, "  300"},
		// No figures to give: written whole, never read past the text.
		{HUGE_VAL, "  inf"},
	};
	for (auto c : cases) {
		char out[16];
		sigage(c.a, out);
		EXPECT_STREQ(out, c.want) << c.a;
	}
	for (double e = -2.0; e <= std::log10(agemax) + 1e-9; e += 0.001) {
		double a = std::pow(10.0, e);
		char out[16];
		sigage(a, out);
		ASSERT_EQ(std::strlen(out), 5u) << a;
		double v = std::atof(out);
		double unit = std::pow(10.0, std::floor(std::log10(v)) - 2);
		ASSERT_LE(std::fabs(v - a), 0.5 * unit * (1 + 1e-9)) << a << " written " << out;
	}
}

// In the cluster the caption writes the picture's age so; outside it, and with no age set, it
// writes the star's own age as display() does (one decimal for the long-lived, two otherwise).
TEST_F(Cluster, AgeCaptionInTheClusterHasThreeFiguresElsewhereTheStars)
{
	struct {
		int on;
		double m;
		int step;
		double set;
		const char *want;
	} cases[] = {
		{1, 1.0, 0, agemin, ".0100"}, {1, 2.0, 0, 4.0, " 4.00"}, {1, 3.0, 0, 120.0, "  120"},
		{0, 3.0, 0, 120.0, "  120"},  {1, 1.0, 60, -1.0, "  115"}, {0, 3.0, 150, -1.0, " 4.55"},
		{0, 1.0, 60, -1.0, " 97.5"},
	};
	for (auto c : cases) {
		SCOPED_TRACE(testing::Message() << "cluster " << c.on << ", mass " << c.m << ", step " << c.step);
		plain();
		reach(c.m, c.step);
		vevo::setcluster(c.on);
		if (c.set >= 0.0)
			vevo::setage(c.set);
		char out[16];
		vevo::agecaption(out);
		double a = c.set >= 0.0 ? c.set : of(c.m).age[c.step];
		char own[16];
		std::snprintf(own, sizeof own, lifetime() > 100.0 ? "%5.1f" : "%5.2f", a);
		EXPECT_STREQ(out, c.on || c.set >= 0.0 ? c.want : own);
	}
}

// The frame's pixels.
std::vector<float> px(int x, int y) { return {gd::fb[y][x][0], gd::fb[y][x][1], gd::fb[y][x][2]}; }
const std::vector<float> black = {0.0f, 0.0f, 0.0f};

// The white dwarfs' count is written in white above their dots, from the left edge of the
// leftmost and two rows clear of the highest: "白色矮星 65 個", "65 white dwarfs", "1 white dwarf";
// the count from the single-star view. The current star, 10 solar masses gone long before, and the
// diagram's lines stay clear of the text there.
TEST_F(Cluster, WhiteDwarfsCountWrittenAboveTheirDots)
{
	// The age at which the first star, the heaviest that ends as a white dwarf, has become one.
	const single &first = of(7.9);
	int s = 0;
	while (first.stage[s] != stagewd)
		s++;
	double one = first.age[s];
	struct {
		double age;
		int lang;
	} cases[] = {{35.0, 0}, {35.0, 1}, {7.0, 1}, {one, 1}, {agemax, 0}};
	for (auto c : cases) {
		SCOPED_TRACE(testing::Message() << "age " << c.age << " lang " << c.lang);
		int n = 0, left = picw, top = pich;
		for (const single &r : singles())
			if (refstage(r, c.age) == stagewd) {
				double x, y, rr;
				int st, ix, iy;
				vevo::star(r.m, refstep(r, c.age), &x, &y, &rr, &st);
				vevo::topixel(x, y, &ix, &iy);
				n++, left = std::min(left, ix), top = std::min(top, iy);
			}
		ASSERT_GT(n, 0);
		if (c.age == one) {
			ASSERT_EQ(n, 1);
		}
		std::string text = c.lang ? std::to_string(n) + (n == 1 ? " white dwarf" : " white dwarfs")
					  : "白色矮星 " + std::to_string(n) + " 個";
		int x0 = left - clusterdot, y1 = top - clusterdot - 2;

		plain();
		reach(10.0);
		lang = c.lang;
		vevo::setcluster(1);
		vevo::setage(c.age);
		gd::reset();
		glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
		render_jstring(x0, y1, text.c_str());
		auto lit = gd::lit();
		ASSERT_FALSE(lit.empty());
		// Every pixel of the text, drawn alone, is the captions' white in the frame.
		gd::reset();
		vevo::compose();
		const std::vector<float> white3 = {1.0f, 1.0f, 1.0f};
		int bad = 0;
		for (auto p : lit)
			if (px(p.first, p.second) != white3 && bad++ < 3)
				ADD_FAILURE() << "pixel (" << p.first << ", " << p.second << ")";
		EXPECT_EQ(bad, 0);
	}
	// None just before the first: no text starts where the first one's count does.
	auto starts = [](double T) {
		plain();
		reach(10.0);
		vevo::setcluster(1);
		vevo::setage(T);
		gd::reset();
		vevo::compose();
		std::set<std::pair<int, int>> v;
		for (const gd::call &c : gd::calls("glRasterPos2i"))
			v.insert({(int)c.a[0], (int)c.a[1]});
		return v;
	};
	double x, y, rr;
	int st, ix, iy;
	vevo::star(7.9, s, &x, &y, &rr, &st);
	vevo::topixel(x, y, &ix, &iy);
	std::pair<int, int> at = {ix - clusterdot, iy - clusterdot - 2};
	EXPECT_EQ(starts(one).count(at), 1u);
	EXPECT_EQ(starts(std::nextafter(one, 0.0)).count(at), 0u);
}

// The current star is drawn over the cluster's dots whatever its stage: its own pixels, as the
// single-star frame draws them, keep its colour, and a ring of the background one pixel outside
// it and one of the track's colour outside that mark it off from dots of its own colour; that
// ring 13 pixels across at least, so that a class finds it. The white dwarf of 5 solar masses at
// 692 million years sits among dozens of dots like it.
TEST_F(Cluster, CurrentStarStandsOutAboveTheDotsWhateverItsStage)
{
	struct {
		double m, age;
		int style;
	} cases[] = {{5.0, 6.92, 1}, {1.5, 35.0, 1}, {3.0, 1.1, 1}, {1.3, 35.0, 0}, {1.0, 35.0, 1}, {4.9, 1.1, 1}};
	const std::vector<float> track = {0.3f, 0.4f, 1.0f};
	for (auto c : cases) {
		SCOPED_TRACE(testing::Message() << "mass " << c.m << " at " << c.age);
		int s = refstep(of(c.m), c.age);
		ASSERT_GE(s, 0);
		plain();
		reach(c.m, s, c.style);
		gd::reset();
		display();
		auto seg = segments();
		std::vector<std::pair<int, int>> own;
		std::vector<float> colour;
		for (size_t k = seg.size(); k-- > 0;)
			if (!seg[k].v.empty()) {
				own = seg[k].v;
				colour = {(float)seg[k].colour[0], (float)seg[k].colour[1], (float)seg[k].colour[2]};
				break;
			}
		int x, y;
		ASSERT_TRUE(centre(own, &x, &y));
		int n = 0;
		for (auto p : own)
			n = std::max(n, p.first - x);

		plain();
		reach(c.m, s, c.style);
		vevo::setcluster(1);
		vevo::setage(c.age);
		gd::reset();
		vevo::compose();
		for (auto p : own)
			ASSERT_EQ(px(p.first, p.second), colour) << p.first << "," << p.second;
		for (auto d : {std::make_pair(1, 0), std::make_pair(-1, 0), std::make_pair(0, 1), std::make_pair(0, -1)}) {
			EXPECT_EQ(px(x + d.first * (n + 1), y + d.second * (n + 1)), black);
			int ring = std::max(n + 2, 6);
			EXPECT_EQ(px(x + d.first * ring, y + d.second * ring), track);
		}
	}
}

// Dots that crowd are told apart: between a dot and the one drawn before it, when the two would
// touch, the straight walk from one centre to the other crosses a pixel of the background. The
// cluster's dots alone, at 110 million years where the upper main sequence crowds, and later.
TEST_F(Cluster, CrowdedDotsAreParted)
{
	for (double T : {1.1, 6.92, 35.0}) {
		SCOPED_TRACE(testing::Message() << "age " << T);
		reach(1.0);
		gd::reset();
		vevo::drawcluster(T);
		int pairs = 0, have = 0, qx = 0, qy = 0;
		for (const single &r : singles()) {
			if (refstep(r, T) < 0 || refstage(r, T) == stagewd)
				continue;
			double x, y, rr;
			int st, ix, iy;
			vevo::star(r.m, refstep(r, T), &x, &y, &rr, &st);
			vevo::topixel(x, y, &ix, &iy);
			int d = std::max(std::abs(ix - qx), std::abs(iy - qy));
			if (have && d >= 2 && d <= 2 * clusterdot + 1) {
				pairs++;
				bool parted = false;
				for (int i = 1; i <= d; i++) {
					int wx = ix + (int)std::lround((double)(qx - ix) * i / d);
					int wy = iy + (int)std::lround((double)(qy - iy) * i / d);
					parted = parted || px(wx, wy) == black;
				}
				EXPECT_TRUE(parted) << r.m << " at (" << ix << "," << iy << ") and its neighbour at (" << qx
						    << "," << qy << ")";
			}
			have = 1, qx = ix, qy = iy;
		}
		if (T == 1.1) {
			EXPECT_GT(pairs, 5);
		}
	}
}

// ---- kept tracks ----

TEST_F(Cluster, KeepAtMostThreeOnceEachAndRemoveKeepingOrderAndColours)
{
	struct {
		char op;    // k: keep m; u: unkeep k
		double arg;
		int ret;
		std::vector<double> masses; // kept afterwards, in order
		std::vector<int> colours;
	} steps[] = {
		{'k', 1.0, 1, {1.0}, {0}},
		{'k', 1.001, 0, {1.0}, {0}}, // the same mass once rounded as the viewer rounds it
		{'k', 5.004, 1, {1.0, 5.0}, {0, 1}},
		{'k', 0.8, 1, {1.0, 5.0, 0.8}, {0, 1, 2}},
		{'k', 2.0, 0, {1.0, 5.0, 0.8}, {0, 1, 2}}, // full
		{'u', 3, 0, {1.0, 5.0, 0.8}, {0, 1, 2}},
		{'u', -1, 0, {1.0, 5.0, 0.8}, {0, 1, 2}},
		{'u', 0, 1, {5.0, 0.8}, {1, 2}}, // the others keep their colours
		{'k', 10.0, 1, {5.0, 0.8, 10.0}, {1, 2, 0}}, // the colour freed
		{'u', 1, 1, {5.0, 10.0}, {1, 0}},
		{'k', 0.8, 1, {5.0, 10.0, 0.8}, {1, 0, 2}},
	};
	for (auto &s : steps) {
		SCOPED_TRACE(testing::Message() << s.op << " " << s.arg);
		int r = s.op == 'k' ? vevo::keep(s.arg) : vevo::unkeep((int)s.arg);
		EXPECT_EQ(r, s.ret);
		ASSERT_EQ(vevo::nkept(), (int)s.masses.size());
		for (int k = 0; k < vevo::nkept(); k++) {
			EXPECT_EQ(std::lround(vevo::kept(k) * 100), std::lround(s.masses[k] * 100));
			EXPECT_EQ(vevo::keptcolour(k), s.colours[k]);
		}
		EXPECT_EQ(vevo::kept(vevo::nkept()), 0.0);
		EXPECT_EQ(vevo::keptcolour(-1), -1);
	}
}

// A kept track is drawn, in its colour, as the single-star view draws that mass's track, and its
// star as that view's open circle at the star's step at the picture's age (without the centre
// mark); a star gone leaves the track alone.
TEST_F(Cluster, KeptTrackIsTheViewersTrackOfThatMassWithItsStarsRing)
{
	struct {
		double kept, current;
		int step; // of the current star, whose age is the picture's
	} cases[] = {{1.0, 2.0, 150}, {5.0, 1.0, 40}, {2.5, 3.0, 120}, {0.8, 10.0, 40}, {10.0, 5.0, 120}, {7.9, 9.0, 178}};
	for (auto c : cases) {
		SCOPED_TRACE(testing::Message() << "kept " << c.kept << ", current " << c.current << " step " << c.step);
		plain();
		reach(c.kept);
		gd::reset();
		drawtrack();
		auto track = gd::vertices();

		reach(c.current, c.step);
		double T = of(c.current).age[c.step];
		int s = refstep(of(c.kept), T);
		std::vector<std::pair<int, int>> ring;
		if (s >= 0) {
			reach(c.kept, s, 0);
			gd::reset();
			display();
			auto seg = segments();
			ring = seg.back().v;
			gd::reset();
			int x, y;
			ASSERT_TRUE(centre(ring, &x, &y));
			gcircle(x, y, 1, 1); // the open style's centre mark, which a kept star has not
			ring.resize(ring.size() - gd::vertices().size());
		}

		plain();
		reach(c.current, c.step);
		ASSERT_EQ(vevo::keep(c.kept), 1);
		gd::reset();
		vevo::compose();
		auto seg = segments(afterdiagram());
		ASSERT_FALSE(seg.empty());
		const float *kc = keptcolours[0];
		EXPECT_EQ(seg[0].colour, (std::vector<double>{kc[0], kc[1], kc[2], 1.0}));
		std::vector<std::pair<int, int>> want = track;
		want.insert(want.end(), ring.begin(), ring.end());
		EXPECT_TRUE(seg[0].v == want) << seg[0].v.size() << " vertices, not " << want.size();
	}
}

// The kept tracks' colours as the frame holds them: each at least 3:1 against the black
// background in both colour maps, left alone by the high-contrast map, and far (CIE76 colour
// difference of 40 or more) from each other and from every colour the picture draws otherwise:
// the star's eight, the white captions, the diagram's lines and the track in both maps.
TEST(KeptColours, StandOutAgainstTheBackgroundAndEveryOtherColourInBothMaps)
{
	auto bytes = [](const float *c) {
		auto b = [](float v) { return (int)std::nearbyint(v * 255.0f); };
		return contrast::rgb{b(c[0]), b(c[1]), b(c[2])};
	};
	std::vector<contrast::rgb> others = {
		{255, 102, 0},   {255, 178, 0},   {255, 255, 51},  {255, 255, 178}, {242, 255, 255}, {204, 230, 255},
		{178, 204, 255}, {153, 178, 255}, {255, 255, 255},
	};
	for (const contrast::entry &e : contrast::map) {
		others.push_back(e.from);
		others.push_back(e.to);
	}
	const contrast::rgb black = {0, 0, 0};
	for (int k = 0; k < maxkept; k++) {
		contrast::rgb c = bytes(keptcolours[k]);
		SCOPED_TRACE(testing::Message() << "colour " << k << ": " << c.r << " " << c.g << " " << c.b);
		EXPECT_TRUE(contrast::mapped(c) == c);
		EXPECT_GE(contrast::ratio(c, black), 3.0);
		for (const contrast::rgb &o : others)
			EXPECT_GE(contrast::deltae(c, o), 40.0) << o.r << " " << o.g << " " << o.b;
		for (int j = 0; j < k; j++)
			EXPECT_GE(contrast::deltae(c, bytes(keptcolours[j])), 40.0) << "colour " << j;
	}
}

// ---- the table ----

// Each row of the cluster's table at an age is the mass, then the single-star table's row of
// that mass at its step; a star gone has the mass, empty numbers and the words for it.
TEST_F(Cluster, TableRowIsTheMassThenTheSingleStarRowAtItsStep)
{
	EXPECT_EQ(std::string(vevo::clusterhead), std::string("mass (solar),") + csvhead);
	for (double T : {0.01, 0.3, 1.0, 3.5, 35.0, 138.0}) {
		for (int k = 0; k < nmasses; k++) {
			const single &r = singles()[k];
			char got[rowmax], row[rowmax], m[16];
			vevo::clusterrow(k, T, got);
			std::snprintf(m, sizeof m, "%.2f,", r.m);
			int s = refstep(r, T);
			if (s < 0) {
				ASSERT_EQ(std::string(got), std::string(m) + ",,,,,,,\"" + "超新星爆発で消滅" +
								      "\",\"Gone in its supernova explosion\"\n")
					<< T;
				continue;
			}
			fresh();
			mass = r.m;
			settle();
			csvrow(s, row);
			ASSERT_EQ(std::string(got), m + std::string(row)) << "age " << T;
		}
	}
}

}
