// call_diagram.cpp: call level: track curve, star symbol, colours, frame, ticks, labels and reference lines.
#include <gtest/gtest.h>

#include "gldouble.h"
#include "viewstate.h"
#include "internal.h"

#include <GL/gl.h>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A GL call as compared here: its name, its arguments and the colour current at the call.
using trace_t = std::vector<std::tuple<std::string, std::vector<double>, std::vector<float>>>;

// Resets the recorder, runs draw, and copies out what was logged. The recorder keeps that last
// run, so gd::count or rasterpos_drawn after a trace describe the most recent one. Tests that
// compare two traces therefore take the one they go on to count last.
trace_t trace(const std::function<void()> &draw)
{
	gd::reset();
	draw();
	EXPECT_TRUE(gd::errors.empty()) << gd::errors.front();
	trace_t t;
	for (auto &c : gd::log)
		t.emplace_back(c.fn, c.a, std::vector<float>(c.rgba, c.rgba + 4));
	return t;
}

// Expected pixel for a diagram coordinate, worked out apart from chg2. Adding 0.5 before the cast
// rounds to nearest, which holds only for positive results. For x = 3.756: 1900 - 1277.04 + 0.5 =
// 623.46, so column 623. Columns grow as x falls.
int pxx(double x) { return (int)(x * -340.0 + 1900 + 0.5); }
int pxy(double y) { return (int)(480 - y * 85.0 + 0.5); }

// ---- track curve ----

TEST(DiagramTrack, DrawsTenLinesASegmentAndACircleOnItsFirstPoint)
{
	for (auto [m, n] : {std::pair{1.0, 50}, {8.0, 36}, {10.0, 36}, {0.8, 50}, {2.3, 50}}) {
		reach(m);
		ASSERT_EQ(nxm, n);
		// Each segment stores 11 samples, both ends included, so sample s of segment j (from 0)
		// sits at 11 * j + s.
		std::vector<std::pair<int, int>> p; // every sample's pixel
		for (int j = 1; j <= nxm; j++)
			for (int s = 0; s <= 10; s++) {
				double x, y;
				trackpt(j - 1, s * 0.1, &x, &y);
				p.emplace_back(pxx(x), pxy(y));
			}
		auto want = trace([&] {
			gcircle(p[0].first, p[0].second, 2, 2);
			for (int j = 0; j < nxm; j++)
				for (int s = 1; s <= 10; s++) {
					// The previous sample of the same segment. With s starting at 1 no line joins
					// the last sample of one segment to the first of the next.
					auto a = p[11 * j + s - 1];
					gline(a.first, a.second, p[11 * j + s].first, p[11 * j + s].second);
				}
		});
		auto got = trace(drawtrack);
		EXPECT_EQ(got, want) << "mass " << m;
		// One glPointSize for each line and one for the circle: 501 for 50 segments. The counts
		// read the log of got, so want has to be traced before it.
		EXPECT_EQ(gd::count("glPointSize"), 10 * n + 1) << "mass " << m;
		EXPECT_EQ(gd::count("glFlush"), 0);
	}
}

TEST(DiagramTrack, SunStartsItsTrackAtPixel623_489)
{
	reach(1.0);
	gd::reset();
	drawtrack();
	std::set<std::pair<int, int>> ring;
	// Sixteen vertices fall on only 12 different pixels, as the points on the two axes repeat. The
	// set drops the repeats, so the order of plotting doesn't matter here.
	for (int i = 0; i < 16; i++) // the first two groups of eight are the circle
		ring.insert(gd::vertices()[i]);
	std::set<std::pair<int, int>> want;
	for (auto [u, v] : {std::pair{2, 0}, {0, 2}, {2, 1}, {1, 2}})
		for (int su : {-1, 1})
			for (int sv : {-1, 1})
				want.emplace(623 + su * u, 489 + sv * v);
	EXPECT_EQ(ring, want);
}

