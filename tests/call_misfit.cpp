// call_misfit.cpp: call level: the misfit of a real cluster's members against the model's grid, its
// best age for clusters of known age, its two sides on small lists, and the grid's turn-off.
#include <gtest/gtest.h>

#include "viewstate.h"
#include "internal.h"
#include "data/members.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class Misfit : public ::testing::Test {
protected:
	void SetUp() override { fresh(); }
	void TearDown() override { fresh(); }
};

// The positions of the page's age control: 50 a decade from the youngest age, each a round age
// of three figures, the last the oldest age itself.
std::vector<double> positions()
{
	std::vector<double> v;
	int last = (int)std::ceil(50.0 * std::log10(agemax / agemin) - 1e-9);
	for (int k = 0; k < last; k++) {
		char b[32];
		std::snprintf(b, sizeof b, "%.3g", agemin * std::pow(10.0, k / 50.0));
		v.push_back(std::strtod(b, nullptr));
	}
	v.push_back(agemax);
	return v;
}

int load(const char *cluster)
{
	int n = 0;
	vevo::clearmembers();
	for (const fixmember &f : fixmembers)
		if (!std::strcmp(f.cluster, cluster))
			n += vevo::addmember(f.teff, f.lum, f.dteff, f.flags);
	return n;
}

// The age of the least misfit over the age control's positions, 10^8 years.
double bestage(int complete)
{
	double best = 0.0, low = HUGE_VAL;
	for (double a : positions()) {
		double f = vevo::misfit(a, complete);
		if (f < low)
			low = f, best = a;
	}
	return best;
}

// Clusters whose lists reach their turn-off and red giants: the least misfit lies within a factor
// 1.5 of the age the member lists' own study gives (Gaia Collaboration, Babusiaux et al. 2018).
TEST_F(Misfit, LeastAtThePublishedAgeWithinAFactorOfOneAndAHalf)
{
	struct {
		const char *cluster;
		double published; // 10^8 years
	} cases[] = {{"NGC2682", 34.7}, {"Praesepe", 7.08}, {"Hyades", 7.94}};
	for (auto &c : cases) {
		SCOPED_TRACE(c.cluster);
		ASSERT_GT(load(c.cluster), 400);
		double a = bestage(1);
		std::printf("%s: least misfit at %.3g years (published %.3g)\n", c.cluster, a * 1e8, c.published * 1e8);
		EXPECT_GE(a, c.published / 1.5);
		EXPECT_LE(a, c.published * 1.5);
	}
}

// The same members and age give the same misfit, bit for bit, whatever was asked before: other
// ages in another order, frames drawn, the list set again.
TEST_F(Misfit, SameMembersAndAgeSameAnswer)
{
	const double ages[] = {35.0, 0.5, 7.08, 138.0, 0.01};
	load("NGC2682");
	std::vector<double> first;
	for (double a : ages)
		first.push_back(vevo::misfit(a, 1));
	reach(1.0, 0);
	vevo::setcluster(1);
	for (double a : {100.0, 1.0, 20.0}) {
		vevo::setage(a);
		vevo::compose();
		double m, t, l;
		vevo::isoturnoff(a * 0.7, &m, &t, &l);
	}
	load("Hyades");
	for (int k = 4; k >= 0; k--)
		vevo::misfit(ages[k] * 1.1, k & 1);
	load("NGC2682");
	for (int k = 4; k >= 0; k--)
		EXPECT_EQ(vevo::misfit(ages[k], 1), first[k]) << ages[k];
}

// ---- the two sides, on lists made from the model itself ----

struct pt {
	double x, y; // log Teff, log L
};

// The grid's stars at a by the model's own calls for each hundredth: every one still there
// that is not yet a planetary nebula or a white dwarf, at 1 L_sun and above.
std::vector<pt> gridstars(double a)
{
	std::vector<pt> v;
	for (int h = 80; h <= 1000; h++) {
		double m = h * 0.01, x, y, r;
		int s = vevo::clusterstep(m, a), st;
		if (s < 0)
			continue;
		vevo::star(m, s, &x, &y, &r, &st);
		if (st < stagepn && y >= 0.0)
			v.push_back({x, y});
	}
	return v;
}

void put(const std::vector<pt> &v)
{
	for (pt p : v)
		ASSERT_EQ(vevo::addmember(std::pow(10.0, p.x), std::pow(10.0, p.y), 0.0, 0), 1);
}

