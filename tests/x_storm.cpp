// x_storm.cpp: whole program: thousands of random keys and dozens of random window sizes
// sent to the built viewer; it must stay alive and, brought back to a known state by keys,
// show that state's frame.
#include <gtest/gtest.h>

#include "gldouble.h"
#include "vevo.h"
#include "xdisplay.h"

#include <random>
#include <string>
#include <vector>

namespace {

// Every key but the three that quit: arrows and the symbol keys often, other letters, digits,
// function and editing keys now and then.
const std::vector<std::string> pool = {
	"Up", "Down", "Left", "Right", "Up", "Down", "Left", "Right", "Up", "Down", "Left", "Right",
	"0", "1", "0", "1", "2", "9", "a", "b", "e", "p", "r", "w", "x", "z", "A", "Z", "space",
	"Return", "Tab", "BackSpace", "Delete", "Home", "End", "Prior", "Next", "Insert",
	"F1", "F2", "F5", "F10", "F12", "minus", "plus", "slash", "KP_Up", "KP_Left"};

std::string keys(std::mt19937 &rng, int n)
{
	std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
	std::string s;
	for (int i = 0; i < n; i++)
		s += (i ? " " : "") + pool[pick(rng)];
	return s;
}

std::string repeat(const char *k, int n)
{
	std::string s;
	for (int i = 0; i < n; i++)
		s += std::string(i ? " " : "") + k;
	return s;
}

TEST(Storm, RandomKeysAndWindowSizesLeaveTheViewerWorking)
{
	std::string why;
	ASSERT_TRUE(xd::start({VEVO_BIN}, why)) << why;
	std::mt19937 rng(20261217);
	std::uniform_int_distribution<int> anyw(1, 3000), anyh(1, 2000);
	// Keys reach the window under the pointer (there is no window manager to give focus), so
	// they are sent while the window covers it; each round first visits a size of any kind.
	std::uniform_int_distribution<int> keyw(1000, 3000), keyh(800, 2000);
	const int rounds = 40, perround = 80;
	for (int r = 0; r < rounds; r++) {
		int w = r == 0 ? 1 : r == 1 ? 3000 : anyw(rng);
		int h = r == 0 ? 1 : r == 1 ? 2000 : anyh(rng);
		xd::resize(w, h);
		// Looking costs a second, so only now and then; the window is asked about only while
		// the viewer runs.
		if (r < 2 || r % 8 == 0) {
			int st = -1;
			ASSERT_FALSE(xd::exited(st, 1)) << "the viewer ended with status " << st << " by round " << r;
			int x, y, gw, gh;
			xd::geometry(x, y, gw, gh);
			EXPECT_EQ(gw, w);
			EXPECT_EQ(gh, h);
		}
		xd::resize(keyw(rng), keyh(rng));
		xd::key(keys(rng, perround).c_str());
	}
	int st = -1;
	ASSERT_FALSE(xd::exited(st, 1)) << "the viewer ended with status " << st;

	// Whatever state the storm left: 92 Down reach 0.8 from any mass, 189 Left step 0 from
	// any step; then a few known keys.
	xd::resize(800, 600);
	xd::key(repeat("Down", 92).c_str());
	xd::key(repeat("Left", 189).c_str());
	xd::key("0 Up Up Right Right Right Right Right");
	std::string diff;
	EXPECT_TRUE(xd::shows(xd::frame(1.0, 5, 0), 10, diff)) << diff;
	xd::key("Escape");
	EXPECT_TRUE(xd::exited(st, 10));
	EXPECT_EQ(st, 0);
}

}
