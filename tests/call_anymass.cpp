// call_anymass.cpp: call level: the model for any mass against the viewer's own state, and the
// one mass where white dwarfs give way to supernovae.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "expect.h"
#include "gldouble.h"
#include "viewstate.h"
#include "internal.h"

namespace {

// Whole hundredths of a solar mass, as a frame leaves the mass.
double hundredth(int h) { return h * 0.01; }

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// For every mass from 0.80 to 10.00 by hundredths, the 93 the keys reach among them, and every
// step: the model asked for (m, s) gives the very bits that the viewer's state gives once it is
// at m and settled. The viewer's arrays keep what longer tracks left past a short track's end,
// the model's keep other masses' or zeros; neither may matter.
TEST(AnyMass, ModelEqualsTheViewersStateAtEveryHundredthAndStep)
{
	fresh();
	std::vector<int> order;
	for (int h = 80; h <= 1000; h++)
		order.push_back(h);
	// Down the masses too, so that the viewer's arrays hold a longer track's leftovers.
	for (int h = 1000; h >= 80; h -= 7)
		order.push_back(h);
	for (int h : order) {
		mass = hundredth(h);
		settle();
		double m = hundredth(h);
		ASSERT_EQ(vevo::last(m), imax) << m;
		double t = lifetime();
		for (int s = 0; s <= imax; s++) {
			int i, k;
			double f, x, y, r, a = age(s, t, &i, &f), mx, my, mr;
			trackpt(i, f, &x, &y);
			radius(x, y, &r);
			vevo::star(m, s, &mx, &my, &mr, &k);
			ASSERT_TRUE(same(vevo::agestep(m, s), a)) << m << " step " << s;
			ASSERT_TRUE(same(mx, x) && same(my, y) && same(mr, r)) << m << " step " << s;
			ASSERT_EQ(k, stageof(i, mass)) << m << " step " << s;
		}
	}
}

// The model never reads the viewer's state nor writes it: asked in the middle of a run of keys,
// the frame that follows is the frame without it.
TEST(AnyMass, ModelLeavesTheViewersStateAlone)
{
	after("Up*15 Right*120");
	auto calls = [] {
		std::vector<std::pair<std::string, std::vector<double>>> v;
		for (const auto &c : gd::log)
			v.push_back({c.fn, c.a});
		return v;
	};
	gd::reset();
	display();
	auto want = calls();
	double m0 = mass;
	int s0 = istep, l0 = imax, n0 = nxm;
	for (double m : {0.8, 7.99, 8.0, 10.0, 3.33}) {
		double x, y, r;
		int k;
		vevo::star(m, vevo::last(m), &x, &y, &r, &k);
		vevo::agestep(m, 100);
	}
	EXPECT_EQ(mass, m0);
	EXPECT_EQ(istep, s0);
	EXPECT_EQ(imax, l0);
	EXPECT_EQ(nxm, n0);
	gd::reset();
	display();
	EXPECT_TRUE(calls() == want);
}

// Steps outside the track count as its nearest end, as the frame shows them.
TEST(AnyMass, StepsOutsideTheTrackAreItsEnds)
{
	struct {
		double m;
		int s, as;
	} cases[] = {{1.0, -1, 0}, {1.0, 190, 189}, {8.0, 185, 180}, {10.0, 400, 180}};
	for (auto c : cases) {
		double x, y, r, ex, ey, er;
		int k, ek;
		vevo::star(c.m, c.s, &x, &y, &r, &k);
		vevo::star(c.m, c.as, &ex, &ey, &er, &ek);
		EXPECT_TRUE(same(x, ex) && same(y, ey) && k == ek) << c.m << " " << c.s;
		EXPECT_TRUE(same(vevo::agestep(c.m, c.s), vevo::agestep(c.m, c.as))) << c.m << " " << c.s;
	}
}

// From 7.90 to 8.10, every hundredth: a white dwarf below 8.00 and a supernova from it on, in the
// track's length, its last step, the last step's caption and place, and the ring. Below 8 the
// last step is the track's last point, one step later than the one before it and older; from 8
// on it is the supernova's point, with the white ring around the star.
TEST(SupernovaThreshold, TrackStepsCaptionsAndRingAgreeAtEveryHundredth)
{
	for (int h = 790; h <= 810; h++) {
		double m = hundredth(h);
		bool sn = h >= 800;
		SCOPED_TRACE(m);
		reach(m);
		EXPECT_EQ(supernova(mass), sn);
		EXPECT_EQ(nxm, sn ? 36 : 50);
		EXPECT_EQ(imax, sn ? 180 : 189);
		EXPECT_EQ(stepstage(imax), sn ? stagesn : stagewd);
		EXPECT_STREQ(stepcaption(imax, 1), sn ? expect::sn.en : expect::wd.en);
		// The last step sits on the track's last point, and every step of the last ten moves on.
		int i;
		double f, t = lifetime();
		age(imax, t, &i, &f);
		EXPECT_EQ(i, nxm);
		EXPECT_EQ(f, 0.0);
		for (int s = imax - 9; s <= imax; s++) {
			int j;
			double g, x0, y0, x1, y1;
			EXPECT_GT(age(s, t, &i, &f), age(s - 1, t, &j, &g)) << s;
			trackpt(i, f, &x1, &y1);
			trackpt(j, g, &x0, &y0);
			EXPECT_TRUE(x1 != x0 || y1 != y0) << s;
		}
		// The ring: the captions are white, and the ring is the frame's one other white.
		reach(m, imax);
		gd::reset();
		display();
		int white = 0;
		for (const auto &c : gd::calls("glColor4f"))
			white += c.a == std::vector<double>{1.0, 1.0, 1.0, 1.0};
		EXPECT_EQ(white, sn ? 2 : 1);
	}
}

} // namespace
