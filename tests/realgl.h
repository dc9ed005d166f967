// realgl.h: fixture for tests that draw through the double into a real Mesa context and
// compare GL's pixels with the double's model framebuffer.
#ifndef REALGL_H
#define REALGL_H

#include <gtest/gtest.h>

#include "offscreen.h"
#include "gldouble.h"
#include "internal.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>

class RealGl : public ::testing::Test {
protected:
	static inline bool ok;
	static inline std::string why;
	static void SetUpTestSuite()
	{
		if (!ok && why.empty()) {
			ok = egl::open(why);
			if (ok)
				gd::forward(egl::proc);
		}
	}
	// A fresh frame as the viewer starts one: init, the first reshape, a cleared window.
	void SetUp() override
	{
		if (!ok)
			GTEST_FAIL() << "no Mesa context: " << why;
		gd::reset();
		init();
		resize(800, 600);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	// Every pixel that GL drew agrees with the model within one unit per channel.
	void same()
	{
		glFlush();
		auto px = egl::read();
		int bad = 0;
		for (int y = 0; y < gd::H; y++)
			for (int x = 0; x < gd::W; x++)
				for (int c = 0; c < 4; c++) {
					int want = (int)std::lround(gd::fb[y][x][c] * 255.0f);
					int got = px[(y * gd::W + x) * 4 + c];
					if (std::abs(want - got) > 1 && bad++ < 10)
						ADD_FAILURE() << "pixel (" << x << "," << y << ") channel " << c
							      << ": GL " << got << ", model " << want;
				}
		EXPECT_EQ(bad, 0);
		EXPECT_TRUE(gd::errors.empty());
	}
};

#endif
