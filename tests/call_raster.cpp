// call_raster.cpp: call level: pixels and GL call grouping of the line, circle and disc primitives.
#include <gtest/gtest.h>

#include "gldouble.h"
#include "internal.h"

#include <GL/gl.h>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using px = std::pair<int, int>;
using pxset = std::set<px>;
using group = std::vector<px>;

// The vertex groups one primitive call made, checked for the shape every primitive must have:
// nothing at all, or glPointSize(1) followed by glBegin(GL_POINTS) ... glEnd() pairs holding
// only vertices, and never a colour change.
std::vector<group> groups(const std::function<void()> &draw)
{
	gd::reset();
	draw();
	std::vector<group> g;
	EXPECT_TRUE(gd::errors.empty()) << gd::errors.front();
	auto &log = gd::log;
	if (log.empty())
		return g;
	EXPECT_EQ(log[0].fn, "glPointSize");
	EXPECT_EQ(log[0].a[0], 1.0);
	bool open = false;
	for (size_t i = 1; i < log.size(); i++) {
		auto &c = log[i];
		if (c.fn == "glBegin") {
			EXPECT_FALSE(open);
			EXPECT_EQ(c.a[0], (double)GL_POINTS);
			open = true;
			g.emplace_back();
		} else if (c.fn == "glEnd") {
			EXPECT_TRUE(open);
			open = false;
		} else if (c.fn == "glVertex2i" && open) {
			g.back().emplace_back((int)c.a[0], (int)c.a[1]);
		} else {
			ADD_FAILURE() << "unexpected " << c.fn << " at call " << i;
		}
	}
	EXPECT_FALSE(open);
	return g;
}

pxset pixels(const std::vector<group> &g)
{
	pxset s;
	for (auto &v : g)
		s.insert(v.begin(), v.end());
	return s;
}

pxset line(int x1, int y1, int x2, int y2)
{
	return pixels(groups([=] { gline(x1, y1, x2, y2); }));
}

// (x ± u, y ± v) for every listed offset.
pxset sym4(int x, int y, std::initializer_list<px> offs)
{
	pxset s;
	for (auto [u, v] : offs)
		for (int su : {-1, 1})
			for (int sv : {-1, 1})
				s.emplace(x + su * u, y + sv * v);
	return s;
}

std::string show(const pxset &s)
{
	std::string t;
	for (auto [x, y] : s)
		t += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
	return t;
}

// ---- gline ----

struct linecase {
	int x1, y1, x2, y2;
	std::vector<px> want;
};

TEST(RasterLine, LightsTheListedPixelsInEitherEndpointOrder)
{
	std::vector<linecase> cases = {
		// one per octant pair; the walk starts from the smaller major coordinate
		{0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
		{5, 0, 0, 2, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}, {5, 0}}},
		{0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
		{2, 0, 0, 5, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}, {0, 5}}},
		{0, 0, 7, 3, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}}},
		{100, 200, 103, 197, {{100, 200}, {101, 199}, {102, 198}, {103, 197}}},
		{0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
		{17, 23, 17, 23, {{17, 23}}},
		{300, 20, 300, 24, {{300, 20}, {300, 21}, {300, 22}, {300, 23}, {300, 24}}},
		{300, 20, 304, 20, {{300, 20}, {301, 20}, {302, 20}, {303, 20}, {304, 20}}},
		// clipped at the left, top, right and bottom edges
		{-5, 10, 5, 10, {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}}},
		{-4, 50, 3, 53, {{0, 52}, {1, 52}, {2, 53}, {3, 53}}},
		{400, -5, 400, 3, {{400, 0}, {400, 1}, {400, 2}, {400, 3}}},
		{100, -3, 103, 5, {{101, 0}, {101, 1}, {102, 2}, {102, 3}, {103, 4}, {103, 5}}},
		{795, 7, 900, 7, {{795, 7}, {796, 7}, {797, 7}, {798, 7}, {799, 7}}},
		{790, 10, 810, 12, {{790, 10}, {791, 10}, {792, 10}, {793, 10}, {794, 10}, {795, 10},
				    {796, 11}, {797, 11}, {798, 11}, {799, 11}}},
		{400, 595, 400, 700, {{400, 595}, {400, 596}, {400, 597}, {400, 598}, {400, 599}}},
		{10, 590, 12, 610, {{10, 590}, {10, 591}, {10, 592}, {10, 593}, {10, 594}, {10, 595},
				    {11, 596}, {11, 597}, {11, 598}, {11, 599}}},
		// passes the rejection test but crosses no window pixel
		{-10, 5, 5, -10, {}},
	};
	std::vector<px> diag;
	for (int i = 0; i <= 10; i++)
		diag.emplace_back(i, i);
	cases.push_back({-10, -10, 10, 10, diag});
	for (auto &c : cases) {
		pxset want(c.want.begin(), c.want.end());
		EXPECT_EQ(line(c.x1, c.y1, c.x2, c.y2), want) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
		EXPECT_EQ(line(c.x2, c.y2, c.x1, c.y1), want) << c.x2 << "," << c.y2 << " " << c.x1 << "," << c.y1;
	}
}