TEST(DiagramTrack, TrackOfNoSegmentDrawsNothingAndOneSegmentDrawsTen)
{
	reach(1.0);
	nxm = 0;
	EXPECT_TRUE(trace(drawtrack).empty());
	nxm = -3;
	EXPECT_TRUE(trace(drawtrack).empty());
	// One segment gives ten lines plus the starting circle, hence 11. With no segment even the
	// circle must be left out. nxm stays at 1 afterwards, so a later test that needs a track has
	// to set up its own.
	nxm = 1;
	trace(drawtrack);
	EXPECT_EQ(gd::count("glPointSize"), 11);
}

// ---- radius, colour, star ----

TEST(DiagramStar, RadiusFollowsStefanBoltzmannWithTheModelsPowerOfTen)
{
	double r;
	radius(3.76, 0.0, &r);
	EXPECT_EQ(r, 1.0);
	radius(3.76, 2.0, &r);
	// Not exactly 10, because the power of ten is taken as exp(2.302585 * y / 2) with a shortened
	// ln 10. A more exact constant would fail this check.
	EXPECT_NEAR(r, 9.99999907, 1e-8);
	EXPECT_LT(r, 10.0);
	struct { double x, y, r, tol; } cases[] = {
		{3.756, -0.1, 0.90782, 1e-5},
		{4.5, -1.0, 0.01047, 1e-5},
		{3.535, 4.4, 446.683, 1e-3},
		{3.26, 0.0, 10.0, 1e-5},   // 0.5 dex cooler: ten times larger
		{4.26, 0.0, 0.1, 1e-6},
	};
	for (auto &c : cases) {
		radius(c.x, c.y, &r);
		EXPECT_NEAR(r, c.r, c.tol) << c.x << "," << c.y;
	}
}

TEST(DiagramStar, ColourBandsIncludeTheirLowerBoundary)
{
	// The largest double under a positive x, so each band is tested right up to its upper end.
	auto below = [](double x) { return std::nextafter(x, 0.0); };
	struct { double x; float r, g, b; } cases[] = {
		{-1.0, 1.0f, 0.4f, 0.0f}, {below(3.6), 1.0f, 0.4f, 0.0f},
		{3.6, 1.0f, 0.7f, 0.0f}, {below(3.72), 1.0f, 0.7f, 0.0f},
		{3.72, 1.0f, 1.0f, 0.2f}, {3.756, 1.0f, 1.0f, 0.2f}, {below(3.77), 1.0f, 1.0f, 0.2f},
		{3.77, 1.0f, 1.0f, 0.7f}, {below(3.87), 1.0f, 1.0f, 0.7f},
		{3.87, 0.95f, 1.0f, 1.0f}, {below(4.0), 0.95f, 1.0f, 1.0f},
		{4.0, 0.8f, 0.9f, 1.0f}, {below(4.2), 0.8f, 0.9f, 1.0f},
		{4.2, 0.7f, 0.8f, 1.0f}, {below(4.5), 0.7f, 0.8f, 1.0f},
		{4.5, 0.6f, 0.7f, 1.0f}, {5.2, 0.6f, 0.7f, 1.0f},
	};
	for (auto &c : cases) {
		auto t = trace([&] { spect(c.x); });
		ASSERT_EQ(t.size(), 1u) << c.x;
		EXPECT_EQ(std::get<0>(t[0]), "glColor4f");
		// The table holds floats on purpose: 0.4f widened to double differs from 0.4, and the
		// comparison is exact.
		EXPECT_EQ(std::get<1>(t[0]), (std::vector<double>{c.r, c.g, c.b, 1.0f})) << "x " << c.x;
	}
}

