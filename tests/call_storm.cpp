// call_storm.cpp: call level: every state the keys can reach, drawn through the recording
// double: every mass, every step, both symbols, and the steps a track of 7.9 leaves above
// the last step of 8.0; no misuse of GL and nothing drawn from a non-finite value.
#include <gtest/gtest.h>

#include "gldouble.h"
#include "internal.h"
#include "viewstate.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace {

// Every vertex lies within this distance of the window: the largest symbol the drawing
// accepts has a radius of 10000 (larger ones are rejected whole), its centre on the diagram.
const int reach = 12000;

// Checks the frame just drawn and empties the log for the next one; false after a fault, so
// that a broken state reports once instead of once per call.
bool clean(const std::string &where)
{
	int open = 0;
	for (auto &c : gd::log) {
		if (c.fn == "glBegin")
			open++;
		else if (c.fn == "glEnd")
			open--;
		else if (c.fn == "glVertex2i" || c.fn == "glRasterPos2i") {
			double x = c.a[0], y = c.a[1];
			// INT_MIN is what a NaN or an infinity becomes when converted to int here.
			bool ok = std::fabs(x) <= 800 + reach && std::fabs(y) <= 600 + reach;
			// Text must be visible: GL drops a bitmap whose raster position is off the window.
			if (c.fn == "glRasterPos2i")
				ok = x >= 0 && x < 800 && y >= 0 && y < 600;
			if (!ok) {
				ADD_FAILURE() << where << ": " << c.fn << "(" << x << ", " << y << ")";
				return false;
			}
		} else if (c.fn == "glColor4f") {
			for (double v : c.a)
				if (!(v >= 0.0 && v <= 1.0)) {
					ADD_FAILURE() << where << ": glColor4f component " << v;
					return false;
				}
		}
	}
	bool ok = true;
	if (open) {
		ADD_FAILURE() << where << ": glBegin left open";
		ok = false;
	}
	if (!gd::errors.empty()) {
		ADD_FAILURE() << where << ": " << gd::errors.front();
		ok = false;
	}
	if (gd::log.empty() || gd::log.back().fn != "glFlush") {
		ADD_FAILURE() << where << ": the frame does not end with glFlush";
		ok = false;
	}
	gd::log.clear();
	gd::errors.clear();
	return ok;
}

// The states drawn so far, as (mass in hundredths, step, symbol), and whether a frame failed.
std::set<std::tuple<int, int, int>> seen;
bool broken;

// The frame of each state the keys reach, checked as it is drawn.
void checked()
{
	display();
	if (broken)
		return;
	seen.emplace((int)std::lround(mass * 100), istep, isw);
	char where[64];
	std::snprintf(where, sizeof where, "mass %.2f step %d symbol %d", mass, istep, isw);
	broken = !clean(where);
}

void storm(const std::string &keys)
{
	gd::reset();
	seen.clear();
	broken = false;
	ASSERT_TRUE(after(keys, checked));
	EXPECT_FALSE(broken);
}

// Down to 0.8, then for each mass Right to its last step with the filled disc and Left back
// with the open circle; Up to the next mass. 189 presses reach the last step of any track.
TEST(Storm, EveryMassStepAndSymbolDrawsCleanly)
{
	std::string keys = "Down*2";
	for (int i = 0; i < 93; i++)
		keys += " Right*189 0 Left*189 1 Up";
	storm(keys);
	// Tracks below 8 solar masses end at step 189, from 8 on at step 180.
	std::set<std::tuple<int, int, int>> all;
	for (int c = 80; c <= 1000; c += 10)
		for (int step = 0; step <= (c < 800 ? 189 : 180); step++)
			for (int sym : {0, 1})
				all.emplace(c, step, sym);
	EXPECT_EQ(all.size(), 2u * (72 * 190 + 21 * 181));
	EXPECT_TRUE(seen == all) << seen.size() << " states drawn of " << all.size();
}

// 7.9 at each step past 180, then Up: 8.0 with a step its track does not have, drawn with
// both symbols; Down gives back 7.9 at the same step, and Right goes on to the next.
TEST(Storm, StepsAboveTheLastOfEightDrawCleanly)
{
	std::string keys = "Up*69 Right*180";
	for (int s = 181; s <= 189; s++)
		keys += " Right Up 0 1 Down";
	storm(keys);
	for (int s = 181; s <= 189; s++) {
		EXPECT_TRUE(seen.count({790, s, 1})) << "7.9 at step " << s;
		for (int sym : {0, 1})
			EXPECT_TRUE(seen.count({800, s, sym})) << "8.0 at step " << s << " symbol " << sym;
	}
}

}
