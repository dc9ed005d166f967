// call_members.cpp: call level: a real cluster's members on the diagram (their crosses, the hot
// stars' bars, those outside the box counted), and the model's line on the grid of hundredths
// with its turn-off, against pixels placed by the diagram's own mapping.
#include <gtest/gtest.h>

#include "contrast.h"
#include "gldouble.h"
#include "viewstate.h"
#include "internal.h"

#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

class Members : public ::testing::Test {
protected:
	void SetUp() override { fresh(); }
	void TearDown() override { fresh(); }
};

using pixels = std::set<std::pair<int, int>>;

// The diagram's mapping: 340 pixels a unit of log Teff, hotter to the left, 85 a unit of log L,
// log Teff 0 at x = 1900 and log L 0 at y = 480, truncated after adding a half.
int col(double teff) { return (int)(std::log10(teff) * -340.0 + 1900.0 + 0.5); }
int row(double lum) { return (int)(480.0 - std::log10(lum) * 85.0 + 0.5); }

// The frame's pixels, as 8-bit colours.
std::vector<contrast::rgb> frame()
{
	std::vector<contrast::rgb> v;
	for (int y = 0; y < pich; y++)
		for (int x = 0; x < picw; x++)
			v.push_back({(int)std::lround(gd::fb[y][x][0] * 255), (int)std::lround(gd::fb[y][x][1] * 255),
				     (int)std::lround(gd::fb[y][x][2] * 255)});
	return v;
}

std::vector<contrast::rgb> composed()
{
	gd::reset();
	vevo::compose();
	EXPECT_TRUE(gd::errors.empty());
	return frame();
}

// The pixels where two frames differ.
pixels changed(const std::vector<contrast::rgb> &a, const std::vector<contrast::rgb> &b)
{
	pixels p;
	for (size_t i = 0; i < a.size(); i++)
		if (!(a[i] == b[i]))
			p.insert({(int)(i % picw), (int)(i / picw)});
	return p;
}

const contrast::rgb black = {0, 0, 0};

// Each member in the box is a diagonal cross five pixels across at its place, in one grey; a hot
// star's bar runs from teff + dteff to teff^2 / (teff + dteff), its mirror in log Teff, stopping
// at the box's edge (x = 64, log Teff 5.4). Nothing else of the frame changes. Far from the star
// (1 solar mass, step 0) and the captions, so that nothing is drawn over them.
TEST_F(Members, EachIsACrossAtItsPlaceAndAHotStarHasItsBar)
{
	struct {
		double teff, lum, dteff;
		int flags;
		double hot, cool; // the bar's ends, K; 0: none
	} cases[] = {
		{8000.0, 50.0, 0.0, 0, 0, 0},
		{4800.0, 60.0, 0.0, 0, 0, 0},
		{20000.0, 1000.0, 3000.0, vevo::memberhot, 23000.0, 20000.0 * 20000.0 / 23000.0},
		{12000.0, 3.0, 1800.0, vevo::memberhot, 13800.0, 12000.0 * 12000.0 / 13800.0},
		{200000.0, 100.0, 80000.0, vevo::memberhot, std::pow(10.0, 5.4), 200000.0 * 200000.0 / 280000.0},
		{9000.0, 20.0, 900.0, 0, 0, 0}, // an uncertainty without the flag draws no bar
	};
	for (auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.teff << " K " << c.lum << " L");
		fresh();
		reach(1.0, 0);
		auto before = composed();
		ASSERT_EQ(vevo::addmember(c.teff, c.lum, c.dteff, c.flags), 1);
		auto after = composed();
		int x = col(c.teff), y = row(c.lum);
		pixels want;
		for (int k = -2; k <= 2; k++)
			want.insert({x + k, y + k}), want.insert({x + k, y - k});
		if (c.hot > 0)
			for (int i = col(c.hot); i <= col(c.cool); i++)
				want.insert({i, y});
		EXPECT_EQ(changed(before, after), want);
		for (auto p : want)
			EXPECT_EQ(after[p.second * picw + p.first], (contrast::rgb{153, 153, 153})) << p.first << "," << p.second;
		EXPECT_EQ(vevo::membersout(), 0);
	}
}

// Beyond any edge of the box a member is counted and not drawn: the frame stays the model's own.
TEST_F(Members, OutsideTheBoxCountedNotDrawn)
{
	reach(2.0, 60);
	auto before = composed();
	struct {
		double teff, lum;
	} out[] = {{5000.0, 0.05}, {5000.0, 2e5}, {1800.0, 1.0}, {300000.0, 10.0}, {1500.0, 1e-3}};
	ASSERT_EQ(vevo::addmember(6000.0, 2.0, 0.0, 0), 1);
	for (auto &o : out)
		ASSERT_EQ(vevo::addmember(o.teff, o.lum, 0.0, 0), 1);
	EXPECT_EQ(vevo::nmembers(), 6);
	EXPECT_EQ(vevo::membersout(), 5);
	auto after = composed();
	pixels p = changed(before, after);
	EXPECT_EQ(p.size(), 9u); // the one in the box
	for (auto q : p)
		EXPECT_LE(std::abs(q.first - col(6000.0)) + std::abs(q.second - row(2.0)), 4);
}

