// gl_diagram.cpp: real GL level: the diagram, star symbols and their colours in Mesa equal the model.
#include <gtest/gtest.h>

#include "realgl.h"
#include "viewstate.h"

namespace {

// The start state with the sun's track after its frame, on a cleared window.
void sun()
{
	reach(1.0);
	glClear(GL_COLOR_BUFFER_BIT);
}

TEST_F(RealGl, DiagramWithTrackFrameLabelsAndReferenceLines)
{
	sun();
	hr();
	EXPECT_GT(gd::lit().size(), 3000u);
	same();
}

TEST_F(RealGl, StarsInEveryColourBandAndBothStyles)
{
	sun();
	// one star per colour band, discs above, circles below
	const double bands[] = {3.5, 3.65, 3.75, 3.8, 3.9, 4.1, 4.3, 4.6};
	for (int style : {1, 0}) {
		isw = style;
		for (double x : bands) {
			double y = style ? 3.0 : 1.0;
			spect(x);
			drawstar(x, y, 10);
		}
	}
	same();
}

TEST_F(RealGl, SupernovaRingAndSymbolsCutByTheWindowEdge)
{
	sun();
	mass = 8.0;
	for (int style : {0, 1}) {
		isw = style;
		spect(3.535);
		drawstar(3.535, 4.4 - 3.0 * style, 36);
	}
	isw = 1;
	spect(5.58);
	drawstar(5.58, 4.8, 10); // big disc over the top-left corner
	isw = 0;
	spect(3.2);
	drawstar(3.2, -1.5, 10); // circle over the bottom-right corner
	same();
}

}