TEST(RasterLine, MakesOneBeginEndPairAndNoDuplicates)
{
	auto g = groups([] { gline(-10, -10, 10, 10); });
	ASSERT_EQ(g.size(), 1u);
	EXPECT_EQ(g[0].size(), 11u);
	g = groups([] { gline(-10, 5, 5, -10); }); // walked, nothing plotted
	ASSERT_EQ(g.size(), 1u);
	EXPECT_TRUE(g[0].empty());
}

TEST(RasterLine, LineWhollyOffOneSideMakesNoCall)
{
	for (auto c : std::vector<std::array<int, 4>>{
		     {-3, -3, -1, 5}, {-1, 0, -9, 599}, {0, -1, 799, -7}, {800, 0, 900, 599},
		     {0, 600, 799, 601}, {INT_MIN, 5, -1, INT_MAX}, {5, INT_MAX, INT_MIN, 600}}) {
		gd::reset();
		gline(c[0], c[1], c[2], c[3]);
		EXPECT_TRUE(gd::log.empty()) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
	}
}

// The pixels of a line as geometry defines them: on each column (row, for a line steeper
// than 45 degrees) the pixel nearest to the ideal line, a tie going to the side of the
// endpoint with the smaller major coordinate; restricted to the window. Exact for any ints.
pxset ideal(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
	pxset s;
	bool steep = std::llabs(y2 - y1) >= std::llabs(x2 - x1);
	if (steep)
		std::swap(x1, y1), std::swap(x2, y2);
	if (x1 > x2)
		std::swap(x1, x2), std::swap(y1, y2);
	int64_t lo = std::max<int64_t>(x1, 0), hi = std::min<int64_t>(x2, steep ? 599 : 799);
	__int128 dx = x2 - x1, dy = y2 > y1 ? y2 - y1 : y1 - y2, step = y2 > y1 ? 1 : -1;
	for (int64_t x = lo; x <= hi; x++) {
		__int128 k = dx ? (2 * (x - x1) * dy + dx - 1) / (2 * dx) : 0;
		int64_t y = (int64_t)(y1 + step * k);
		if (y >= 0 && y <= (steep ? 799 : 599))
			s.insert(steep ? px(y, x) : px(x, y));
	}
	return s;
}

TEST(RasterLine, EveryPixelIsNearestToTheIdealLine)
{
	std::mt19937 rng(12345);
	auto near = [&](int spread) {
		return std::uniform_int_distribution<int>(-spread, 799 + spread)(rng);
	};
	for (int spread : {20, 400, 16384}) {
		for (int n = 0; n < 1000; n++) {
			int x1 = std::clamp(near(spread), -16384, 16383), y1 = std::clamp(near(spread), -16384, 16383);
			int x2 = std::clamp(near(spread), -16384, 16383), y2 = std::clamp(near(spread), -16384, 16383);
			auto want = ideal(x1, y1, x2, y2);
			ASSERT_EQ(line(x1, y1, x2, y2), want) << x1 << "," << y1 << " " << x2 << "," << y2;
		}
	}
	// full 16-bit extents
	for (auto c : std::vector<std::array<int, 4>>{{-16384, 0, 16383, 599}, {-16384, -16384, 16383, 16383},
						     {16383, -16384, -16384, 16383}, {300, -16384, 301, 16383},
						     {-16384, 16383, 16383, -16383}}) {
		EXPECT_EQ(line(c[0], c[1], c[2], c[3]), ideal(c[0], c[1], c[2], c[3]))
			<< c[0] << "," << c[1] << " " << c[2] << "," << c[3];
	}
}