// A star on the model adds nothing, a star far from it adds a whole one to its side's mean; a
// star fainter than 1 L_sun or outside the box counts on neither side. Model stars with no
// member near count only when the list is complete, each a whole one once 3 units (0.3 in log
// L) away from every member.
TEST_F(Misfit, EachSideIsTheMeanOfItsStarsPenalties)
{
	const double a = 35.0;
	std::vector<pt> g = gridstars(a);
	ASSERT_GT(g.size(), 30u);
	double n = (double)g.size();

	put(g);
	EXPECT_LT(vevo::misfit(a, 0), 1e-6);
	EXPECT_LT(vevo::misfit(a, 1), 1e-6);
	ASSERT_EQ(vevo::addmember(15000.0, 0.5, 0.0, 0), 1); // too faint to count
	ASSERT_EQ(vevo::addmember(5000.0, 2e5, 0.0, 0), 1);  // above the box
	EXPECT_LT(vevo::misfit(a, 1), 1e-6);
	ASSERT_EQ(vevo::addmember(20000.0, 10.0, 0.0, 0), 1); // far from the model
	EXPECT_NEAR(vevo::misfit(a, 0), 1.0 / (n + 1.0), 1e-6);
	EXPECT_NEAR(vevo::misfit(a, 1), 1.0 / (n + 1.0), 1e-6);

	// Only the lower main sequence observed: nothing observed is off the model, but the model's
	// stars above are missed when the list is complete.
	vevo::clearmembers();
	std::vector<pt> low;
	double cut = std::log10(2.0);
	int far = 0, above = 0;
	for (pt p : g) {
		if (p.y <= cut)
			low.push_back(p);
		above += p.y > cut;
		far += p.y > cut + 0.3;
	}
	ASSERT_GT(far, 3);
	put(low);
	EXPECT_LT(vevo::misfit(a, 0), 1e-6);
	EXPECT_GE(vevo::misfit(a, 1), far / n - 1e-9);
	EXPECT_LE(vevo::misfit(a, 1), above / n + 1e-9);
}

// A member apart from every grid star but one costs the square of its distance to that star, in
// units of 0.02 in log Teff and 0.1 in log L, over 9, until 3 units: a member 0.25 above the
// grid's brightest star (2.5 units) costs 6.25 / 9, 0.35 above it a whole one.
TEST_F(Misfit, PenaltyIsTheSquaredDistanceToTheNearestUntilThreeUnits)
{
	for (double a : {34.7, 7.08}) {
		SCOPED_TRACE(a);
		std::vector<pt> g = gridstars(a);
		pt top = g[0];
		for (pt p : g)
			top = p.y > top.y ? p : top;
		int near = 0;
		for (pt p : g)
			near += p.y > top.y - 0.4;
		ASSERT_EQ(near, 1) << "the brightest is not alone";
		struct {
			double dx, dy, want;
		} cases[] = {{0.0, 0.25, 6.25 / 9}, {0.0, 0.1, 1.0 / 9}, {0.0, 0.35, 1.0}, {-0.03, 0.2, (2.25 + 4.0) / 9}};
		for (auto &c : cases) {
			vevo::clearmembers();
			vevo::addmember(std::pow(10.0, top.x + c.dx), std::pow(10.0, top.y + c.dy), 0.0, 0);
			EXPECT_NEAR(vevo::misfit(a, 0), c.want, 1e-9) << c.dx << " " << c.dy;
		}
	}
}

// A hot star's Teff is uncertain: the same offset from the model costs it less with its bar.
TEST_F(Misfit, HotStarsUncertaintyWidensItsReach)
{
	const double a = 0.5;
	std::vector<pt> g = gridstars(a);
	pt hot = g[0];
	for (pt p : g)
		hot = p.x > hot.x ? p : hot;
	ASSERT_GT(hot.x, 4.2);
	double t = std::pow(10.0, hot.x) * 1.12, l = std::pow(10.0, hot.y);
	vevo::addmember(t, l, 0.0, 0);
	double plain = vevo::misfit(a, 0);
	vevo::clearmembers();
	vevo::addmember(t, l, 0.15 * t, vevo::memberhot);
	double barred = vevo::misfit(a, 0);
	EXPECT_GT(plain, 0.1);
	EXPECT_LT(barred, plain / 2);
}

// The grid's turn-off is its heaviest hundredth on the main sequence at a, where the model puts
// it; above the grid when massmax still is, none when no mass is.
TEST_F(Misfit, GridTurnOffIsTheHeaviestHundredthOnTheMainSequence)
{
	for (double a : {agemin, 0.215, 0.5, 7.08, 34.7, 100.0, agemax, 300.0}) {
		SCOPED_TRACE(a);
		double want = vevo::turnnone, wx = 0.0, wy = 0.0;
		for (int h = 80; h <= 1000; h++) {
			double m = h * 0.01, x, y, r;
			int s = vevo::clusterstep(m, a), st;
			if (s < 0)
				continue;
			vevo::star(m, s, &x, &y, &r, &st);
			if (st == stagems)
				want = h == 1000 ? vevo::turnabove : m, wx = x, wy = y;
		}
		double m, t, l;
		vevo::isoturnoff(a, &m, &t, &l);
		EXPECT_EQ(std::lround(m * 100), std::lround(want * 100));
		EXPECT_DOUBLE_EQ(t, want == vevo::turnnone ? 0.0 : std::pow(10.0, wx));
		EXPECT_DOUBLE_EQ(l, want == vevo::turnnone ? 0.0 : std::pow(10.0, wy));
	}
	double m, t, l;
	vevo::isoturnoff(agemin, &m, &t, &l);
	EXPECT_EQ(m, vevo::turnabove);
	vevo::isoturnoff(34.7, &m, &t, &l);
	EXPECT_GT(m, 1.2);
	EXPECT_LT(m, 1.4);
}

}
