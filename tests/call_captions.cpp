// call_captions.cpp: call level: the captions in English: the Japanese frame but for the caption band,
// whose cells hold the font's Latin glyphs for the English texts.
#include <gtest/gtest.h>

#include "expect.h"
#include "gldouble.h"
#include "latin.h"
#include "startup.h"
#include "internal.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// States with the mass and age as the captions print them (the age model's figures) and the
// stage the star is in; the supernova's ring reaches up into the caption band.
struct state {
	double m;
	int step, style;
	const char *mass, *age;
	expect::text stage;
};
const state states[] = {
	{1.0, 0, 1, " 1.00", "  0.0", expect::ms},   {1.0, 23, 0, " 1.00", " 75.8", expect::ms},
	{1.0, 55, 1, " 1.00", "112.2", expect::sub}, {1.0, 60, 0, " 1.00", "114.5", expect::rg},
	{1.0, 70, 1, " 1.00", "119.3", expect::heb}, {1.0, 150, 1, " 1.00", "120.4", expect::agb},
	{1.0, 176, 0, " 1.00", "120.7", expect::pn}, {1.0, 189, 1, " 1.00", "120.8", expect::wd},
	{0.8, 189, 0, " 0.80", "273.0", expect::wd}, {2.0, 40, 1, " 2.00", "10.80", expect::sub},
	{8.0, 180, 0, " 8.00", " 0.41", expect::sn}, {10.0, 0, 1, "10.00", " 0.00", expect::ms},
};

struct frame {
	std::vector<gd::call> log; // the calls of this frame alone
	std::vector<float> rgb;    // the model framebuffer, row by row
};

// The window's frame of the state, in English when en; the language is Japanese afterwards.
frame draw(const state &s, bool en)
{
	windowframe(s.m, s.step, s.style);
	size_t mark = gd::log.size();
	lang = en;
	display();
	lang = 0;
	EXPECT_TRUE(gd::errors.empty());
	frame f;
	f.log.assign(gd::log.begin() + mark, gd::log.end());
	for (int y = 0; y < gd::H; y++)
		for (int x = 0; x < gd::W; x++)
			f.rgb.insert(f.rgb.end(), gd::fb[y][x], gd::fb[y][x] + 3);
	return f;
}

bool inband(int y) { return y >= latin::top && y < latin::top + latin::rows; }

std::string name(const state &s)
{
	return std::string("mass") + s.mass + " step " + std::to_string(s.step) + " style " + std::to_string(s.style);
}

TEST(English, SameFrameAsJapaneseOutsideTheCaptionBand)
{
	for (const state &s : states) {
		SCOPED_TRACE(name(s));
		frame ja = draw(s, false), en = draw(s, true);
		int differ = 0, inside = 0;
		for (int y = 0; y < gd::H; y++)
			for (int x = 0; x < gd::W; x++)
				for (int c = 0; c < 3; c++) {
					size_t i = (y * gd::W + x) * 3 + c;
					if (ja.rgb[i] != en.rgb[i])
						(inband(y) ? inside : differ)++;
				}
		EXPECT_EQ(differ, 0);
		EXPECT_GT(inside, 0) << "the captions are the same";
	}
}

// The band holds the glyphs of the expected English texts in white and nothing else but the
// star, and every glyph drawn on the caption row is a half-width one that ends by column 799.
TEST(English, CaptionCellsAreTheFontsLatinGlyphs)
{
	for (const state &s : states) {
		SCOPED_TRACE(name(s));
		frame ja = draw(s, false), en = draw(s, true);
		auto px = [](const frame &f) {
			return [&f](int x, int y) {
				std::array<int, 3> p;
				for (int c = 0; c < 3; c++)
					p[c] = (int)std::lround(f.rgb[(y * gd::W + x) * 3 + c] * 255.0f);
				return p;
			};
		};
		std::string why;
		EXPECT_EQ(latin::wrongband(latin::row(s.mass, s.age, s.stage), px(en), px(ja), why), 0) << why;
		EXPECT_EQ(why, "");
		int glyphs = 0;
		for (size_t i = 1; i < en.log.size(); i++)
			if (en.log[i].fn == "glBitmap" && en.log[i - 1].a[1] == expect::yrow) {
				glyphs++;
				EXPECT_EQ(en.log[i].a[0], 8);
				EXPECT_LE(en.log[i - 1].a[0] + 8, gd::W);
			}
		size_t cells = 0;
		for (auto &c : latin::row(s.mass, s.age, s.stage))
			cells += c.text.size();
		EXPECT_EQ(glyphs, (int)cells);
	}
}

// Every English stage caption fits the row beside the widest mass and age.
TEST(English, EveryStageFitsBesideTheWidestMassAndAge)
{
	for (const expect::text &t : expect::stages) {
		std::string why;
		latin::band(latin::row("10.00", "273.0", t), why);
		EXPECT_EQ(why, "") << t.en;
	}
}

// The language is a setting of the frame alone: a Japanese frame drawn after an English one is
// the same as before, call for call, and start() puts the language back to Japanese.
TEST(English, JapaneseAgainAfterEnglish)
{
	const state &s = states[4];
	frame before = draw(s, false);
	draw(s, true);
	frame after = draw(s, false);
	ASSERT_EQ(before.log.size(), after.log.size());
	for (size_t i = 0; i < before.log.size(); i++) {
		EXPECT_EQ(before.log[i].fn, after.log[i].fn) << i;
		EXPECT_EQ(before.log[i].a, after.log[i].a) << i;
	}
	EXPECT_TRUE(before.rgb == after.rgb);
	lang = 1;
	start();
	EXPECT_EQ(lang, 0);
}

}