TEST(RasterLine, FarEndpointsDrawTheClippedLineAndStop)
{
	std::vector<px> diag, row, col;
	for (int i = 0; i < 600; i++)
		diag.emplace_back(i, i), col.emplace_back(400, i);
	for (int i = 0; i < 800; i++)
		row.emplace_back(i, 300);
	struct { int x1, y1, x2, y2; std::vector<px> want; } exact[] = {
		{INT_MIN, INT_MIN, INT_MAX, INT_MAX, diag},
		{INT_MIN, 300, INT_MAX, 300, row},
		{400, INT_MAX, 400, INT_MIN, col},
	};
	for (auto &c : exact) {
		pxset want(c.want.begin(), c.want.end());
		EXPECT_EQ(line(c.x1, c.y1, c.x2, c.y2), want);
		EXPECT_EQ(line(c.x2, c.y2, c.x1, c.y1), want);
		EXPECT_EQ(gd::vertices().size(), want.size());
	}

	std::vector<std::array<int, 4>> far = {
		{-20000, 100, 20000, 101}, {-16385, 0, 16383, 599}, {INT_MAX, 0, INT_MIN, 599},
		{100, -1000000000, 700, 1500000000}, {INT_MIN, 599, 799, 0}, {-16385, 16384, 16384, -16385},
		{INT_MIN, INT_MAX, INT_MAX, INT_MIN + 1}, {-2000000000, 1, 2000000000, 3},
	};
	// lines through a window pixel towards anywhere in the int range
	std::mt19937 rng(99);
	std::uniform_int_distribution<int> any(INT_MIN, INT_MAX), wx(0, 799), wy(0, 599);
	for (int n = 0; n < 300; n++)
		far.push_back({wx(rng), wy(rng), any(rng), any(rng)});
	for (auto &c : far) {
		auto want = ideal(c[0], c[1], c[2], c[3]);
		EXPECT_EQ(line(c[0], c[1], c[2], c[3]), want) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
		EXPECT_EQ(line(c[2], c[3], c[0], c[1]), want) << c[2] << "," << c[3] << " " << c[0] << "," << c[1];
		EXPECT_EQ(gd::vertices().size(), want.size());
	}
	EXPECT_FALSE(line(INT_MIN, 0, INT_MAX, 599).empty());
}

// ---- gcircle ----

TEST(RasterCircle, SmallCirclesLightTheListedPixels)
{
	const int x = 200, y = 150;
	struct { int r; pxset want; } cases[] = {
		{1, sym4(x, y, {{1, 0}, {0, 1}})},
		{2, sym4(x, y, {{2, 0}, {0, 2}, {2, 1}, {1, 2}})},
		{3, sym4(x, y, {{3, 0}, {0, 3}, {3, 1}, {1, 3}, {2, 2}})},
	};
	for (auto &c : cases) {
		auto got = pixels(groups([&] { gcircle(x, y, c.r, c.r); }));
		EXPECT_EQ(got, c.want) << "r=" << c.r << " " << show(got);
	}
}

