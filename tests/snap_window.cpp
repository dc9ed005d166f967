// snap_window.cpp: vevo-snap's images equal the viewer's window under Xvfb, pixel for pixel,
// for states reached in the viewer with real key presses.
#include <gtest/gtest.h>

#include "snap_run.h"
#include "xdisplay.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

xd::image topleft(const xd::image &win)
{
	xd::image im;
	if (win.w < 800 || win.h < 600)
		return im;
	im.w = 800, im.h = 600;
	im.rgb.resize(800 * 600 * 3);
	for (int y = 0; y < 600; y++)
		std::copy(win.rgb.begin() + y * win.w * 3, win.rgb.begin() + (y * win.w + 800) * 3,
			  im.rgb.begin() + y * 800 * 3);
	return im;
}

// Mesa's software renderer turns a colour channel whose exact value lies half-way between two
// bytes (c x 255 for an odd number of tenths c: 0.1 gives 25.5, 0.3 gives 76.5, 0.7 178.5, 0.9
// 229.5) into either byte: a window shows the same frame with 25 on one run and 26 on the next.
// Only there may a channel differ, and only by one; everywhere else every byte is equal.
bool tie(int a, int b)
{
	int lo = a < b ? a : b;
	return std::abs(a - b) == 1 && (2 * lo + 1) % 51 == 0 && (2 * lo + 1) / 51 % 2 == 1;
}

// Pixels that differ beyond a tie; the first few, with their colours, in diff.
int differing(const xd::image &a, const xd::image &b, std::string &diff)
{
	if (a.w != b.w || a.h != b.h)
		return -1;
	int n = 0;
	std::ostringstream s;
	for (size_t i = 0; i < a.rgb.size(); i += 3) {
		bool same = true;
		for (int c = 0; c < 3; c++)
			same = same && (a.rgb[i + c] == b.rgb[i + c] || tie(a.rgb[i + c], b.rgb[i + c]));
		if (!same && n++ < 5)
			s << "(" << i / 3 % a.w << "," << i / 3 / a.w << "): window " << +a.rgb[i] << " " << +a.rgb[i + 1]
			  << " " << +a.rgb[i + 2] << ", vevo-snap " << +b.rgb[i] << " " << +b.rgb[i + 1] << " "
			  << +b.rgb[i + 2] << "; ";
	}
	diff = s.str();
	return n;
}

// "Right*38" stands for 38 presses of Right.
std::string expand(const char *keys)
{
	std::string all;
	std::istringstream in(keys);
	for (std::string k; in >> k;) {
		size_t star = k.find('*');
		int n = star == std::string::npos ? 1 : std::stoi(k.substr(star + 1));
		for (int i = 0; i < n; i++)
			all += " " + k.substr(0, star);
	}
	return all;
}

TEST(SnapWindow, EqualsTheViewersWindowForEachState)
{
	std::string why;
	ASSERT_TRUE(xd::start({VEVO_BIN}, why)) << why;
	snap::tmpdir dir;
	// The spread: each stage, both symbol styles, the track's first and last step, both ends
	// of the mass range, a white dwarf, the supernova, and masses that the viewer reaches by
	// adding 0.1 repeatedly while vevo-snap is given them once.
	struct {
		const char *keys;
		const char *mass;
		int step;
		const char *style;
	} states[] = {
		{"", "1.0", 0, "filled"},
		{"Right Right Right Right Right Right Right", "1.0", 7, "filled"},
		{"0", "1.0", 7, "open"},
		{"Up Up Up Up Right*38", "1.4", 45, "open"},
		{"Up*7 1 Right*105", "2.1", 150, "filled"},
		{"Up*29 Right*39", "5.0", 189, "filled"},
		{"Up*29 Left*9", "7.9", 180, "filled"},
		{"Up", "8.0", 180, "filled"},
		{"0 Left*5", "8.0", 175, "open"},
		{"Up*20", "10.0", 175, "open"},
		{"Down*92 Right*14", "0.8", 189, "open"},
	};
	for (auto &s : states) {
		SCOPED_TRACE(testing::Message() << "mass " << s.mass << " step " << s.step << " style " << s.style);
		std::string keys = expand(s.keys);
		if (!keys.empty())
			xd::key(keys.c_str());
		std::string png = dir / "frame.png";
		auto r = snap::run({"--mass", s.mass, "--step", std::to_string(s.step), "--style", s.style, "-o", png});
		ASSERT_EQ(r.status, 0) << r.err;
		xd::image want = snap::readpng(png);
		ASSERT_EQ(want.w, 800);
		// Wait until the window has drawn the keys' state, then it must match exactly.
		std::string diff;
		EXPECT_TRUE(xd::shows(want, 10, diff)) << diff;
		EXPECT_EQ(differing(topleft(xd::grab()), want, diff), 0) << diff;
	}
	xd::key("Escape");
	int st = -1;
	EXPECT_TRUE(xd::exited(st, 10));
}

}
