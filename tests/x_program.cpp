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

// A geometry may give any of its parts; those left out keep the window's defaults, 800x600 at
// (100,100). Negative offsets count from the right and bottom edges of the 1280x1024 screen.
TEST_F(Program, GeometryPartsLeftOutKeepTheDefaults)
{
	struct {
		const char *g;
		int x, y, w, h;
	} cases[] = {
		{"+10+10", 10, 10, 800, 600},         {"-0-0", 480, 424, 800, 600},   {"+7", 7, 100, 800, 600},
		{"1024x768", 100, 100, 1024, 768},    {"x768", 100, 100, 800, 768},   {"1024", 100, 100, 1024, 600},
		{"=640x480-10+20", 630, 20, 640, 480}, {"1x1+0+0", 0, 0, 1, 1},       {"16384x1+0+0", 0, 0, 16384, 1},
		{"1x16384+0+0", 0, 0, 1, 16384},
		// An offset after '+' may have a sign of its own: left of and above the screen's edge.
		{"800x600+-5+-5", -5, -5, 800, 600},  {"+-32768+-32768", -32768, -32768, 800, 600},
		// Leading zeros write the same number.
		{"000001x000001+0+0", 0, 0, 1, 1},    {"0000000000640x00480+007+0000000009", 7, 9, 640, 480},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.g);
		// A window that never appears fails its row alone: the rows after it still run.
		std::string why;
		bool up = xd::start({VEVO_BIN, "-geometry", c.g}, why);
		EXPECT_TRUE(up) << why;
		if (!up)
			continue;
		int x, y, w, h;
		xd::geometry(x, y, w, h);
		EXPECT_EQ(x, c.x);
		EXPECT_EQ(y, c.y);
		EXPECT_EQ(w, c.w);
		EXPECT_EQ(h, c.h);
		// Keys go to the window under the pointer, which a small or far window is not.
		xd::stop();
	}
}

// A geometry that is none, or whose window no screen could show, is refused before any window
// opens: one line that names it, status 2, and not the key help.
TEST_F(Program, MalformedOrAbsurdGeometryIsRefusedInOneLine)
{
	for (const char *g : {"abc", "x", "", "1024x", "-1x-1", "1024x768+0+0junk", "0x0", "800x0", "99999x99999",
			      "16385x600", "600x16385", "5x-5", "+40000+0", "+0-40000", "99999999999x600",
			      "+-32769+0", "+0+-32769", "--32768+0", "0000099999x600"}) {
		SCOPED_TRACE(std::string("'") + g + "'");
		int status = -1;
		std::string out, err, why;
		EXPECT_TRUE(xd::ends({VEVO_BIN, "-geometry", g}, 10, status, out, err, why)) << why;
		EXPECT_EQ(status, 2);
		EXPECT_EQ(out, "");
		EXPECT_EQ(err.rfind(std::string("vevo: -geometry '") + g + "'", 0), 0u) << err;
		EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
	}
	// No value at all: the program's own line and status, as for a wrong one.
	int status = -1;
	std::string out, err, why;
	EXPECT_TRUE(xd::ends({VEVO_BIN, "-geometry"}, 10, status, out, err, why)) << why;
	EXPECT_EQ(status, 2);
	EXPECT_EQ(out, "");
	EXPECT_EQ(err.rfind("vevo: -geometry needs a value", 0), 0u) << err;
	EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
	// The last -geometry counts, as GLUT takes it; the word after -display is its value.
	EXPECT_TRUE(xd::ends({VEVO_BIN, "-geometry", "800x600", "-geometry", "abc"}, 10, status, out, err, why)) << why;
	EXPECT_EQ(status, 2);
	launch({VEVO_BIN, "-geometry", "abc", "-geometry", "+5+6"});
	int x, y, w, h;
	xd::geometry(x, y, w, h);
	EXPECT_EQ(x, 5);
	EXPECT_EQ(y, 6);
	EXPECT_EQ(w, 800);
	EXPECT_EQ(h, 600);
	quit("q");
}

TEST_F(Program, UnknownCommandLineWordsAreIgnored)
{
	launch({VEVO_BIN, "--frobnicate", "extra", "words"});
	expect(xd::frame(1.0, 0, 1));
	quit("Escape");
	EXPECT_EQ(xd::output(), help);
}

}