TEST(RasterCircle, OneGroupOfEightPerDrawnStep)
{
	// r = 3 steps through b = 0, 1, 2; r = 1 draws b = 0 and skips its diagonal point.
	for (auto [r, steps] : {std::pair{3, 3}, {1, 1}, {2, 2}}) {
		auto g = groups([r = r] { gcircle(50, 60, r, r); });
		EXPECT_EQ((int)g.size(), steps) << "r=" << r;
		for (auto &v : g)
			EXPECT_EQ(v.size(), 8u);
	}
	auto g = groups([] { gcircle(50, 60, 3, 3); });
	EXPECT_EQ(g[0], (group{{53, 60}, {47, 60}, {53, 60}, {47, 60}, {50, 63}, {50, 63}, {50, 57}, {50, 57}}));
	EXPECT_EQ(g[1], (group{{53, 61}, {47, 61}, {53, 59}, {47, 59}, {51, 63}, {49, 63}, {51, 57}, {49, 57}}));
}

TEST(RasterCircle, Radius35SkipsTheDiagonalPointAfterAnUnsteppedStep)
{
	const int x = 400, y = 300;
	auto got = pixels(groups([] { gcircle(x, y, 35, 35); }));
	for (int su : {-1, 1})
		for (int sv : {-1, 1}) {
			EXPECT_FALSE(got.count({x + 25 * su, y + 25 * sv}));
			EXPECT_TRUE(got.count({x + 25 * su, y + 24 * sv}));
			EXPECT_TRUE(got.count({x + 24 * su, y + 25 * sv}));
		}
}