// A member that is not a star's numbers is left out, as is one past the last place; clearing
// gives the model's own frame again, and the desktop's frame never shows members.
TEST_F(Members, BadNumbersAndAFullListAreRefused)
{
	struct {
		double teff, lum, dteff;
	} bad[] = {{0.0, 1.0, 0.0},      {-5000.0, 1.0, 0.0},    {5000.0, 0.0, 0.0},     {5000.0, -1.0, 0.0},
		   {5000.0, 1.0, -10.0}, {NAN, 1.0, 0.0},        {5000.0, NAN, 0.0},     {5000.0, 1.0, NAN},
		   {INFINITY, 1.0, 0.0}, {5000.0, INFINITY, 0.0}, {5000.0, 1.0, INFINITY}};
	for (auto &b : bad) {
		SCOPED_TRACE(testing::Message() << b.teff << " " << b.lum << " " << b.dteff);
		EXPECT_EQ(vevo::addmember(b.teff, b.lum, b.dteff, vevo::memberhot), 0);
		EXPECT_EQ(vevo::nmembers(), 0);
	}
	for (int k = 0; k < vevo::maxmembers; k++)
		ASSERT_EQ(vevo::addmember(5000.0 + k, 1.0, 0.0, 0), 1);
	EXPECT_EQ(vevo::addmember(5000.0, 1.0, 0.0, 0), 0);
	EXPECT_EQ(vevo::nmembers(), (int)vevo::maxmembers);

	reach(1.0, 0);
	gd::reset();
	display();
	auto desk = gd::log;
	vevo::clearmembers();
	EXPECT_EQ(vevo::nmembers(), 0);
	gd::reset();
	display();
	ASSERT_EQ(gd::log.size(), desk.size());
	for (size_t i = 0; i < desk.size(); i++)
		ASSERT_EQ(gd::log[i].a, desk[i].a) << "call " << i;
	gd::reset();
	vevo::compose();
	ASSERT_EQ(gd::log.size(), desk.size());
	for (size_t i = 0; i < desk.size(); i++)
		ASSERT_EQ(gd::log[i].a, desk[i].a) << "call " << i;
}

// The members' grey is legible in both colour maps (3:1 asked of marks against the black
// background) and is no colour that anything else of a busy frame has, in either map.
TEST_F(Members, GreyIsLegibleInBothMapsAndTheirsAlone)
{
	reach(3.0, 120);
	vevo::setcluster(1);
	vevo::keep(1.0), vevo::keep(5.0), vevo::keep(9.0);
	vevo::setage(3.0);
	std::set<std::vector<int>> others;
	for (auto c : composed())
		for (auto m : {c, contrast::mapped(c)})
			others.insert({m.r, m.g, m.b});
	// Hot and faint: apart from every track, dot and line of this frame.
	vevo::addmember(20000.0, 0.3, 0.0, 0);
	auto f = composed();
	contrast::rgb grey = f[(row(0.3) + 2) * picw + col(20000.0) + 2];
	for (auto m : {grey, contrast::mapped(grey)}) {
		EXPECT_GE(contrast::ratio(m, black), 3.0);
		EXPECT_EQ(others.count({m.r, m.g, m.b}), 0u) << m.r << " " << m.g << " " << m.b;
	}
}

// ---- the model's line on the grid of hundredths ----

// The vertices of the first white run of calls after the cluster's dots: the grid's line, its
// evolved stars and its turn-off's square.
pixels gridline()
{
	pixels v;
	size_t i = 0;
	while (i < gd::log.size() && gd::log[i].fn != "glFlush")
		i++;
	bool in = false;
	for (; i < gd::log.size(); i++) {
		const gd::call &c = gd::log[i];
		if (c.fn == "glColor4f") {
			bool white = c.a[0] == 1.0 && c.a[1] == 1.0 && c.a[2] == 1.0;
			if (in && !white)
				break;
			in = white;
		} else if (in && c.fn == "glVertex2i") {
			v.insert({(int)c.a[0], (int)c.a[1]});
		}
	}
	return v;
}

