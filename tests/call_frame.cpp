// call_frame.cpp: call level: a whole frame from the viewer state, and what keys between frames do.
#include <gtest/gtest.h>

#include "expect.h"
#include "gldouble.h"
#include "startup.h"
#include "desktop.h"
#include "internal.h"

#include <GL/glut.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using band = std::vector<float>;

// The pixels of the caption row (rows 9..24) that text drawn at x covers.
band row(int x, const char *s)
{
	char sj[512];
	utf82sjis(s, sj);
	band b;
	for (int y = 9; y <= 24; y++)
		for (int c = x; c < x + 8 * (int)std::strlen(sj); c++)
			b.insert(b.end(), gd::fb[y][c], gd::fb[y][c] + 3);
	return b;
}

// What render_jstring draws for s at (x, 24) in white on black, over the same pixels.
band text(int x, const char *s)
{
	gd::reset();
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	render_jstring(x, 24, s);
	return row(x, s);
}

TEST(Frame, TrackIndexLimitsAndLifetimeForTypicalMasses)
{
	// T as the age caption shows it at step 40, where the age equals T.
	struct {
		double m;
		int nxm, imax;
		const char *age;
	} rows[] = {
		{0.8, 50, 189, "249.1"}, {1.0, 50, 189, "105.0"}, {1.5, 50, 189, "25.96"}, {2.0, 50, 189, "10.80"},
		{5.0, 50, 189, " 1.03"}, {7.9, 50, 189, " 0.36"}, {8.0, 36, 180, " 0.35"}, {10.0, 36, 180, " 0.21"},
	};
	for (auto &r : rows) {
		SCOPED_TRACE(r.m);
		windowframe(r.m, 40, 1);
		EXPECT_EQ(nxm, r.nxm);
		EXPECT_EQ(imax, r.imax);
		std::string cap = expect::agecap(r.age, false);
		auto got = row(160, cap.c_str());
		EXPECT_EQ(got, text(160, cap.c_str()));
		EXPECT_TRUE(gd::errors.empty());
	}
}

// settle() is the frame without its picture: a front end that needs the track's numbers calls it
// alone and must find what a frame would have left, with no GL call made.
TEST(Frame, SettleLeavesWhatAFrameLeavesAndDrawsNothing)
{
	struct {
		int key, presses;
		double mass;
		int nxm, imax;
	} rows[] = {
		{KEY_UP, 0, 1.0, 50, 189}, {KEY_UP, 4, 1.4, 50, 189}, {KEY_DOWN, 2, 0.8, 50, 189},
		{KEY_UP, 69, 7.9, 50, 189}, {KEY_UP, 70, 8.0, 36, 180}, {KEY_UP, 95, 10.0, 36, 180},
	};
	for (auto &r : rows) {
		SCOPED_TRACE(r.mass);
		// The keys alone, no frame: the mass is a sum of tenths, not yet rounded.
		fresh();
		for (int i = 0; i < r.presses; i++)
			arrowkey(r.key);
		gd::reset();
		settle();
		EXPECT_TRUE(gd::log.empty()) << gd::log.front().fn;
		EXPECT_EQ(mass, (int)(r.mass * 100 + 0.5) * 0.01);
		EXPECT_EQ(nxm, r.nxm);
		EXPECT_EQ(imax, r.imax);
		std::vector<double> spl;
		for (double *a : {xx, yy, xx1, yy1, hh})
			spl.insert(spl.end(), a, a + 60);
		display();
		std::vector<double> framed;
		for (double *a : {xx, yy, xx1, yy1, hh})
			framed.insert(framed.end(), a, a + 60);
		EXPECT_EQ(spl, framed);
	}
}

// The age as every front end shows it: five wide, one decimal for the long-lived stars.
TEST(Frame, AgeTextAsTheCaptionPrintsIt)
{
	struct {
		double m;
		int step;
		const char *text;
	} rows[] = {
		{1.0, 0, "  0.0"}, {1.0, 40, "105.0"}, {0.8, 40, "249.1"}, {1.5, 40, "25.96"},
		{5.0, 40, " 1.03"}, {8.0, 40, " 0.35"}, {10.0, 40, " 0.21"},
	};
	for (auto &r : rows) {
		reach(r.m, r.step);
		char got[16];
		agetext(r.step, got);
		EXPECT_STREQ(got, r.text) << r.m << " at step " << r.step;
	}
}

