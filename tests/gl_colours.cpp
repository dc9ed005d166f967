// gl_colours.cpp: real GL level: the high-contrast colour map on frames as Mesa draws them, and the
// contrast it reaches.
#include "realgl.h"

#include "contrast.h"
#include "viewstate.h"

#include <set>
#include <tuple>
#include <vector>

namespace {

const contrast::rgb black = {0, 0, 0}, white = {255, 255, 255};

contrast::rgb at(const std::vector<unsigned char> &px, int p) { return {px[4 * p], px[4 * p + 1], px[4 * p + 2]}; }

bool isfrom(contrast::rgb c)
{
	for (const auto &e : contrast::map)
		if (e.from == c)
			return true;
	return false;
}

bool isto(contrast::rgb c)
{
	for (const auto &e : contrast::map)
		if (e.to == c)
			return true;
	return false;
}

// Every line colour of the map reaches AA contrast (4.5:1) against the black background, the
// diagram's own blue did not, and the track stays apart from the lines it crosses.
TEST(Contrast, MappedColoursReachAAAgainstBlack)
{
	for (const auto &e : contrast::map) {
		SCOPED_TRACE(e.what);
		EXPECT_GE(contrast::ratio(e.to, black), 4.5);
		EXPECT_GT(contrast::ratio(e.to, black), contrast::ratio(e.from, black));
		EXPECT_FALSE(e.to == white) << "the captions' white stays theirs";
	}
	EXPECT_LT(contrast::ratio({26, 51, 204}, black), 4.5);
	EXPECT_GE(contrast::ratio({120, 150, 255}, {0, 224, 255}), 1.5);
	// The core's table: each colour it draws with, as GL writes it here, goes where the tests'
	// table says.
	for (const colourmap &c : contrastmap) {
		contrast::rgb gl = {(int)std::nearbyint(c.gl[0] * 255.0f), (int)std::nearbyint(c.gl[1] * 255.0f),
				    (int)std::nearbyint(c.gl[2] * 255.0f)};
		EXPECT_TRUE(isfrom(gl)) << gl.r << " " << gl.g << " " << gl.b;
		EXPECT_TRUE(contrast::mapped(gl) == (contrast::rgb{c.to[0], c.to[1], c.to[2]}));
	}
}

// The star's eight temperature colours and the captions' white, as Mesa writes them, are none
// of the map's colours, so the map leaves them alone.
TEST_F(RealGl, StarColoursAndWhiteAreNotMapped)
{
	const double temps[] = {3.5, 3.65, 3.75, 3.8, 3.9, 4.1, 4.3, 4.6}; // one log Teff per colour band
	glPointSize(1.0f);
	glBegin(GL_POINTS);
	for (int k = 0; k < 8; k++) {
		spect(temps[k]);
		glVertex2i(10 + k, 10);
	}
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	glVertex2i(18, 10);
	glEnd();
	glFlush();
	auto px = egl::read();
	std::set<std::tuple<int, int, int>> seen;
	for (int k = 0; k <= 8; k++) {
		contrast::rgb c = at(px, 10 * 800 + 10 + k);
		SCOPED_TRACE(testing::Message() << "colour " << k << ": " << c.r << " " << c.g << " " << c.b);
		seen.insert({c.r, c.g, c.b});
		EXPECT_FALSE(isfrom(c));
		EXPECT_FALSE(isto(c));
	}
	EXPECT_EQ(seen.size(), 9u) << "nine different colours";
	auto mapped = px;
	hicontrast(mapped.data(), 800 * 600);
	EXPECT_TRUE(mapped == px);
}

// Whole frames drawn by Mesa, mapped by the core, equal the same frames with the tests' map
// applied pixel by pixel; the alpha stays as it was.
TEST_F(RealGl, ContrastFrameIsTheFrameThroughTheMap)
{
	struct {
		double m;
		int step, style;
	} states[] = {{1.0, 0, 1}, {1.0, 100, 0}, {2.1, 150, 1}, {5.0, 60, 1}, {0.8, 189, 1}, {8.0, 180, 0}, {10.0, 20, 1}};
	for (auto s : states) {
		SCOPED_TRACE(testing::Message() << "mass " << s.m << " step " << s.step << " style " << s.style);
		gd::reset();
		init();
		resize(800, 600);
		reach(s.m, s.step, s.style);
		glFlush();
		auto px = egl::read();
		auto mapped = px;
		hicontrast(mapped.data(), 800 * 600);
		int bad = 0, lines = 0, track = 0;
		for (int p = 0; p < 800 * 600; p++) {
			contrast::rgb was = at(px, p), want = contrast::mapped(was);
			lines += want == (contrast::rgb{120, 150, 255});
			track += want == (contrast::rgb{0, 224, 255});
			if ((!(at(mapped, p) == want) || mapped[4 * p + 3] != px[4 * p + 3]) && bad++ < 5)
				ADD_FAILURE() << "pixel " << p % 800 << "," << p / 800 << ": " << was.r << " " << was.g << " "
					      << was.b << " became " << +mapped[4 * p] << " " << +mapped[4 * p + 1] << " "
					      << +mapped[4 * p + 2];
		}
		EXPECT_EQ(bad, 0);
		EXPECT_GT(lines, 1000);
		EXPECT_GT(track, 100);
	}
}

}
