// gl_basic.cpp: real GL level: integer vertices and bitmaps land where the model says.
#include "realgl.h"

namespace {

TEST_F(RealGl, IntegerVertexLightsExactlyItsPixel)
{
	glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
	glPointSize(1.0f);
	glBegin(GL_POINTS);
	for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}, {13, 571}})
		glVertex2i(x, y);
	glEnd();
	glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
	glBegin(GL_POINTS);
	glVertex2i(401, 300);
	glVertex2i(-1, 5);   // outside: nothing
	glVertex2i(800, 5);
	glEnd();
	EXPECT_EQ(gd::lit().size(), 7u);
	same();
}

TEST_F(RealGl, BitmapLandsWithItsBottomRowOnTheAnchor)
{
	// An asymmetric 16x16 pattern in a 4-byte stride: row j (bottom = 0) has bits j and 15 - j
	// set in its two bytes, plus a mark at the left of row 15.
	unsigned char bm[64] = {0};
	for (int j = 0; j < 16; j++) {
		int b1 = j, b2 = 15 - j;
		bm[j * 4 + b1 / 8] |= 0x80 >> (b1 % 8);
		bm[j * 4 + b2 / 8] |= 0x80 >> (b2 % 8);
	}
	bm[15 * 4] |= 0xE0;
	glColor4f(0.1f, 0.2f, 0.8f, 1.0f);
	glRasterPos2i(312, 24);
	glBitmap(16, 16, 0.0f, 0.0f, 16.0f, 0.0f, bm);
	glColor4f(1.0f, 1.0f, 0.2f, 1.0f);
	glRasterPos2i(10, 5); // only the bottom six rows are inside
	glBitmap(16, 16, 0.0f, 0.0f, 16.0f, 0.0f, bm);
	glRasterPos2i(-1, 100); // invalid raster position: nothing
	glBitmap(16, 16, 0.0f, 0.0f, 16.0f, 0.0f, bm);
	glRasterPos2i(790, 100); // clipped at the right edge
	glBitmap(16, 16, 0.0f, 0.0f, 16.0f, 0.0f, bm);
	auto lit = gd::lit();
	EXPECT_TRUE(lit.count({312, 24}));    // bottom row, bit 0
	EXPECT_TRUE(lit.count({312, 9}));     // top row, leftmost mark
	EXPECT_FALSE(lit.count({312, 8}));
	EXPECT_TRUE(lit.count({10, 5}));
	EXPECT_FALSE(lit.count({-1 + 16, 100}));
	same();
}

}