TEST(DiagramStar, SymbolSizeStyleAndSupernovaRing)
{
	const auto white = [] { glColor4f(1.0f, 1.0f, 1.0f, 1.0f); };
	struct {
		const char *what;
		double m, x, y;
		int i, style;
		// Draws the expected shapes when called inside trace, after spect, so each call is logged
		// with the right colour. Sizes are 4 * sqrt(R) rounded, at least 1: R = 446.683 gives
		// 84.54, so 85, and the supernova ring is 85 * 1.1 = 93.5 cut to 93.
		std::function<void()> want;
	} cases[] = {
		{"sun, disc", 1.0, 3.756, -0.1, 0, 1, [] { gcirclef(623, 489, 4, 4); }},
		{"sun, circle", 1.0, 3.756, -0.1, 0, 0, [] { gcircle(623, 489, 4, 4); gcircle(623, 489, 1, 1); }},
		{"R = 1", 1.0, 3.76, 0.0, 3, 1, [] { gcirclef(622, 480, 4, 4); }},
		{"R just under 10", 2.0, 3.76, 2.0, 3, 1, [] { gcirclef(622, 310, 13, 13); }},
		{"tiny white dwarf", 1.0, 4.5, -1.0, 45, 1, [] { gcirclef(370, 565, 1, 1); }},
		{"tiny, circle", 1.0, 4.5, -1.0, 45, 0, [] { gcircle(370, 565, 1, 1); gcircle(370, 565, 1, 1); }},
		{"supernova, ring only", 8.0, 3.535, 4.4, 36, 1, [=] { white(); gcircle(698, 106, 93, 93); }},
		{"supernova, ring and mark", 8.0, 3.535, 4.4, 36, 0,
		 [=] { white(); gcircle(698, 106, 93, 93); gcircle(698, 106, 1, 1); }},
		{"8.0 one step early", 8.0, 3.535, 4.4, 35, 1, [] { gcirclef(698, 106, 85, 85); }},
		{"10.0 at its end", 10.0, 3.535, 4.4, 36, 1, [=] { white(); gcircle(698, 106, 93, 93); }},
		{"point 36 below 8", 7.99, 3.535, 4.4, 36, 1, [] { gcirclef(698, 106, 85, 85); }},
	};
	for (auto &c : cases) {
		fresh();
		mass = c.m;
		isw = c.style;
		auto got = trace([&] { spect(c.x); drawstar(c.x, c.y, c.i); });
		auto want = trace([&] { spect(c.x); c.want(); glFlush(); });
		EXPECT_EQ(got, want) << c.what;
	}
}

TEST(DiagramStar, RingIsATenthLargerTruncated)
{
	// r' for r = 1 .. 20: 10 · 1.1 and 20 · 1.1 come out exactly 11 and 22 in double.
	const int ring[21] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22};
	fresh();
	mass = 8.0;
	for (int r = 1; r <= 20; r++) {
		// a star of solar temperature whose radius gives 4 · sqrt(R) = r
		double y = 4.0 * std::log(r / 4.0) / 2.302585;
		// At x = 3.76 the radius is 10^(y / 2), so this y makes R = (r / 4)^2 and the symbol
		// exactly r pixels. Points 35 and 36 at the same mass then differ only in being a star or
		// a supernova.
		int iy = pxy(y);
		auto disc = trace([&] { drawstar(3.76, y, 35); });
		EXPECT_EQ(disc, trace([&] { gcirclef(622, iy, r, r); glFlush(); })) << "r=" << r;
		auto sn = trace([&] { drawstar(3.76, y, 36); });
		EXPECT_EQ(sn, trace([&] {
			glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
			gcircle(622, iy, ring[r], ring[r]);
			glFlush();
		})) << "r=" << r;
	}
}

// ---- frame and axes ----

TEST(DiagramAxes, Chg2MapsBothPointsInArgumentOrder)
{
	fresh();
	// Starting at -1, which no expected result equals, shows that each output was really written.
	int a = -1, b = -1, c = -1, d = -1;
	chg2(xtma, ytmi, xtmi, ytma, &a, &b, &c, &d);
	EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({64, 565, 778, 55}));
	chg2(3.756, -0.1, 3.535, 4.4, &a, &b, &c, &d);
	EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({623, 489, 698, 106}));
}

struct label { int x, y; std::string text; };

// One raster position for each character, 8 pixels apart, leading spaces included: "    L" at 13
// gives 13, 21, 29, 37 and 45.
std::vector<std::pair<int, int>> rasterpos(const std::vector<label> &labels)
{
	std::vector<std::pair<int, int>> v;
	for (auto &l : labels)
		for (size_t k = 0; k < l.text.size(); k++)
			v.emplace_back(l.x + 8 * (int)k, l.y);
	return v;
}

