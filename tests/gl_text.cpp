// gl_text.cpp: real GL level: text bitmaps land in Mesa where the model framebuffer puts them.
#include <gtest/gtest.h>

#include "realgl.h"

namespace {

TEST_F(RealGl, TextLetterAOnItsAnchor)
{
	glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
	render_jstring(10, 100, "A");
	EXPECT_FALSE(gd::lit().empty());
	same();
}

TEST_F(RealGl, TextCaptionsMixedWidthsInColour)
{
	glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
	render_jstring(48, 24, "質量: 1.00");
	render_jstring(160, 24, "年齢:105.0 億年");
	render_jstring(312, 24, "段階: ");
	render_jstring(360, 24, "ヘリウム燃焼 (He→C,O) [クランプ星/ブルーループ星]");
	glColor4f(0.1f, 0.2f, 0.8f, 1.0f);
	render_jstring(13, 61, "    L");
	render_jstring(720, 82, "R=1000");
	render_jstring(697, 585, "3000 K");
	render_jstring(100, 300, "a\xEF\xBD\xB1\xE6\xBC\xBE\t\xEF\xBE\x9F~\\\xC2\xA5");
	same();
}

TEST_F(RealGl, TextAtTheWindowEdges)
{
	glColor4f(0.3f, 0.4f, 1.0f, 1.0f);
	render_jstring(-8, 100, "HM");      // first anchor outside: only M
	render_jstring(795, 200, "HM");     // H clipped at the right edge, M not drawn
	render_jstring(10, 5, "段階HM");    // only the bottom six rows
	render_jstring(10, 599, "段階HM");  // on the last row
	render_jstring(10, 600, "HM");      // anchor below the window: nothing
	render_jstring(10, -1, "HM");       // anchor above the window: nothing
	same();
}

}
