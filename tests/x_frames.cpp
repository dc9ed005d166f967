// x_frames.cpp: whole program: a key session through real key presses; every window it shows
// equals the model frame of the same state.
#include <gtest/gtest.h>

#include "gldouble.h"
#include "vevo.h"
#include "xdisplay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// n presses of one key in one xdotool call.
void press(const char *k, int n)
{
	std::string keys;
	for (int i = 0; i < n; i++)
		keys += std::string(i ? " " : "") + k;
	xd::key(keys.c_str());
}

TEST(KeySession, EachStateReachedByKeysShowsItsFrame)
{
	std::string why;
	ASSERT_TRUE(xd::start({VEVO_BIN}, why)) << why;
	struct {
		const char *key;
		int n;
		double m;
		int step, style;
	} session[] = {
		{nullptr, 0, 1.0, 0, 1},
		{"Right", 40, 1.0, 40, 1},
		{"0", 1, 1.0, 40, 0},
		{"Up", 4, 1.4, 40, 0},
		{"Right", 30, 1.4, 70, 0},
		{"Up", 6, 2.0, 70, 0},
		{"Up", 1, 2.1, 70, 0},
		{"1", 1, 2.1, 70, 1},
		{"Right", 80, 2.1, 150, 1},
		{"Up", 29, 5.0, 150, 1},
		{"Right", 35, 5.0, 185, 1},
		{"Up", 29, 7.9, 185, 1},
		{"Up", 1, 8.0, 180, 1},   // istep stays 185 and is drawn as 180
		{"0", 1, 8.0, 180, 0},
		{"Left", 5, 8.0, 180, 0}, // 185 down to 180: nothing moves
		{"Left", 4, 8.0, 176, 0},
		{"Up", 25, 10.0, 176, 0},
		{"Down", 92, 0.8, 176, 0},
		{"Right", 13, 0.8, 189, 0},
		{"Up", 2, 1.0, 189, 0},
	};
	for (auto &s : session) {
		SCOPED_TRACE(testing::Message() << (s.key ? s.key : "start") << " x" << s.n << " -> mass " << s.m
						<< " step " << s.step << " style " << s.style);
		if (s.key)
			press(s.key, s.n);
		std::string diff;
		EXPECT_TRUE(xd::shows(xd::frame(s.m, s.step, s.style), 10, diff)) << diff;
		// VEVO_SHOTS=dir keeps each window as a PNG, for the documentation.
		if (const char *dir = getenv("VEVO_SHOTS")) {
			char name[64];
			snprintf(name, sizeof name, "/mass%.1f-step%d-style%d.png", s.m, s.step, s.style);
			xd::savepng(xd::grab(), dir + std::string(name));
		}
	}
	xd::key("Escape");
	int st = -1;
	EXPECT_TRUE(xd::exited(st, 10));
	EXPECT_EQ(st, 0);
}

}
