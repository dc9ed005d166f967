// call_model.cpp: call level: the track tables, the track of a mass and its spline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "viewstate.h"
#include "internal.h"

namespace {

// The lower track that gettrack picks for mass m, from the start state.
int lower(double m)
{
	int k = -1;
	fresh();
	mass = m;
	gettrack(&k);
	return k;
}

// Track 0 is 0.8, ..., track 8 is 10.0; white-dwarf tracks are 0-6.
const int wd = 7;

TEST(TrackTables, MassesRiseAndTrackLengthsMatchTheirEnding)
{
	for (int t = 1; t < 9; t++)
		EXPECT_LT(mm[t - 1], mm[t]) << t;
	for (int t = 0; t < 9; t++) {
		bool sn = t >= wd;
		EXPECT_EQ(npoint[t], sn ? 36 : 50) << t;
		EXPECT_EQ(imaxm[t], sn ? 180 : 189) << t;
	}
	EXPECT_EQ(mm[6], 7.99);
	EXPECT_EQ(mm[7], 8.0);
}

TEST(TrackTables, EveryValueHasAtMostThreeDecimals)
{
	for (int t = 0; t < 9; t++)
		for (int i = 0; i <= 50; i++)
			for (double v : {xt[t][i], yt[t][i]})
				EXPECT_NEAR(v * 1000.0, std::round(v * 1000.0), 1e-6) << t << " " << i;
}

TEST(TrackTables, WhiteDwarfTracksShareTheirCoolingLuminosities)
{
	const double l[12] = {2.0, 0.6, 0.1, -0.2, -0.37, -0.5, -0.6, -0.7, -0.78, -0.86, -0.93, -1.0};
	for (int t = 0; t < wd; t++)
		for (int i = 39; i <= 50; i++)
			EXPECT_EQ(yt[t][i], l[i - 39]) << t << " " << i;
}

TEST(TrackTables, PostAgbPointLeavesAtTheLuminosityOfPoint35)
{
	for (int t = 0; t < wd; t++)
		EXPECT_EQ(yt[t][37], yt[t][35]) << t;
}

TEST(TrackTables, TracksAroundEightSolarMassesShareTheirFirst32Points)
{
	for (int i = 0; i <= 31; i++) {
		EXPECT_EQ(xt[6][i], xt[7][i]) << i;
		EXPECT_EQ(yt[6][i], yt[7][i]) << i;
	}
	EXPECT_NE(xt[6][32], xt[7][32]);
	EXPECT_NE(yt[6][32], yt[7][32]);
	// The supernova of 8.0 sits where 7.99 tops its giant branch.
	EXPECT_EQ(xt[7][36], xt[6][35]);
	EXPECT_EQ(yt[7][36], yt[6][35]);
	EXPECT_EQ(xt[7][36], 3.535);
	EXPECT_EQ(yt[7][36], 4.4);
}

TEST(TrackTables, SupernovaTracksStoreZerosPastTheirLastPoint)
{
	for (int t = wd; t < 9; t++)
		for (int i = 37; i <= 50; i++) {
			EXPECT_EQ(xt[t][i], 0.0) << t << " " << i;
			EXPECT_EQ(yt[t][i], 0.0) << t << " " << i;
		}
}

TEST(TrackTables, FirstPointOfEveryTrackLiesOnTheMainSequenceLine)
{
	// Main-sequence point of each track, hot end first.
	const int ms[9] = {8, 7, 6, 5, 4, 3, 2, 2, 1};
	for (int t = 0; t < 9; t++) {
		EXPECT_EQ(xt[t][0], xz[ms[t]]) << t;
		EXPECT_EQ(yt[t][0], yz[ms[t]]) << t;
	}
	for (int j = 1; j < 10; j++) {
		EXPECT_LT(xz[j], xz[j - 1]) << j;
		EXPECT_LT(yz[j], yz[j - 1]) << j;
	}
	EXPECT_EQ(xz[0], 4.595);
	EXPECT_EQ(yz[0], 5.0);
	EXPECT_EQ(xz[9], 3.62);
	EXPECT_EQ(yz[9], -1.0);
}

// The milestones that the point indices stand for hold on every track.
TEST(TrackTables, PhasesKeepTheirShapeOnEveryTrack)
{
	for (int t = 0; t < 9; t++) {
		// Point 14, the red-giant tip, is the brightest and coolest point before it.
		for (int i = 0; i < 14; i++) {
			EXPECT_GT(yt[t][14], yt[t][i]) << t << " " << i;
			EXPECT_LT(xt[t][14], xt[t][i]) << t << " " << i;
		}
		// Helium ignition drops the star from the tip.
		EXPECT_LT(yt[t][15], yt[t][14]) << t;
		// From 1.5 solar masses up the main sequence ends with a hook to hotter and brighter.
		if (t >= 2) {
			EXPECT_GT(xt[t][8], xt[t][7]) << t;
			EXPECT_GT(yt[t][8], yt[t][7]) << t;
		}
		// Blue loops of the massive stars are hottest at point 24.
		if (t >= 5) {
			for (int i = 14; i <= 30; i++)
				if (i != 24) {
					EXPECT_LT(xt[t][i], xt[t][24]) << t << " " << i;
				}
		}
	}
	for (int t = 0; t < wd; t++) {
		EXPECT_NEAR(xt[t][36], xt[t][35], 0.0051) << t;
		EXPECT_NEAR(yt[t][36], yt[t][35], 0.0101) << t;
		for (int i = 40; i < 50; i++)
			EXPECT_LT(xt[t][i + 1], xt[t][i]) << t << " " << i; // the dwarf cools
	}
}

// ---- gettrack ----

TEST(TrackInterpolation, TabulatedMassesGiveTheirTracksExactly)
{
	struct { double m; int k, t; } cases[] = {
		{0.8, 0, 0}, {1.0, 1, 1}, {1.5, 2, 2}, {2.0, 3, 3}, {3.0, 4, 4},
		{5.0, 5, 5}, {7.99, 6, 6}, {8.0, 7, 7}, {10.0, 7, 8},
	};
	for (auto c : cases) {
		EXPECT_EQ(lower(c.m), c.k) << c.m;
		reach(c.m);
		for (int i = 0; i <= npoint[c.t]; i++) {
			EXPECT_EQ(xx[i], xt[c.t][i]) << c.m << " " << i;
			EXPECT_EQ(yy[i], yt[c.t][i]) << c.m << " " << i;
		}
	}
}

TEST(TrackInterpolation, LowerTrackOnTheHundredthsGrid)
{
	// Lowest mass (in hundredths) of each lower track.
	const int from[8] = {80, 100, 150, 200, 300, 500, 799, 800};
	for (int c = 80; c <= 1000; c++) {
		int want = 0;
		while (want < 7 && c >= from[want + 1])
			want++;
		EXPECT_EQ(lower(c * 0.01), want) << c;
	}
}

// Weight of the upper track, read back from a point where the two tracks differ.
double weight(int k, int i)
{
	return (xx[i] - xt[k][i]) / (xt[k + 1][i] - xt[k][i]);
}

TEST(TrackInterpolation, WeightIsLinearInLogMass)
{
	ASSERT_EQ(lower(0.9), 0);
	reach(0.9);
	EXPECT_NEAR(weight(0, 0), 0.527835, 5e-7);
	EXPECT_NEAR(xx[0], 3.724837, 5e-7);
	EXPECT_NEAR(yy[0], -0.312474, 5e-7);
	for (int i = 0; i <= 50; i++)
		if (xt[1][i] != xt[0][i]) {
			EXPECT_NEAR(weight(0, i), 0.527835, 5e-7) << i;
		}

	ASSERT_EQ(lower(7.9), 5);
	reach(7.9);
	EXPECT_EQ(nxm, 50);
	EXPECT_NEAR(weight(5, 0), 0.975834, 5e-7);
	EXPECT_NEAR(weight(5, 45), 0.975834, 5e-7);
}

TEST(TrackInterpolation, ShorterTrackLeavesTheLongerOnesTailInPlace)
{
	reach(7.9);
	double x[60], y[60];
	for (int i = 0; i < 60; i++)
		x[i] = xx[i], y[i] = yy[i];
	// Up to 8.0 and its frame, as the window does it.
	ASSERT_TRUE(arrowkey(KEY_UP));
	display();
	ASSERT_EQ(mass, 8.0);
	EXPECT_EQ(nxm, 36);
	for (int i = 37; i <= 50; i++) {
		EXPECT_EQ(xx[i], x[i]) << i;
		EXPECT_EQ(yy[i], y[i]) << i;
		EXPECT_GT(xx[i], 4.0) << i; // a white dwarf's, not the stored zeros
	}
	for (int i = 51; i < 60; i++)
		EXPECT_EQ(xx[i], x[i]) << i;
}

// ---- the spline and the curve through it ----

TEST(TrackSpline, OneSolarMassTrack)
{
	reach(1.0);
	EXPECT_NEAR(hh[1], 0.220897, 5e-7);
	EXPECT_NEAR(xx1[0], 0.0181080, 5e-8);
	EXPECT_NEAR(yy1[0], 0.203715, 5e-7);
	EXPECT_NEAR(xx1[50], -0.0530918, 5e-8);
	EXPECT_NEAR(yy1[50], -0.225048, 5e-7);
	double x, y;
	trackpt(0, 0.5, &x, &y);
	EXPECT_NEAR(x, 3.757991, 5e-7);
	EXPECT_NEAR(y, -0.077534, 5e-7);
}

// Puts n + 1 points of a line into the track and splines it.
void line(int n, double x0, double y0, double dx, double dy)
{
	nxm = n;
	for (int i = 0; i <= n; i++) {
		xx[i] = x0 + i * dx;
		yy[i] = y0 + i * dy;
	}
	spline0();
}

TEST(TrackSpline, EvenPointsOnALineGiveThatLine)
{
	struct { int n; double x0, y0, dx, dy; } cases[] = {
		{2, 3.7, -0.5, 0.01, 0.3},     // the shortest track the spline handles
		{5, 4.5, 3.0, -0.05, -0.2},    // towards cooler and fainter
		{36, 3.5, 1.0, 0.0, 0.1},      // vertical: only log L changes
		{50, 3.4, 2.0, 0.02, 0.0},     // horizontal
		{50, 4.0, 0.0, 0.0, 0.0},      // one point repeated
	};
	for (auto c : cases) {
		line(c.n, c.x0, c.y0, c.dx, c.dy);
		double h = std::sqrt(std::sqrt(16 * c.dx * c.dx + c.dy * c.dy + 0.0001));
		for (int j = 1; j <= c.n; j++)
			EXPECT_NEAR(hh[j], h, 1e-12) << c.n << " " << j;
		for (int i = 0; i <= c.n; i++) {
			EXPECT_NEAR(xx1[i], c.dx / h, 1e-9) << c.n << " " << i;
			EXPECT_NEAR(yy1[i], c.dy / h, 1e-9) << c.n << " " << i;
		}
		for (int k = 0; k < c.n; k++)
			for (double f : {0.0, 0.1, 0.37, 0.5, 0.9}) {
				double x, y;
				trackpt(k, f, &x, &y);
				EXPECT_NEAR(x, c.x0 + (k + f) * c.dx, 1e-9) << c.n << " " << k << " " << f;
				EXPECT_NEAR(y, c.y0 + (k + f) * c.dy, 1e-9) << c.n << " " << k << " " << f;
			}
	}
}

TEST(TrackSpline, CoincidentPointsGetTheShortestSegment)
{
	nxm = 4;
	const double x[5] = {3.8, 3.7, 3.7, 3.6, 3.9}, y[5] = {0.0, 0.5, 0.5, 1.5, 2.0};
	for (int i = 0; i <= 4; i++)
		xx[i] = x[i], yy[i] = y[i];
	spline0();
	EXPECT_DOUBLE_EQ(hh[2], 0.1);
	for (int j : {1, 3, 4})
		EXPECT_GT(hh[j], 0.1) << j;
	for (int i = 0; i <= 4; i++) {
		EXPECT_TRUE(std::isfinite(xx1[i]) && std::isfinite(yy1[i])) << i;
		double px, py;
		trackpt(i, 0.0, &px, &py);
		EXPECT_EQ(px, x[i]) << i;
		EXPECT_EQ(py, y[i]) << i;
	}
}

// With parabolic end slopes the spline reproduces any quadratic in the parameter exactly,
// however unevenly the points are spaced.
TEST(TrackSpline, ReproducesAQuadraticOnUnevenSegments)
{
	const double x[7] = {3.7, 3.71, 3.5, 3.52, 4.4, 4.9, 4.8};
	const double y[7] = {0.0, 0.02, 3.2, 1.7, 1.71, 3.0, 0.6};
	nxm = 6;
	for (int i = 0; i <= 6; i++)
		xx[i] = x[i], yy[i] = y[i];
	spline0(); // sets hh, aa, bb for these uneven segments
	struct { double c0, c1, c2; } cases[] = {{1.0, 0.0, 0.0}, {0.5, -2.0, 0.0}, {-1.0, 0.3, 0.7}, {2.0, 1.0, -3.0}};
	for (auto c : cases) {
		double t = 0.0;
		for (int i = 0; i <= 6; i++) {
			if (i)
				t += hh[i];
			zz[i] = c.c0 + c.c1 * t + c.c2 * t * t;
		}
		spline(6);
		t = 0.0;
		for (int i = 0; i <= 6; i++) {
			if (i)
				t += hh[i];
			EXPECT_NEAR(zz1[i], c.c1 + 2 * c.c2 * t, 1e-9) << c.c2 << " " << i;
		}
	}
}

// Second derivative of one coordinate at the ends of segment j (point j-1 to j).
double d2end(const double *z, const double *m, int j)
{
	double h = hh[j];
	return (2 * m[j - 1] + 4 * m[j]) / h - 6 * (z[j] - z[j - 1]) / (h * h);
}
double d2start(const double *z, const double *m, int j)
{
	double h = hh[j];
	return 6 * (z[j] - z[j - 1]) / (h * h) - (4 * m[j - 1] + 2 * m[j]) / h;
}

TEST(TrackSpline, EveryReachableMassGivesASmoothFiniteCurve)
{
	for (double m : reachable()) {
		reach(m);
		int n = nxm;
		for (int j = 1; j <= n; j++)
			EXPECT_GE(hh[j], 0.1) << m << " " << j;
		for (int i = 0; i <= n; i++)
			for (double v : {xx[i], yy[i], xx1[i], yy1[i]})
				ASSERT_TRUE(std::isfinite(v)) << m << " " << i;
		for (int i = 1; i < n; i++) {
			EXPECT_GT(aa[i], 0.0);
			EXPECT_LT(aa[i], 1.0);
			for (auto [z, d] : {std::pair{xx, xx1}, {yy, yy1}}) {
				double a = d2end(z, d, i), b = d2start(z, d, i + 1);
				EXPECT_NEAR(a, b, 1e-9 * (1 + std::fabs(a) + std::fabs(b))) << m << " " << i;
			}
		}
		// The curve passes through every point, joining segment to segment.
		for (int k = 1; k <= n; k++) {
			double x0, y0, x1, y1;
			trackpt(k, 0.0, &x0, &y0);
			trackpt(k - 1, 1.0, &x1, &y1);
			EXPECT_EQ(x0, xx[k]) << m << " " << k;
			EXPECT_EQ(y0, yy[k]) << m << " " << k;
			EXPECT_EQ(x1, xx[k]) << m << " " << k;
			EXPECT_EQ(y1, yy[k]) << m << " " << k;
		}
		for (int k = 0; k < n; k++)
			for (int s = 1; s < 10; s++) {
				double x, y;
				trackpt(k, s * 0.1, &x, &y);
				ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << m << " " << k;
			}
	}
}

} // namespace
