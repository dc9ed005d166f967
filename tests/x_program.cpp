// x_program.cpp: whole program: the built viewer in a virtual X server, keys from xdotool.
#include <gtest/gtest.h>

#include "expect.h"
#include "gldouble.h"
#include "vevo.h"
#include "xdisplay.h"

namespace {

const char *const help = expect::help;

class Program : public ::testing::Test {
protected:
	void launch(std::vector<std::string> args = {VEVO_BIN})
	{
		std::string why;
		ASSERT_TRUE(xd::start(args, why)) << why;
	}
	void expect(const xd::image &want)
	{
		std::string diff;
		EXPECT_TRUE(xd::shows(want, 10, diff)) << diff;
	}
	// The key ends the viewer, with status 0.
	void quit(const char *k)
	{
		xd::key(k);
		int st = -1;
		ASSERT_TRUE(xd::exited(st, 10));
		EXPECT_EQ(st, 0);
	}
	void TearDown() override { xd::stop(); }
};

TEST_F(Program, OpensTitledWindowPrintsHelpAndDrawsTheFirstFrame)
{
	launch();
	EXPECT_EQ(xd::title(), "HR diagram");
	int x, y, w, h;
	xd::geometry(x, y, w, h);
	EXPECT_EQ(x, 100);
	EXPECT_EQ(y, 100);
	EXPECT_EQ(w, 800);
	EXPECT_EQ(h, 600);
	expect(xd::frame(1.0, 0, 1));
	quit("q");
	EXPECT_EQ(xd::output(), help);
}

TEST_F(Program, QuitKeysEndTheRunWithStatusZero)
{
	for (const char *k : {"Escape", "q", "Q"}) {
		SCOPED_TRACE(k);
		launch();
		quit(k);
	}
}

TEST_F(Program, LargerWindowKeepsTheDrawingTopLeftAndUnscaled)
{
	launch();
	expect(xd::frame(1.0, 0, 1));
	xd::resize(1000, 700);
	xd::image want = xd::frame(1.0, 0, 1);
	xd::image big;
	big.w = 1000, big.h = 700;
	big.rgb.assign(1000 * 700 * 3, 0);
	for (int y = 0; y < 600; y++)
		std::copy(want.rgb.begin() + y * 2400, want.rgb.begin() + (y + 1) * 2400, big.rgb.begin() + y * 3000);
	std::string diff;
	EXPECT_TRUE(xd::shows(big, 10, diff)) << diff;
	int x, y, w, h;
	xd::geometry(x, y, w, h);
	EXPECT_EQ(w, 1000);
	EXPECT_EQ(h, 700);
}

// GLUT's own command-line options reach glutInit, which the manual page and README promise:
// -geometry sets the window's size and place, and the drawing stays top-left and unscaled.
TEST_F(Program, GlutGeometryOptionSetsTheWindowsSizeAndPlace)
{
	launch({VEVO_BIN, "-geometry", "900x650+20+30"});
	int x, y, w, h;
	xd::geometry(x, y, w, h);
	EXPECT_EQ(x, 20);
	EXPECT_EQ(y, 30);
	EXPECT_EQ(w, 900);
	EXPECT_EQ(h, 650);
	xd::image want = xd::frame(1.0, 0, 1);
	xd::image big;
	big.w = 900, big.h = 650;
	big.rgb.assign(900 * 650 * 3, 0);
	for (int y = 0; y < 600; y++)
		std::copy(want.rgb.begin() + y * 2400, want.rgb.begin() + (y + 1) * 2400, big.rgb.begin() + y * 2700);
	expect(big);
	quit("Escape");
	EXPECT_EQ(xd::output(), help);
}

TEST_F(Program, UnknownCommandLineWordsAreIgnored)
{
	launch({VEVO_BIN, "--frobnicate", "extra", "words"});
	expect(xd::frame(1.0, 0, 1));
	quit("Escape");
	EXPECT_EQ(xd::output(), help);
}

}