std::vector<std::pair<int, int>> rasterpos_drawn()
{
	std::vector<std::pair<int, int>> v;
	for (auto &c : gd::calls("glRasterPos2i"))
		v.emplace_back((int)c.a[0], (int)c.a[1]);
	return v;
}

const std::vector<label> default_labels = {
	{13, 61, "    L"}, {13, 146, "10000"}, {13, 231, " 1000"}, {13, 316, "  100"},
	{13, 401, "   10"}, {13, 486, "    1"}, {13, 571, "  0.1"},
	{720, 82, "R=1000"}, {728, 260, "  100"}, {728, 438, "   10"},
	{686, 539, "1"}, {516, 539, "0.1"}, {346, 539, "0.01"},
	{188, 585, "100000"}, {282, 585, "50000"}, {357, 585, "30000"}, {418, 585, "20000"},
	{520, 585, "10000"}, {622, 585, "5000"}, {697, 585, "3000 K"},
};

TEST(DiagramAxes, LabelsStandAtTheirTruncatedPositions)
{
	fresh();
	glColor4f(0.1f, 0.2f, 0.8f, 1.0f);
	auto t = trace(hraxis);
	EXPECT_EQ(rasterpos_drawn(), rasterpos(default_labels));
	// hraxis must leave colour and flushing to its caller: hr sets the axis colour before the
	// frame and flushes once at the end.
	EXPECT_EQ(gd::count("glColor4f"), 0);
	EXPECT_EQ(gd::count("glFlush"), 0);
	EXPECT_EQ(gd::count("glVertex2i"), 0);
}

TEST(DiagramAxes, LuminosityLabelsMoveToColumnZeroRatherThanOffTheWindow)
{
	fresh();
	ixc = 1800; // 1800 - 1836 - 50 < 0
	trace(hraxis);
	auto pos = rasterpos_drawn();
	ASSERT_GE(pos.size(), 35u);
	// The first 35 positions are the seven luminosity labels of five characters, each starting
	// again at column 0.
	for (int k = 0; k < 35; k++)
		EXPECT_EQ(pos[k].first, k % 5 * 8) << k;
	// Puts ixc back, since the view state is shared with the tests that follow.
	fresh();
}

// The diagram's lines in pixels, as hr must draw them after the track and the frame.
struct seg { int x1, y1, x2, y2; };

// The frame from its lower left corner, then luminosity ticks one decade (85 pixels) apart, then
// temperature ticks. For 90000 K the logarithm is 4.954, which lands on column 216.
const std::vector<seg> frame_and_ticks = {
	{64, 565, 778, 565}, {778, 565, 778, 55}, {778, 55, 64, 55}, {64, 55, 64, 565},
	{64, 480, 74, 480}, {64, 395, 74, 395}, {64, 310, 74, 310}, {64, 225, 74, 225}, {64, 140, 74, 140},
	{98, 565, 98, 555},
	{216, 565, 216, 555}, {233, 565, 233, 555}, {253, 565, 253, 555}, {275, 565, 275, 555},
	{302, 565, 302, 555}, {335, 565, 335, 555}, {378, 565, 378, 555}, {438, 565, 438, 555},
	{540, 565, 540, 555}, {556, 565, 556, 555}, {573, 565, 573, 555}, {593, 565, 593, 555},
	{615, 565, 615, 555}, {642, 565, 642, 555}, {675, 565, 675, 555}, {718, 565, 718, 555},
};

std::vector<seg> radius_and_main_sequence()
{
	// Lines of equal radius from R = 0.001 to 1000, one decade each, cut at the frame. L grows as
	// the fourth power of temperature and 4 * 85 = 340, so they run at 45 degrees: 133 columns and
	// 133 rows for the first.
	std::vector<seg> v = {
		{64, 432, 197, 565}, {64, 262, 367, 565}, {64, 92, 537, 565}, {197, 55, 707, 565},
		{367, 55, 778, 466}, {537, 55, 778, 296}, {707, 55, 778, 126},
	};
	int ms[19][2] = {{338, 55}, {376, 118}, {402, 160}, {412, 176}, {419, 187}, {437, 214}, {458, 247},
			 {482, 282}, {507, 318}, {530, 349}, {552, 377}, {569, 398}, {586, 420}, {605, 454},
			 {623, 489}, {635, 510}, {645, 527}, {657, 546}, {669, 565}};
	for (int k = 1; k < 19; k++)
		v.push_back({ms[k - 1][0], ms[k - 1][1], ms[k][0], ms[k][1]});
	return v;
}

