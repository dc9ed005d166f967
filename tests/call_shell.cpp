// call_shell.cpp: call level: start-up order, the projection, and every key.
#include <gtest/gtest.h>

#include "expect.h"
#include "gldouble.h"
#include "startup.h"
#include "desktop.h"
#include "internal.h"

#include <GL/glut.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>


namespace {

// The expected text is held as a C string, so the tests can compare it with the captured output
// and take its length with strlen.
const char *const help = expect::help;

TEST(Startup, CallsInOrderWithTheirArguments)
{
	std::string out = startup({"vevo"});
	struct want {
		const char *fn;
		std::vector<double> a;
	};
	// The want rows pair a call with its logged arguments. Window position and size come before
	// glutInit, whose single logged argument is the word count, 1 here. An empty list requires
	// that the log holds no numeric arguments, so the window title is compared separately through
	// the log's string.
	const std::vector<want> order = {
		{"glutInitWindowPosition", {100, 100}},
		{"glutInitWindowSize", {800, 600}},
		{"glutInit", {1}},
		{"glutInitDisplayMode", {0}},
		{"glutCreateWindow", {}},
		{"glClearColor", {0, 0, 0, 1}},
		{"glOrtho", {0, 800, 600, 0, -1, 1}},
		{"glutDisplayFunc", {}},
		{"glutReshapeFunc", {}},
		{"glutKeyboardFunc", {}},
		{"glutSpecialFunc", {}},
		{"glutMainLoop", {}},
	};
	// The sizes must match before the loop, which uses one index for both lists.
	ASSERT_EQ(gd::log.size(), order.size());
	for (size_t i = 0; i < order.size(); i++) {
		EXPECT_EQ(gd::log[i].fn, order[i].fn) << "call " << i;
		EXPECT_EQ(gd::log[i].a, order[i].a) << order[i].fn;
	}
	EXPECT_EQ(gd::log[4].s, "HR diagram");
	EXPECT_EQ(gd::display, &display);
	EXPECT_EQ(gd::reshape, &resize);
	EXPECT_EQ(gd::keyboard, &keyboard);
	EXPECT_EQ(gd::special, &specialkey);
	EXPECT_TRUE(gd::errors.empty());
}

TEST(Startup, HelpLinesPrintedOnceAfterTheWindowAndBeforeInit)
{
	std::string out = startup({"vevo"});
	EXPECT_EQ(out, help);
	// Output is measured relative to the count recorded at the first call, so anything counted
	// earlier drops out of the comparison.
	long base = gd::log[0].out;
	for (auto &c : gd::log) {
		// rfind with position 0 is a prefix test. It holds for the window set-up calls, while
		// glClearColor and glOrtho fail it and the five named callbacks and loop are excluded by
		// hand. The first group must see 0 new characters and the rest the whole help text.
		bool before = c.fn.rfind("glut", 0) == 0 && c.fn != "glutDisplayFunc" && c.fn != "glutReshapeFunc" &&
			      c.fn != "glutKeyboardFunc" && c.fn != "glutSpecialFunc" && c.fn != "glutMainLoop";
		EXPECT_EQ(c.out - base, before ? 0 : (long)std::strlen(help)) << c.fn;
	}
}

TEST(Startup, StateStartValues)
{
	// These differ from the start values checked below, so the test fails if start-up merely
	// leaves them alone.
	mass = 0, isw = 0, nstar = 0, lang = 1;
	startup({"vevo", "unknown", "words"});
	EXPECT_EQ(gd::log[2].a[0], 3); // glutInit gets every word
	EXPECT_EQ(xscale, -340.0);
	EXPECT_EQ(yscale, 85.0);
	EXPECT_EQ(ixc, 1900);
	EXPECT_EQ(iyc, 480);
	EXPECT_EQ(nstar, 8);
	EXPECT_EQ(xtmi, 3.3);
	EXPECT_EQ(xtma, 5.4);
	EXPECT_EQ(ytmi, -1.0);
	EXPECT_EQ(ytma, 5.0);
	EXPECT_EQ(mass, 1.0);
	EXPECT_EQ(isw, 1);
	EXPECT_EQ(lang, 0); // the captions in Japanese
}

TEST(StartupDeathTest, ExitsWithZeroShouldTheLoopReturn)
{
	// A writable array is needed because argv holds plain char pointers; the list ends with a null
	// pointer as for a real main.
	char name[] = "vevo";
	char *argv[] = {name, nullptr};
	// The statement runs in a child process, so neither the exit nor the cleared jump reaches the
	// other tests.
	EXPECT_EXIT(
		{
			gd::reset();
			gd::jump = nullptr;
			vevo_main(1, argv);
		},
		testing::ExitedWithCode(0), "");
}

TEST(Resize, HalfPixelProjectionAnchoredTopLeft)
{
	// Naming std::pair once fixes the element type for the plain brace lists after it.
	for (auto [w, h] : {std::pair{800, 600}, {1000, 700}, {300, 200}}) {
		gd::reset();
		resize(w, h);
		ASSERT_EQ(gd::log.size(), 3u);
		EXPECT_EQ(gd::log[0].fn, "glViewport");
		EXPECT_EQ(gd::log[0].a, (std::vector<double>{0, 0, (double)w, (double)h}));
		EXPECT_EQ(gd::log[1].fn, "glLoadIdentity");
		EXPECT_EQ(gd::log[2].fn, "glOrtho");
		// For 800x600 the bounds are -0.5 to 799.5 and 599.5 to -0.5, which puts whole coordinates
		// on pixel centres. Bottom is larger than top, so y grows downwards.
		EXPECT_EQ(gd::log[2].a, (std::vector<double>{-0.5, w - 0.5, h - 0.5, -0.5, -1.0, 1.0}));
	}
}

// Fields ending in 0 are set before the key and those ending in 1 are expected after it. There is
// no imax1 because a key must leave imax as it was.
struct keycase {
	const char *what;
	bool special;
	int key;
	double mass0;
	int istep0, imax0, isw0;
	double mass1;
	int istep1, isw1;
	bool redisplay;
};

// Expected masses are written as sums such as 9.9 + 0.1, not as rounded literals, because the
// comparison is exact. The rows at 9.99 and 0.81 show that a press is refused when a full step
// would pass the limit.
const keycase keys[] = {
	{"0 sets the open circle", false, '0', 1.0, 0, 189, 1, 1.0, 0, 0, true},
	{"0 again still redraws", false, '0', 1.0, 0, 189, 0, 1.0, 0, 0, true},
	{"1 sets the filled disc", false, '1', 1.0, 0, 189, 0, 1.0, 0, 1, true},
	{"1 again still redraws", false, '1', 1.0, 0, 189, 1, 1.0, 0, 1, true},
	{"a letter does nothing", false, 'a', 1.0, 5, 189, 1, 1.0, 5, 1, false},
	{"space does nothing", false, ' ', 1.0, 5, 189, 1, 1.0, 5, 1, false},
	{"byte 255 does nothing", false, 255, 1.0, 5, 189, 1, 1.0, 5, 1, false},
	{"Left steps back", true, GLUT_KEY_LEFT, 1.0, 5, 189, 1, 1.0, 4, 1, true},
	{"Left at 0 stops", true, GLUT_KEY_LEFT, 1.0, 0, 189, 1, 1.0, 0, 1, false},
	{"Right steps on", true, GLUT_KEY_RIGHT, 1.0, 5, 189, 1, 1.0, 6, 1, true},
	{"Right at imax stops", true, GLUT_KEY_RIGHT, 1.0, 189, 189, 1, 1.0, 189, 1, false},
	{"Right before the first frame", true, GLUT_KEY_RIGHT, 1.0, 0, 0, 1, 1.0, 0, 1, false},
	{"Right above imax does nothing", true, GLUT_KEY_RIGHT, 8.0, 185, 180, 1, 8.0, 185, 1, false},
	{"Left above imax steps back", true, GLUT_KEY_LEFT, 8.0, 185, 180, 1, 8.0, 184, 1, true},
	{"Up adds 0.1", true, GLUT_KEY_UP, 1.0, 7, 189, 1, 1.0 + 0.1, 7, 1, true},
	{"Up at 9.9", true, GLUT_KEY_UP, 9.9, 7, 180, 1, 9.9 + 0.1, 7, 1, true},
	{"Up at 10.0 stops", true, GLUT_KEY_UP, 10.0, 7, 180, 1, 10.0, 7, 1, false},
	{"Up at 9.99 stops", true, GLUT_KEY_UP, 9.99, 7, 180, 1, 9.99, 7, 1, false},
	{"Down subtracts 0.1", true, GLUT_KEY_DOWN, 1.0, 7, 189, 1, 1.0 - 0.1, 7, 1, true},
	{"Down at 0.9", true, GLUT_KEY_DOWN, 0.9, 7, 189, 1, 0.9 - 0.1, 7, 1, true},
	{"Down at 0.8 stops", true, GLUT_KEY_DOWN, 0.8, 7, 189, 1, 0.8, 7, 1, false},
	{"Down at 0.81 stops", true, GLUT_KEY_DOWN, 0.81, 7, 189, 1, 0.81, 7, 1, false},
	{"Page Up does nothing", true, GLUT_KEY_PAGE_UP, 1.0, 7, 189, 1, 1.0, 7, 1, false},
	{"F1 does nothing", true, GLUT_KEY_F1, 1.0, 7, 189, 1, 1.0, 7, 1, false},
};

TEST(Keys, EveryRowChangesStateAndRedrawsAsStated)
{
	for (auto &k : keys) {
		SCOPED_TRACE(k.what);
		gd::reset();
		// All four are globals that keep their values between rows, so each row sets them all.
		mass = k.mass0, istep = k.istep0, imax = k.imax0, isw = k.isw0;
		if (k.special)
			specialkey(k.key, 3, 4);
		else
			keyboard((unsigned char)k.key, 3, 4);
		EXPECT_EQ(mass, k.mass1); // exact: the step is unrounded
		EXPECT_EQ(istep, k.istep1);
		EXPECT_EQ(isw, k.isw1);
		EXPECT_EQ(imax, k.imax0);
		// The request itself is the one log entry allowed, hence one redisplay goes with a log
		// size of 1.
		EXPECT_EQ(gd::redisplays, k.redisplay ? 1 : 0);
		EXPECT_EQ(gd::log.size(), k.redisplay ? 1u : 0u); // keys draw nothing themselves
	}
}

TEST(KeysDeathTest, QuitKeysExitWithZero)
{
	// The element type is spelled out because 27 is an int and the letters are chars, which would
	// not deduce to one type.
	for (int key : std::initializer_list<int>{27, 'q', 'Q'})
		EXPECT_EXIT(keyboard((unsigned char)key, 0, 0), testing::ExitedWithCode(0), "") << key;
}

// Up from the start mass with a frame after each press, to the top, then Down to the bottom:
// the frame's rounding makes every mass seen an exact multiple of 0.01, and they are the 93
// tenths from 0.8 to 10.0 that the other tests take as the reachable masses.
TEST(Keys, UpAndDownReachExactlyTheNinetyThreeMasses)
{
	fresh();
	display();
	std::vector<double> seen = {mass};
	// A direction ends at the first press that asks for no redraw. From 1.0 that is 90 accepted
	// presses up to 10.0, then 92 down to 0.8.
	for (int dir : {GLUT_KEY_UP, GLUT_KEY_DOWN})
		for (;;) {
			// Clearing the count first makes it speak for this press alone.
			gd::reset();
			specialkey(dir, 0, 0);
			if (!gd::redisplays)
				break;
			display();
			seen.push_back(mass);
		}
	EXPECT_EQ(seen.front(), 1.0);
	EXPECT_EQ(seen.back(), 80 * 0.01);
	EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 10.0);
	std::vector<double> masses(seen);
	std::sort(masses.begin(), masses.end());
	// unique drops only neighbouring equal values, hence the sort. It compares exactly, so a mass
	// reached with different bits on the way up and down would be counted twice and break the 93.
	masses.erase(std::unique(masses.begin(), masses.end()), masses.end());
	ASSERT_EQ(masses.size(), 93u);
	for (int i = 0; i < 93; i++)
		EXPECT_NEAR(masses[i], 0.8 + 0.1 * i, 1e-9) << i;
	EXPECT_EQ(masses, reachable()); // exactly, bit for bit
}

TEST(Keys, TwoUpPressesBeforeAFrameAddPointTwo)
{
	gd::reset();
	mass = 1.3;
	specialkey(GLUT_KEY_UP, 0, 0);
	specialkey(GLUT_KEY_UP, 0, 0);
	// Added left to right like the two presses; no frame has rounded the mass yet.
	EXPECT_EQ(mass, 1.3 + 0.1 + 0.1);
	EXPECT_EQ(gd::redisplays, 2);
	display();
	EXPECT_EQ(mass, 150 * 0.01);

	// Near the top the bound is tested on the unrounded value each time.
	mass = 9.9;
	specialkey(GLUT_KEY_UP, 0, 0);
	specialkey(GLUT_KEY_UP, 0, 0);
	// The first press reaches the top and the second is refused, so only one step is added.
	EXPECT_EQ(mass, 9.9 + 0.1);
}

}
