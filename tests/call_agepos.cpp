// call_agepos.cpp: call level: the age control's positions: their number, their round ages, the
// ends, and the nearest position of any age, each position's age leading back to it.
#include <gtest/gtest.h>

#include "vevo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The age at a position without its rounding: 50 positions a decade from 1 million years.
double exact(double k) { return 0.01 * std::pow(10.0, k / 50.0); }

// From 1e6 to 13.8e9 years is log10(13800) = 4.14 decades: 206.99 steps of a fiftieth of a
// decade, so 207 steps, the last short, and 208 positions.
TEST(AgePositions, FiftyADecadeFromTheYoungestToTheOldestAge)
{
	EXPECT_EQ(vevo::nagepos(), 208);
	struct {
		int i;
		double years;
	} cases[] = {
		{0, 1e6},        // the youngest age
		{1, 1.05e6},     // 1.0471e6
		{50, 1e7},       // a decade on
		{100, 1e8},
		{102, 1.1e8},    // 1.0965e8
		{150, 1e9},
		{177, 3.47e9},   // 3.4674e9
		{200, 1e10},
		{206, 1.32e10},  // 1.3183e10: the last round age
		{207, 13.8e9},   // the oldest age itself, not 1.38e10 by chance of rounding
		{208, 13.8e9},   // past the end: the end
		{100000, 13.8e9},
		{-1, 1e6},
		{-100000, 1e6},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.i);
		// The years are whole numbers: compared after the model's unit is undone.
		EXPECT_EQ(std::llround(vevo::agepos(c.i) * 1e8), std::llround(c.years));
		// The age is the years over 1e8 exactly as a link's or an option's age becomes one.
		EXPECT_EQ(vevo::agepos(c.i), c.years / 1e8);
	}
}

// Every position's age is its logarithmic place rounded to three significant digits, rises from
// the one before, and leads back to its own position.
TEST(AgePositions, EachAgeIsRoundAndLeadsBackToItsPosition)
{
	int n = vevo::nagepos();
	for (int i = 0; i < n; i++) {
		SCOPED_TRACE(i);
		double a = vevo::agepos(i), want = i == n - 1 ? 138.0 : exact(i);
		char digits[32];
		std::snprintf(digits, sizeof digits, "%.2e", a * 1e8);
		EXPECT_NEAR(a * 1e8, std::strtod(digits, nullptr), 1e-6 * a * 1e8) << "not three digits";
		EXPECT_NEAR(a / want, 1.0, 0.005) << "not the position's place";
		if (i > 0) {
			EXPECT_GT(a, vevo::agepos(i - 1));
		}
		EXPECT_EQ(vevo::ageposat(a), i);
	}
}

// An age between two positions goes to the nearer in the logarithm; one outside the range, or
// none at all, to the nearer end.
TEST(AgePositions, AnyAgeGoesToTheNearestPosition)
{
	struct {
		double a;
		int want;
	} cases[] = {
		{exact(10.4), 10},  {exact(10.6), 11},   {exact(176.6), 177}, {exact(177.4), 177},
		{exact(206.4), 206}, {exact(206.6), 207}, {137.0, 207},       {138.0, 207},
		{1e9, 207},          {0.01, 0},          {0.0099, 0},        {0.0, 0},
		{-5.0, 0},           {NAN, 0},           {INFINITY, 207},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.a);
		EXPECT_EQ(vevo::ageposat(c.a), c.want);
	}
}

}