TEST(DiagramAxes, HrDrawsTrackFrameTicksLabelsRadiusLinesAndMainSequenceInOrder)
{
	reach(1.0);
	auto want = trace([] {
		glColor4f(0.3f, 0.4f, 1.0f, 1.0f);
		// drawtrack and hraxis serve as their own reference here, as their output is checked in
		// the tests above. This test adds the order and the colour around them.
		drawtrack();
		glColor4f(0.1f, 0.2f, 0.8f, 1.0f);
		for (auto s : frame_and_ticks)
			gline(s.x1, s.y1, s.x2, s.y2);
		hraxis();
		for (auto s : radius_and_main_sequence())
			gline(s.x1, s.y1, s.x2, s.y2);
		glFlush();
	});
	// hr draws the spline that settle() left, and computes nothing of the model itself
	auto got = trace(hr);
	// Must stop the test on a mismatch, because the loop below indexes both traces by the length
	// of got.
	ASSERT_EQ(got.size(), want.size());
	for (size_t i = 0; i < got.size(); i++)
		ASSERT_EQ(got[i], want[i]) << "call " << i << " " << std::get<0>(want[i]);
	EXPECT_EQ(rasterpos_drawn(), rasterpos(default_labels));
	EXPECT_EQ(gd::count("glFlush"), 1);
}

TEST(DiagramAxes, SolarRadiusLineStartsOnTheLeftEdgeWhenItCrossesIt)
{
	// With the hot end at log Teff 5.0 the R = 1 line meets the left edge at log L 4.96.
	reach(1.0);
	xtma = 5.0;
	trace(hr);
	// A copy is needed, since each trace inside has resets the log.
	auto drawn = gd::log;
	auto has = [&](int x1, int y1, int x2, int y2) {
		auto line = trace([=] { gline(x1, y1, x2, y2); });
		// Slides the line's calls along the log and compares names and arguments but not colour.
		// Adding to i rather than subtracting sizes avoids unsigned wraparound when the log is
		// shorter than the line.
		for (size_t i = 0; i + line.size() <= drawn.size(); i++) {
			bool same = true;
			for (size_t k = 0; k < line.size() && same; k++)
				same = drawn[i + k].fn == std::get<0>(line[k]) && drawn[i + k].a == std::get<1>(line[k]);
			if (same)
				return true;
		}
		return false;
	};
	EXPECT_TRUE(has(pxx(5.0), pxy(4.96), pxx(3.51), pxy(-1.0)));
	// Without the cut at the left edge the line would start on the top edge at x = 5.01, pixel
	// (197, 55), instead of (200, 58).
	EXPECT_FALSE(has(pxx(5.01), pxy(5.0), pxx(3.51), pxy(-1.0)));
	fresh();
}

TEST(DiagramAxes, MainSequencePointsAndFrameCornersTakeTheAxisColour)
{
	// drawn after the track, so the axis colour wins where the two cross
	reach(1.0);
	trace(hr);
	for (auto [x, y] : {std::pair{338, 55}, {376, 118}, {402, 160}, {412, 176}, {419, 187}, {437, 214},
			    {458, 247}, {482, 282}, {507, 318}, {530, 349}, {552, 377}, {569, 398}, {586, 420},
			    {605, 454}, {623, 489}, {635, 510}, {645, 527}, {657, 546}, {669, 565},
			    {64, 565}, {778, 565}, {778, 55}, {64, 55}}) {
		// The framebuffer is indexed row first, so y comes before x.
		EXPECT_EQ(gd::fb[y][x][0], 0.1f) << x << "," << y;
		EXPECT_EQ(gd::fb[y][x][1], 0.2f) << x << "," << y;
		EXPECT_EQ(gd::fb[y][x][2], 0.8f) << x << "," << y;
	}
}

}
