// call_storm.cpp: call level: every state the keys can reach, drawn through the recording
// double: every mass, every step, both symbols, and the steps a track of 7.9 leaves above
// the last step of 8.0; no misuse of GL and nothing drawn from a non-finite value.
#include <gtest/gtest.h>

#include "gldouble.h"
#include "startup.h"
#include "vevo.h"

#include <GL/glut.h>

#include <cmath>
#include <string>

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

std::string at(const char *what)
{
	char b[96];
	std::snprintf(b, sizeof b, "%s: mass %.2f step %d symbol %d", what, mass, istep, isw);
	return b;
}

void special(int key)
{
	specialkey(key, 0, 0);
}

// From the start state, Down to 0.8, then for each mass Right up to its last step with the
// filled disc and Left back down with the open circle, a frame after every key; Up to the
// next mass.
TEST(Storm, EveryMassStepAndSymbolDrawsCleanly)
{
	startup();
	gd::reset();
	istep = 0; // main leaves it to static initialisation
	display();
	while (mass > 0.85) {
		special(GLUT_KEY_DOWN);
		display();
	}
	ASSERT_TRUE(clean("start"));
	int masses = 0, frames = 0;
	for (;;) {
		masses++;
		bool ok = true;
		for (int step = 0; ok && step <= imax; step++) {
			if (step)
				special(GLUT_KEY_RIGHT);
			display();
			frames++;
			ok = clean(at("right"));
		}
		keyboard('0', 0, 0);
		for (int step = imax; ok && step >= 0; step--) {
			if (step < imax)
				special(GLUT_KEY_LEFT);
			display();
			frames++;
			ok = clean(at("left"));
		}
		keyboard('1', 0, 0);
		ASSERT_TRUE(ok);
		ASSERT_EQ(istep, 0);
		gd::redisplays = 0;
		special(GLUT_KEY_UP);
		if (!gd::redisplays)
			break;
		display();
		ASSERT_TRUE(clean(at("up")));
	}
	EXPECT_EQ(masses, 93);
	EXPECT_EQ(mass, 10.0);
	// 72 masses below 8 with steps 0..189, 21 from 8 on with steps 0..180, each twice.
	EXPECT_EQ(frames, 2 * (72 * 190 + 21 * 181));
}

// 7.9 at each step past 180, then Up: 8.0 with a step its track does not have. Each is
// drawn with both symbols, and Down gives back the same 7.9 state.
TEST(Storm, StepsAboveTheLastOfEightDrawCleanly)
{
	startup();
	gd::reset();
	istep = 0;
	display();
	for (int i = 0; i < 69; i++) {
		special(GLUT_KEY_UP);
		display();
	}
	ASSERT_EQ(mass, 790 * 0.01);
	for (int i = 0; i < 180; i++)
		special(GLUT_KEY_RIGHT);
	for (int s = 181; s <= 189; s++) {
		special(GLUT_KEY_RIGHT);
		display();
		ASSERT_TRUE(clean(at("7.9")));
		special(GLUT_KEY_UP);
		for (char sym : {'0', '1'}) {
			keyboard(sym, 0, 0);
			display();
			EXPECT_EQ(istep, s);
			EXPECT_EQ(imax, 180);
			ASSERT_TRUE(clean(at("Up to 8.0")));
		}
		special(GLUT_KEY_DOWN);
		display();
		EXPECT_EQ(mass, 790 * 0.01);
		EXPECT_EQ(imax, 189);
		ASSERT_TRUE(clean(at("Down to 7.9")));
	}
}

}