TEST(Frame, CallOrderClearDiagramCaptionsStar)
{
	gd::reset();
	reach(1.0, 0, 1);
	// The clear comes first; three flushes end the diagram, the captions and the star.
	ASSERT_FALSE(gd::log.empty());
	EXPECT_EQ(gd::log[0].fn, "glClear");
	EXPECT_EQ(gd::log[0].a[0], (double)GL_COLOR_BUFFER_BIT);
	EXPECT_EQ(gd::count("glFlush"), 3);
	EXPECT_EQ(gd::log.back().fn, "glFlush");
	EXPECT_EQ(gd::count("glClear"), 1);
	EXPECT_EQ(gd::count("glutPostRedisplay"), 0);
}

TEST(Frame, MassIsRoundedToHundredthsAndShownWithTwoDecimals)
{
	fresh();
	mass = 1.3;
	specialkey(GLUT_KEY_UP, 0, 0);
	gd::reset();
	istep = 0, isw = 1;
	display();
	EXPECT_EQ(mass, 140 * 0.01);
	EXPECT_EQ(mass, 1.4000000000000001);
	std::string cap = expect::masscap(" 1.40", false);
	auto got = row(48, cap.c_str());
	EXPECT_EQ(got, text(48, cap.c_str()));
}

// 7.9 at step 185, then Up: the 8.0 track ends at step 180, which the frame shows; Left walks
// back down silently until the star moves at 179.
TEST(Frame, StepAboveTheLastOfAMassiveTrack)
{
	ASSERT_TRUE(after("Up*69 Right*185 Up", redraw));
	EXPECT_EQ(mass, 800 * 0.01);
	EXPECT_EQ(imax, 180);
	EXPECT_EQ(istep, 185);
	auto at185 = gd::lit();
	auto cap = row(360, expect::sn.ja);
	EXPECT_EQ(cap, text(360, expect::sn.ja));

	windowframe(8.0, 180, 1);
	EXPECT_EQ(gd::lit(), at185);
	istep = 185;

	gd::reset();
	specialkey(GLUT_KEY_RIGHT, 0, 0);
	EXPECT_EQ(istep, 185);
	EXPECT_EQ(gd::redisplays, 0);

	for (int s = 184; s >= 180; s--) {
		specialkey(GLUT_KEY_LEFT, 0, 0);
		EXPECT_EQ(istep, s);
		gd::reset();
		display();
		EXPECT_EQ(gd::lit(), at185) << "step " << s;
	}
	specialkey(GLUT_KEY_LEFT, 0, 0);
	gd::reset();
	display();
	EXPECT_EQ(istep, 179);
	EXPECT_NE(gd::lit(), at185);
}

TEST(Frame, DownFromEightAtStepOneEightyShowsTheWhiteDwarf)
{
	ASSERT_TRUE(after("Up*70 Right*180 Down", redraw));
	EXPECT_EQ(mass, 790 * 0.01);
	EXPECT_EQ(istep, 180);
	EXPECT_EQ(imax, 189);
	EXPECT_EQ(nxm, 50);
	auto cap = row(360, expect::wd.ja);
	EXPECT_EQ(cap, text(360, expect::wd.ja));
}

TEST(Frame, FirstFrameFromTheStartState)
{
	istep = 99, isw = 0, imax = 0, nxm = 0, mass = 3.0;
	startup();
	istep = 0; // main leaves it to static initialisation
	gd::reset();
	display();
	EXPECT_EQ(nxm, 50);
	EXPECT_EQ(imax, 189);
	const std::string caps[3] = {expect::masscap(" 1.00", false), expect::agecap("  0.0", false), expect::ms.ja};
	const int at[3] = {48, 160, 360};
	band got[3];
	for (int i = 0; i < 3; i++)
		got[i] = row(at[i], caps[i].c_str());
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(got[i], text(at[i], caps[i].c_str())) << caps[i];
}

}