// Every hundredth still there at the age and inside the box lies on the white line or is a white
// point of it, where the model's own calls put it; the main sequence's neighbours are joined
// (no gap wider than a pixel between them); nothing of it lies outside the box.
TEST_F(Members, GridLineThroughEveryHundredthInTheCluster)
{
	// The last age is exactly the one of a step of 1.5 solar masses: the star stands at that
	// step, not the one before.
	for (double a : {34.7, 7.08, 1.0, 0.05, vevo::agestep(1.5, 60)}) {
		SCOPED_TRACE(a);
		fresh();
		reach(1.0, 0);
		vevo::setcluster(1);
		vevo::setage(a);
		gd::reset();
		vevo::compose();
		pixels line = gridline();
		int n = 0, px = 0, py = 0, prev = 0;
		for (int h = 80; h <= 1000; h++) {
			double m = h * 0.01, x, y, r;
			int s = vevo::clusterstep(m, a), st;
			if (s < 0) {
				prev = 0;
				continue;
			}
			vevo::star(m, s, &x, &y, &r, &st);
			if (x < 3.3 || x > 5.4 || y < -1.0 || y > 5.0) {
				prev = 0;
				continue;
			}
			int ix = (int)(x * -340.0 + 1900.5), iy = (int)(480.0 - y * 85.0 + 0.5);
			EXPECT_EQ(line.count({ix, iy}), 1u) << "mass " << m;
			if (prev && st == stagems && (std::abs(ix - px) > 1 || std::abs(iy - py) > 1)) {
				// A point of the line between the two neighbours, one pixel on from the lighter.
				bool joined = false;
				for (int dx = -1; dx <= 1; dx++)
					for (int dy = -1; dy <= 1; dy++)
						joined |= (dx || dy) && line.count({px + dx, py + dy});
				EXPECT_TRUE(joined) << "mass " << m;
			}
			prev = st == stagems, px = ix, py = iy, n++;
		}
		EXPECT_GT(n, 300);
		for (auto p : line) {
			EXPECT_GE(p.first, 64 - 4);
			EXPECT_LE(p.second, 565 + 4);
		}
	}
}

// Each grid star is the model's star at the age, bit for bit, whatever ages were asked before
// and in whatever order: the first age asked, another, the first again (a mass asked once and a
// mass asked at another step are worked out differently), ages at which the heaviest are gone
// and come back, white dwarfs at their tracks' last step, and an age exactly on one of a grid
// mass's steps. CTest runs each test in a process of its own, so the first age here is the
// grid's first.
TEST_F(Members, GridStarIsTheModelsAtEveryAgeInAnyOrder)
{
	for (double a : {34.7, 34.7, 1.0, 34.7, vevo::agestep(2.37, 100), 200.0, 0.05, 1.0, 0.0, 138.0}) {
		SCOPED_TRACE(a);
		for (int j = 0; j < vevo::ngrid; j++) {
			double m = (80 + j) * 0.01, x, y, r, gx = 0.0, gy = 0.0;
			int s = vevo::clusterstep(m, a), st, gst = -1;
			int there = vevo::isostar(j, a, &gx, &gy, &gst);
			ASSERT_EQ(there, s >= 0) << "mass " << m;
			if (s < 0)
				continue;
			vevo::star(m, s, &x, &y, &r, &st);
			ASSERT_EQ(gx, x) << "mass " << m << " step " << s;
			ASSERT_EQ(gy, y) << "mass " << m << " step " << s;
			ASSERT_EQ(gst, st) << "mass " << m << " step " << s;
		}
	}
}

// The grid's turn-off is named inside the box's top left corner, white on the diagram: its mass,
// Teff and L, or that it lies above the grid or that there is none; and marked with a square
// nine pixels across around the star.
TEST_F(Members, GridTurnOffNamedAndMarked)
{
	struct {
		int lang;
		double age;
		const char *text;
	} cases[] = {
		{1, 34.7, "Isochrone turn-off: 1.37 Msun 6279 K 6.74 Lsun"},
		{0, 7.08, "等時線の転向点: 2.32太陽質量 8357 K 67.6太陽光度"},
		{1, 1.0, "Isochrone turn-off: 5.05 Msun 14646 K 1460 Lsun"},
		{0, agemin, "等時線の転向点:>10.00"},
		{1, 300.0, "Isochrone turn-off: none"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.text);
		fresh();
		reach(1.0, 0);
		lang = c.lang;
		vevo::setcluster(1);
		vevo::setage(c.age);
		auto got = composed();
		gd::reset();
		glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
		render_jstring(72, 76, c.text);
		auto want = frame();
		// The band of the caption's rows, right of the axis: its white pixels are the text's.
		for (int y = 61; y <= 76; y++)
			for (int x = 66; x < 778; x++) {
				const contrast::rgb w = {255, 255, 255};
				bool a = got[y * picw + x] == w, b = want[y * picw + x] == w;
				ASSERT_EQ(a, b) << "pixel " << x << "," << y;
			}
		double m, t, l;
		vevo::isoturnoff(c.age, &m, &t, &l);
		if (m <= 0.0)
			continue;
		int ix = col(t), iy = row(l);
		for (int k = -4; k <= 4; k++)
			for (auto p : {std::make_pair(ix + k, iy - 4), {ix + k, iy + 4}, {ix - 4, iy + k}, {ix + 4, iy + k}})
				EXPECT_EQ(got[p.second * picw + p.first], (contrast::rgb{255, 255, 255})) << p.first << "," << p.second;
	}
}

}
