// gl_frame.cpp: real GL level: whole frames in Mesa equal the model framebuffer.
#include "realgl.h"

namespace {

TEST_F(RealGl, WholeFramesForASpreadOfStates)
{
	start(); // the diagram's scales: without them every line collapses onto a few pixels
	for (double m : {0.8, 1.0, 1.4, 2.0, 2.1, 5.0, 7.9, 8.0, 10.0})
		for (int step : {0, 40, 70, 150, 176, 180, 189})
			for (int style : {0, 1}) {
				SCOPED_TRACE(testing::Message() << "mass " << m << " step " << step << " style " << style);
				gd::reset();
				init();
				resize(800, 600);
				mass = m, istep = step, isw = style;
				display();
				EXPECT_GT(gd::lit().size(), 3000u);
				same();
				if (HasFailure())
					return;
			}
}

}
