// call_evolve.cpp: call level: age, segment and stage of each step, and the captions and star drawn for it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "expect.h"
#include "gldouble.h"
#include "viewstate.h"
#include "internal.h"

namespace {

using expect::ms, expect::sub, expect::rg, expect::heb, expect::agb, expect::pn, expect::sn;
const expect::text &wdw = expect::wd;

// Main-sequence lifetime of mass m, 10^8 years: the program's own, pinned to figures in the
// tests below and through the age caption of whole frames.
double life(double m)
{
	mass = m;
	return lifetime();
}

struct frame {
	std::vector<gd::call> log;
	std::vector<float> fb;
};

frame grab()
{
	frame f{gd::log, std::vector<float>(&gd::fb[0][0][0], &gd::fb[0][0][0] + gd::H * gd::W * 4)};
	return f;
}

// Same calls, arguments and colours, and the same pixels.
void same(const frame &a, const frame &b, const std::string &what)
{
	ASSERT_EQ(a.log.size(), b.log.size()) << what;
	for (size_t j = 0; j < a.log.size(); j++) {
		const auto &p = a.log[j], &q = b.log[j];
		ASSERT_EQ(p.fn, q.fn) << what << " call " << j;
		ASSERT_EQ(p.a, q.a) << what << " call " << j << " " << p.fn;
		for (int c = 0; c < 4; c++)
			ASSERT_EQ(p.rgba[c], q.rgba[c]) << what << " call " << j << " " << p.fn;
	}
	EXPECT_TRUE(a.fb == b.fb) << what;
}

// Whether anything was drawn on the caption row's 16-pixel band.
bool bandlit()
{
	for (auto [x, y] : gd::lit())
		if (y >= 9 && y <= 24)
			return true;
	return false;
}

// ---- age, segment and fraction ----

struct row {
	int s, i;
	double f, age;
	const char *num;
	expect::text stage;
};

// Mass 1.0: T = 105.0026, so ages take one decimal.
const row one[] = {
	{0, 0, 0.0, 0.0, "  0.0", ms},
	{23, 4, 0.6, 75.772, " 75.8", ms},
	{40, 8, 0.0, 105.003, "105.0", sub},
	{55, 11, 0.0, 112.150, "112.2", sub},
	{60, 12, 0.0, 114.533, "114.5", rg},
	{70, 14, 0.0, 119.298, "119.3", heb},
	{150, 30, 0.0, 120.377, "120.4", agb},
	{175, 35, 0.0, 120.715, "120.7", agb},
	{176, 37, 0.0, 120.715, "120.7", pn},
	{179, 40, 0.0, 120.719, "120.7", wdw},
	{189, 50, 0.0, 120.801, "120.8", wdw},
};

TEST(AgeModel, OneSolarMassWorkedExample)
{
	mass = 1.0;
	double t = life(1.0);
	ASSERT_NEAR(t, 105.0026, 5e-5);
	for (auto r : one) {
		int i = -1;
		double f = -1;
		double a = age(r.s, t, &i, &f);
		EXPECT_EQ(i, r.i) << r.s;
		EXPECT_NEAR(f, r.f, 1e-12) << r.s;
		EXPECT_NEAR(a, r.age, 5e-4) << r.s;
		char buf[16];
		snprintf(buf, sizeof buf, "%5.1f", a);
		EXPECT_STREQ(buf, r.num) << r.s;
	}
	int i;
	double f;
	EXPECT_EQ(age(40, t, &i, &f), t); // the main sequence ends at exactly T
	age(41, t, &i, &f);
	EXPECT_EQ(i, 8);
	EXPECT_EQ(f, 0.19999999999999929); // 41 / 5.0 - 8, not 0.2
}

// q1 and q2 read back from the ages at the ends of steps 41-70 and 71-175.
void ratios(double m, double *q1, double *q2)
{
	int i;
	double f, t = life(m);
	mass = m;
	*q1 = age(70, t, &i, &f) / t - 1.0;
	*q2 = age(175, t, &i, &f) / t - 1.0 - *q1;
}

TEST(AgeModel, DurationRatiosSwitchBranchAbove2)
{
	struct { double m, q1, q2; } cases[] = {
		{1.0, 0.1361445, 0.01348963},
		{2.0, 0.04850753, 0.1756249},   // the low-mass law
		{2.1, 0.02848942, 0.3047512},   // the high-mass law
		{8.0, 0.006350121, 0.1345264},
		{10.0, 0.005495410, 0.1096478},
	};
	for (auto c : cases) {
		double q1, q2;
		ratios(c.m, &q1, &q2);
		EXPECT_NEAR(q1, c.q1, c.q1 * 1e-6) << c.m;
		EXPECT_NEAR(q2, c.q2, c.q2 * 1e-6) << c.m;
	}
}

TEST(AgeModel, SupernovaTrackStopsAtStep180)
{
	mass = 8.0;
	double t = life(8.0);
	ASSERT_NEAR(t, 0.35356, 5e-6);
	struct { int s, i; double f; } cases[] = {
		{175, 35, 0.0}, {176, 35, 0.2}, {177, 35, 0.4}, {178, 35, 0.6}, {179, 35, 0.8},
		{180, 36, 0.0}, {185, 36, 0.0}, {189, 36, 0.0},
	};
	for (auto c : cases) {
		int i;
		double f;
		age(c.s, t, &i, &f);
		EXPECT_EQ(i, c.i) << c.s;
		EXPECT_NEAR(f, c.f, 1e-12) << c.s;
	}
	int i;
	double f;
	double a = age(180, t, &i, &f);
	EXPECT_NEAR(a, 0.40563, 5e-6);
	EXPECT_EQ(age(185, t, &i, &f), a);
	EXPECT_EQ(f, 0.0);
}

TEST(AgeModel, EveryReachableMassAgesSteadilyAlongItsTrack)
{
	for (double m : reachable()) {
		reach(m);
		double t = life(m), a[190];
		bool wd = nxm == 50;
		ASSERT_EQ(wd, m < 7.99) << m;
		for (int s = 0; s <= 189; s++) {
			int i;
			double f;
			a[s] = age(s, t, &i, &f);
			if (s <= 175) {
				EXPECT_EQ(i, s / 5) << m << " " << s;
				if (s % 5 == 0) {
					EXPECT_EQ(f, 0.0) << m << " " << s;
				}
			} else if (wd) {
				EXPECT_EQ(i, 37 + (s - 176)) << m << " " << s; // one point a step from 37
				EXPECT_EQ(f, 0.0) << m << " " << s;
			} else {
				EXPECT_EQ(i, s < 180 ? 35 : 36) << m << " " << s;
			}
			EXPECT_GE(f, 0.0);
			EXPECT_LT(f, 1.0);
		}
		EXPECT_EQ(a[0], 0.0) << m;
		for (int s = 1; s <= 189; s++)
			EXPECT_GE(a[s], a[s - 1]) << m << " " << s;
		// Where one law of the age hands over to the next the age does not jump: the
		// step onto the new law is no bigger than the new law's own steps.
		for (int s : {41, 71, 176})
			EXPECT_LE(a[s] - a[s - 1], 2 * (a[s + 1] - a[s]) + 1e-12 * t) << m << " " << s;
		// The last step puts the star on the last point, whatever lies past it.
		int i;
		double f, x, y;
		age(imax, t, &i, &f);
		ASSERT_EQ(i, nxm) << m;
		trackpt(i, f, &x, &y);
		EXPECT_EQ(x, xx[nxm]) << m;
		EXPECT_EQ(y, yy[nxm]) << m;
	}
}

// ---- what evolve and stage draw ----

// The frame that evolve should draw: white captions, the stage, then the star at (i, f); in
// English when en.
frame expected(const char *m, const char *num, const expect::text &st, int i, double f, bool en = false)
{
	gd::reset();
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	render_jstring(expect::xmass, expect::yrow, expect::masscap(m, en).c_str());
	render_jstring(expect::xage, expect::yrow, expect::agecap(num, en).c_str());
	render_jstring(expect::xlabel, expect::yrow, expect::labelcap(en));
	render_jstring(expect::xstage, expect::yrow, expect::stagecap(st, en).c_str());
	glFlush();
	double x, y;
	trackpt(i, f, &x, &y);
	spect(x);
	drawstar(x, y, i);
	EXPECT_TRUE(bandlit()) << "no caption drawn for " << st.en;
	return grab();
}

// evolve at step s in the language en; the language is Japanese again afterwards.
frame drawn(int s, double t, bool en = false)
{
	gd::reset();
	istep = s;
	lang = en;
	evolve(t);
	lang = 0;
	EXPECT_TRUE(gd::errors.empty()) << gd::errors.front();
	return grab();
}

TEST(Evolve, OneSolarMassCaptionsAndStar)
{
	reach(1.0);
	isw = 1;
	double t = life(1.0);
	for (bool en : {false, true})
		for (auto r : one) {
			auto want = expected(" 1.00", r.num, r.stage, r.i, r.f, en);
			same(drawn(r.s, t, en), want, "step " + std::to_string(r.s) + (en ? " in English" : ""));
		}
}

TEST(Evolve, AgeTakesTwoDecimalsUnlessTheLifetimeExceeds100)
{
	struct { double m; int s; double t; const char *mcap, *num; int i; expect::text st; } cases[] = {
		{1.1, 0, life(1.1), " 1.10", " 0.00", 0, ms},
		{1.1, 40, life(1.1), " 1.10", "74.19", 8, sub},
		{1.0, 40, 100.0, " 1.00", "100.00", 8, sub},      // exactly 100: two decimals
		{1.0, 40, 100.00001, " 1.00", "100.0", 8, sub},
		{0.8, 189, life(0.8), " 0.80", "273.0", 50, wdw},  // the oldest star
		{10.0, 0, life(10.0), "10.00", " 0.00", 0, ms},
	};
	for (bool en : {false, true})
		for (auto c : cases) {
			reach(c.m);
			auto want = expected(c.mcap, c.num, c.st, c.i, 0.0, en);
			same(drawn(c.s, c.t, en), want, std::string(c.mcap) + " " + c.num + (en ? " in English" : ""));
		}
}

TEST(Evolve, SupernovaStepsAndBeyond)
{
	reach(8.0, 0, 0);
	double t = life(8.0);
	for (bool en : {false, true}) {
		SCOPED_TRACE(en ? "English" : "Japanese");
		same(drawn(176, t, en), expected(" 8.00", " 0.40", agb, 35, 0.2, en), "step 176");
		auto at180 = drawn(180, t, en);
		same(at180, expected(" 8.00", " 0.41", sn, 36, 0.0, en), "step 180");
		same(drawn(185, t, en), at180, "step 185");
		same(drawn(189, t, en), at180, "step 189");
	}
}

TEST(Evolve, NegativeStepDrawsNothing)
{
	reach(1.0);
	for (int s : {-1, -5, -1000}) {
		gd::reset();
		istep = s;
		evolve(life(1.0));
		EXPECT_TRUE(gd::log.empty()) << s;
	}
	istep = 0;
}

TEST(Stage, CaptionFollowsSegmentAndMass)
{
	struct { double m; int i; expect::text cap; } cases[] = {
		{1.0, 0, ms}, {1.0, 7, ms}, {1.0, 8, sub}, {1.0, 11, sub}, {1.0, 12, rg}, {1.0, 13, rg},
		{1.0, 14, heb}, {1.0, 29, heb}, {1.0, 30, agb}, {1.0, 36, agb}, {1.0, 37, pn},
		{1.0, 39, pn}, {1.0, 40, wdw}, {1.0, 50, wdw},
		{7.9, 35, agb}, {7.9, 36, agb}, {7.9, 37, pn},
		{8.0, 7, ms}, {8.0, 29, heb}, {8.0, 30, agb}, {8.0, 35, agb}, {8.0, 36, sn},
		{7.99, 36, agb}, {7.99, 37, pn}, {7.99, 40, wdw}, {10.0, 36, sn},
	};
	for (bool en : {false, true})
		for (auto c : cases) {
			mass = c.m;
			gd::reset();
			lang = en;
			stage(c.i);
			lang = 0;
			auto got = grab();
			gd::reset();
			render_jstring(expect::xlabel, expect::yrow, expect::labelcap(en));
			render_jstring(expect::xstage, expect::yrow, expect::stagecap(c.cap, en).c_str());
			glFlush();
			EXPECT_TRUE(bandlit()) << c.cap.en;
			same(got, grab(), std::to_string(c.m) + " " + std::to_string(c.i) + (en ? " in English" : ""));
			// The table's texts by themselves, as the page and vevo-snap's table take them.
			EXPECT_STREQ(caption(c.i, c.m), c.cap.ja);
			EXPECT_STREQ(english(c.i, c.m), c.cap.en);
		}
}

} // namespace
