// gl_raster.cpp: real GL level: lines, circles and discs light the same pixels in Mesa as in the model.
#include <gtest/gtest.h>

#include "realgl.h"

#include <climits>

namespace {

TEST_F(RealGl, LinesInEveryOctantAndAcrossEveryEdge)
{
	glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
	for (auto [u, v] : {std::pair{40, 15}, {15, 40}, {-40, 15}, {-15, 40}, {40, -15}, {15, -40},
			    {-40, -15}, {-15, -40}, {30, 30}, {-30, 30}, {0, 25}, {25, 0}})
		gline(200, 200, 200 + u, 200 + v);
	glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
	gline(-10, -10, 10, 10);
	gline(790, 10, 810, 12);
	gline(10, 590, 12, 610);
	gline(-4, 50, 3, 53);
	gline(400, -5, 400, 3);
	glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
	gline(INT_MIN, 0, INT_MAX, 599);
	gline(-20000, 100, 20000, 101);
	EXPECT_GT(gd::lit().size(), 2000u);
	same();
}

TEST_F(RealGl, CirclesEllipsesAndDiscs)
{
	glColor4f(1.0f, 1.0f, 0.2f, 1.0f);
	for (auto [x, r] : {std::pair{110, 1}, {125, 2}, {145, 3}, {220, 35}})
		gcircle(x, 100, r, r);
	gcircle(400, 100, 3, 2);
	gcircle(420, 100, 2, 1);
	gcircle(600, 300, 93, 93);
	gcircle(3, 3, 10, 10); // partly off the window: GL drops the rest
	glColor4f(0.6f, 0.7f, 1.0f, 1.0f);
	for (int r : {1, 2, 3, 5})
		gcirclef(100 + 15 * r, 400, r, r);
	gcirclef(805, 300, 10, 10);
	gcirclef(1, 2, 5, 5);
	gcirclef(300, 500, 40, 25);
	same();
}

}