// 8-connected: every pixel reachable from any other through neighbours in the set.
bool connected(const pxset &s)
{
	if (s.empty())
		return true;
	pxset seen{*s.begin()};
	std::vector<px> todo{*s.begin()};
	while (!todo.empty()) {
		auto [x, y] = todo.back();
		todo.pop_back();
		for (int dx = -1; dx <= 1; dx++)
			for (int dy = -1; dy <= 1; dy++)
				if (s.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
					todo.emplace_back(x + dx, y + dy);
	}
	return seen.size() == s.size();
}

// Every pixel strictly between r - 1/2 and r + 1/2 from the centre, in exact integers.
bool inband(const pxset &s, int x, int y, int64_t r)
{
	for (auto [px_, py_] : s) {
		int64_t u = px_ - x, v = py_ - y, d4 = 4 * (u * u + v * v);
		if (!(d4 > 4 * r * r - 4 * r + 1 && d4 < 4 * r * r + 4 * r + 1))
			return false;
	}
	return true;
}

TEST(RasterCircle, EveryOutlineIsAClosedSymmetricRingWithinHalfAPixelOfTheRadius)
{
	const int x = 400, y = 300;
	for (int r = 1; r <= 300; r++) {
		auto s = pixels(groups([r] { gcircle(x, y, r, r); }));
		ASSERT_TRUE(inband(s, x, y, r)) << "r=" << r;
		ASSERT_TRUE(connected(s)) << "r=" << r;
		for (auto [px_, py_] : s) {
			int u = px_ - x, v = py_ - y;
			ASSERT_TRUE(s.count({x + v, y + u}) && s.count({x - u, y + v}) && s.count({x + u, y - v}))
				<< "r=" << r << " offset " << u << "," << v;
		}
		// a ring, not a thick band: no pixel on the axis beyond the first
		ASSERT_FALSE(s.count({x + r - 1, y})) << "r=" << r;
	}
	for (int r : {1189, 9999, 10000}) {
		auto s = pixels(groups([r] { gcircle(x, y, r, r); }));
		EXPECT_TRUE(inband(s, x, y, r)) << "r=" << r;
		EXPECT_TRUE(connected(s)) << "r=" << r;
		EXPECT_TRUE(s.count({x + r, y}) && s.count({x, y - r})) << "r=" << r;
	}
}

TEST(RasterCircle, OffWindowPointsAreLeftToGl)
{
	auto s = pixels(groups([] { gcircle(0, 0, 2, 2); }));
	EXPECT_EQ(s, sym4(0, 0, {{2, 0}, {0, 2}, {2, 1}, {1, 2}}));
}

TEST(RasterEllipse, SmallEllipsesLightTheListedOffsets)
{
	const int x = 300, y = 200;
	struct { int rx, ry; pxset want; size_t steps; } cases[] = {
		{3, 2, sym4(x, y, {{0, 2}, {1, 2}, {2, 1}, {3, 0}, {3, 1}}), 5}, // px 2, py 1
		{2, 1, sym4(x, y, {{0, 1}, {1, 1}, {2, 0}}), 3},                   // px 1, py 0
		{2, 3, sym4(x, y, {{2, 0}, {2, 1}, {1, 2}, {0, 3}, {1, 3}}), 5},   // the 3x2 turned
	};
	for (auto &c : cases) {
		auto g = groups([&] { gcircle(x, y, c.rx, c.ry); });
		EXPECT_EQ(pixels(g), c.want) << c.rx << "x" << c.ry << " " << show(pixels(g));
		EXPECT_EQ(g.size(), c.steps) << c.rx << "x" << c.ry;
		for (auto &v : g)
			EXPECT_EQ(v.size(), 4u);
	}
	// the upper arc is drawn first, from the top of the ellipse outwards
	auto g = groups([] { gcircle(x, y, 3, 2); });
	EXPECT_EQ(g[0], (group{{x, y + 2}, {x, y + 2}, {x, y - 2}, {x, y - 2}}));
	EXPECT_EQ(g[3], (group{{x + 3, y}, {x - 3, y}, {x + 3, y}, {x - 3, y}}));
}

TEST(RasterEllipse, OutlinesAreClosedAndSymmetric)
{
	const int x = 400, y = 300;
	for (int rx = 1; rx <= 40; rx++)
		for (int ry = 1; ry <= 40; ry++) {
			if (rx == ry)
				continue;
			auto s = pixels(groups([=] { gcircle(x, y, rx, ry); }));
			ASSERT_TRUE(connected(s)) << rx << "x" << ry << " " << show(s);
			for (auto [px_, py_] : s)
				ASSERT_TRUE(s.count({2 * x - px_, py_}) && s.count({px_, 2 * y - py_})) << rx << "x" << ry;
			ASSERT_TRUE(s.count({x + rx, y}) && s.count({x, y + ry})) << rx << "x" << ry;
		}
}

// ---- gcirclef ----

// Rows of a disc as (row, first column, last column); an empty span has first > last.
std::vector<std::array<int, 3>> spans(const std::vector<group> &g)
{
	std::vector<std::array<int, 3>> s;
	for (auto &v : g) {
		if (v.empty()) {
			s.push_back({-1, 1, 0});
			continue;
		}
		for (size_t i = 1; i < v.size(); i++)
			EXPECT_TRUE(v[i].second == v[0].second && v[i].first == v[i - 1].first + 1) << "row not one span";
		s.push_back({v[0].second, v.front().first, v.back().first});
	}
	return s;
}

TEST(RasterDisc, RowsHaveTheListedHalfWidths)
{
	const int x = 100, y = 100;
	struct { int r; std::vector<int> half; } cases[] = {
		{1, {0, 1, 0}},
		{2, {1, 2, 2, 2, 1}},
		{3, {1, 2, 3, 3, 3, 2, 1}},
		{5, {2, 3, 4, 5, 5, 5, 5, 5, 4, 3, 2}},
		{10, {2, 5, 6, 7, 8, 9, 9, 9, 10, 10, 10, 10, 10, 9, 9, 9, 8, 7, 6, 5, 2}},
	};
	for (auto &c : cases) {
		auto s = spans(groups([&] { gcirclef(x, y, c.r, c.r); }));
		ASSERT_EQ(s.size(), c.half.size()) << "r=" << c.r;
		for (size_t i = 0; i < s.size(); i++)
			EXPECT_EQ(s[i], (std::array<int, 3>{y - c.r + (int)i, x - c.half[i], x + c.half[i]}))
				<< "r=" << c.r << " row " << i;
	}
}

TEST(RasterDisc, ClipsRowByRowAndKeepsEmptyRows)
{
	// centre right of the window: rows 290, 291, 309, 310 lie wholly beyond column 799
	std::vector<int> half = {2, 5, 6, 7, 8, 9, 9, 9, 10, 10, 10, 10, 10, 9, 9, 9, 8, 7, 6, 5, 2};
	auto s = spans(groups([] { gcirclef(805, 300, 10, 10); }));
	ASSERT_EQ(s.size(), 21u);
	for (int i = 0; i < 21; i++) {
		if (805 - half[i] > 799)
			EXPECT_EQ(s[i][0], -1) << "row " << 290 + i << " should be empty";
		else
			EXPECT_EQ(s[i], (std::array<int, 3>{290 + i, 805 - half[i], 799})) << "row " << 290 + i;
	}
	EXPECT_EQ(s[0][0], -1);
	EXPECT_EQ(s[1][0], -1);
	EXPECT_EQ(s[19][0], -1);
	EXPECT_EQ(s[20][0], -1);
	EXPECT_EQ(s[2], (std::array<int, 3>{292, 799, 799}));

	// top-left corner: rows above 0 are not visited, columns left of 0 are cut
	s = spans(groups([] { gcirclef(1, 2, 5, 5); }));
	ASSERT_EQ(s.size(), 8u); // rows 0 .. 7
	EXPECT_EQ(s[0], (std::array<int, 3>{0, 0, 6}));  // dy -2, half 5
	EXPECT_EQ(s[7], (std::array<int, 3>{7, 0, 3}));  // dy 5, half 2
	// bottom edge
	s = spans(groups([] { gcirclef(400, 598, 3, 3); }));
	ASSERT_EQ(s.size(), 5u); // rows 595 .. 599
	EXPECT_EQ(s[4], (std::array<int, 3>{599, 397, 403}));
}

TEST(RasterDisc, EveryDiscIsSymmetricAndSolid)
{
	const int x = 400, y = 300;
	for (int r = 1; r <= 300; r++) {
		auto g = groups([r] { gcirclef(x, y, r, r); });
		auto s = spans(g);
		int rows = std::min(y + r, 599) - (y - r) + 1;
		ASSERT_EQ((int)s.size(), rows) << "r=" << r;
		std::map<int, int> half; // row offset -> half-width
		for (int i = 0; i < rows; i++) {
			auto [row, a, b] = s[i];
			ASSERT_EQ(row, y - r + i) << "r=" << r;
			ASSERT_EQ(x - a, b - x) << "r=" << r << " row " << row;
			half[row - y] = b - x;
		}
		for (int d = 0; d <= r; d++) {
			if (half.count(d)) {
				ASSERT_EQ(half[d], half[-d]) << "r=" << r << " dy " << d;
			}
			if (d > 0) {
				ASSERT_LE(half[-d], half[-d + 1]) << "r=" << r << " dy " << d;
			}
			// every pixel within r - 1/2 of the centre is filled, none beyond r + 1/2
			int64_t h = half[-d], lim = 4 * (int64_t)r * r;
			ASSERT_LT(4 * (h * h + d * d), lim + 4 * r + 1) << "r=" << r << " dy " << d;
			ASSERT_GE(4 * ((h + 1) * (h + 1) + d * d), lim - 4 * r + 1) << "r=" << r << " dy " << d;
		}
	}
}

TEST(RasterDisc, ManyRowsOfTheLargestDiscAreAllFull)
{
	auto s = spans(groups([] { gcirclef(400, 300, 10000, 10000); }));
	ASSERT_EQ(s.size(), 600u);
	for (int i = 0; i < 600; i++)
		ASSERT_EQ(s[i], (std::array<int, 3>{i, 0, 799}));
}

// Shapes whose only pixels on the picture lie in its last column (or last row): the bounding
// box reaches the window by one pixel, and that pixel's column must still be drawn. Each
// shape's visible pixels are those of the same shape drawn well inside the window, moved to
// its place and cut to the window; a line's are the ideal line's.
TEST(RasterShapes, ShapesSeenOnlyInTheLastColumnOrRowAreDrawn)
{
	using shape = void (*)(int, int, int, int);
	struct { const char *name; shape f; int x, y, rx, ry; bool col; } cases[] = {
		{"circle", gcircle, 804, 300, 5, 5, true},
		{"disc", gcirclef, 804, 300, 5, 5, true},
		{"ellipse", gcircle, 803, 300, 4, 7, true},
		{"filled ellipse", gcirclef, 803, 300, 4, 7, true},
		{"largest circle", gcircle, 10799, 300, 10000, 10000, true},
		{"circle", gcircle, 400, 604, 5, 5, false},
		{"disc", gcirclef, 400, 604, 5, 5, false},
		{"ellipse", gcircle, 400, 605, 7, 6, false},
		{"filled ellipse", gcirclef, 400, 605, 7, 6, false},
	};
	auto onedge = [](const pxset &s, bool col) {
		return !s.empty() && std::all_of(s.begin(), s.end(), [col](px p) { return col ? p.first == 799 : p.second == 599; });
	};
	for (auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.name << " at " << c.x << "," << c.y << " " << c.rx << "x" << c.ry);
		pxset want;
		for (auto [u, v] : pixels(groups([&] { c.f(400, 300, c.rx, c.ry); }))) {
			int x = u - 400 + c.x, y = v - 300 + c.y;
			if (x >= 0 && x < 800 && y >= 0 && y < 600)
				want.emplace(x, y);
		}
		ASSERT_TRUE(onedge(want, c.col)) << show(want);
		groups([&] { c.f(c.x, c.y, c.rx, c.ry); });
		EXPECT_EQ(gd::written(), want) << show(gd::written());
	}
	struct { int x1, y1, x2, y2; bool col; } lines[] = {
		{799, -50, 799, 650, true}, {799, 300, 1000, 350, true}, {799, 10, 805, 400, true},
		{799, 0, 799, 100000, true}, {799, 300, 100000, 300, true},
		{300, 599, 400, 700, false}, {-50, 599, 900, 599, false}, {100, 599, 102, 640, false},
		{-100000, 599, 100000, 599, false},
	};
	for (auto &c : lines) {
		SCOPED_TRACE(testing::Message() << "line " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
		pxset want = ideal(c.x1, c.y1, c.x2, c.y2);
		ASSERT_TRUE(onedge(want, c.col)) << show(want);
		for (int turn = 0; turn < 2; turn++) {
			if (turn)
				groups([&] { gline(c.x2, c.y2, c.x1, c.y1); });
			else
				groups([&] { gline(c.x1, c.y1, c.x2, c.y2); });
			EXPECT_EQ(gd::written(), want) << show(gd::written());
		}
	}
}

TEST(RasterShapes, RejectedShapesMakeNoCall)
{
	struct { int x, y, rx, ry; } cases[] = {
		{100, 100, 0, 0}, {100, 100, 10001, 10001}, {100, 100, 5, 0}, {100, 100, 0, 5},
		{100, 100, -3, -3}, {100, 100, 10001, 5}, {100, 100, 5, 10001},
		{-6, 300, 5, 5}, {805, 300, 5, 5}, {400, -6, 5, 5}, {400, 605, 5, 5},
		{-11, 300, 10, 3}, {400, 603, 10, 3},
		{INT_MAX, 300, 5, 5}, {INT_MIN, 300, 5, 5}, {400, INT_MAX, 5, 5}, {400, INT_MIN, 5, 5},
	};
	for (auto &c : cases) {
		for (auto f : {gcircle, gcirclef}) {
			gd::reset();
			f(c.x, c.y, c.rx, c.ry);
			EXPECT_TRUE(gd::log.empty()) << c.x << "," << c.y << " " << c.rx << "x" << c.ry;
		}
	}
	// the bounding box touching the window is enough to draw
	EXPECT_EQ(pixels(groups([] { gcirclef(-5, 300, 5, 5); })), (pxset{{0, 298}, {0, 299}, {0, 300}, {0, 301}, {0, 302}}));
	EXPECT_TRUE(pixels(groups([] { gcircle(-5, 300, 5, 5); })).count({0, 300}));
	EXPECT_EQ(pixels(groups([] { gcirclef(404, 605, 4, 6); })), (pxset{{403, 599}, {404, 599}, {405, 599}}));
}

}
