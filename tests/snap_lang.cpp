// snap_lang.cpp: vevo-snap's --lang and --colors: the English captions and the high-contrast map in
// its images, and their option values.
#include <gtest/gtest.h>

#include "contrast.h"
#include "expect.h"
#include "latin.h"
#include "snap_run.h"

#include <array>
#include <string>
#include <vector>

namespace {

// The argument list is taken by value, so the -o pair added here never reaches the caller's copy.
// A failed run is recorded without stopping the test, which is why callers assert on the width.
xd::image shot(const snap::tmpdir &d, std::vector<std::string> args, const char *name = "f.png")
{
	args.push_back("-o");
	args.push_back(d / name);
	auto r = snap::run(args);
	EXPECT_EQ(r.status, 0) << r.err;
	return snap::readpng(d / name);
}

// Options as given on the command line, then the captions expected for them. Mass and age are
// padded on the left to five characters: "1.0" becomes " 1.00".
struct state {
	const char *mass, *step, *style, *masscap, *age;
	expect::text stage;
};
const state states[] = {
	{"1.0", "0", "filled", " 1.00", "  0.0", expect::ms},
	{"1.0", "176", "open", " 1.00", "120.7", expect::pn},
	{"2.0", "40", "filled", " 2.00", "10.80", expect::sub},
	{"8.0", "180", "open", " 8.00", " 0.41", expect::sn},
};

std::vector<std::string> args(const state &s)
{
	return {"--mass", s.mass, "--step", s.step, "--style", s.style};
}

TEST(SnapLang, EnglishIsTheJapaneseFrameWithLatinCaptions)
{
	snap::tmpdir d;
	for (const state &s : states) {
		SCOPED_TRACE(std::string(s.mass) + " step " + s.step);
		xd::image ja = shot(d, args(s), "ja.png");
		auto a = args(s);
		a.insert(a.end(), {"--lang", "en"});
		xd::image en = shot(d, a, "en.png");
		// Fatal, since the loops below index both buffers as 800 pixels wide.
		ASSERT_EQ(ja.w, 800);
		ASSERT_EQ(en.w, 800);
		// Given as ja, the language is the default.
		a = args(s);
		// The form with = here, two separate arguments above: both spellings are exercised.
		a.push_back("--lang=ja");
		EXPECT_TRUE(shot(d, a, "ja2.png") == ja);
		int bad = 0;
		for (int y = 0; y < 600; y++)
			for (int x = 0; x < 800; x++) {
				// Three bytes a pixel, rows without padding: pixel (2,1) starts at (800 + 2) * 3 =
				// 2406.
				const unsigned char *p = &en.rgb[(y * 800 + x) * 3], *q = &ja.rgb[(y * 800 + x) * 3];
				bool inband = y >= latin::top && y < latin::top + latin::rows;
				// The && chain reaches bad++ only for a differing pixel outside the caption band,
				// so all of those are counted but only the first five reported.
				if (!inband && !(p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) && bad++ < 5)
					ADD_FAILURE() << "pixel (" << x << "," << y << ")";
			}
		EXPECT_EQ(bad, 0);
		// The inner function holds a reference, so the image must outlive it.
		auto px = [](const xd::image &im) {
			return [&im](int x, int y) {
				const unsigned char *p = &im.rgb[(y * 800 + x) * 3];
				return std::array<int, 3>{p[0], p[1], p[2]};
			};
		};
		std::string why;
		// The band's rows, exempt in the loop above, are checked here against the row built from
		// this state's captions.
		EXPECT_EQ(latin::wrongband(latin::row(s.masscap, s.age, s.stage), px(en), px(ja), why), 0) << why;
		EXPECT_EQ(why, "");
	}
}

// Works on its own copy, so the plain frame stays available for comparison.
xd::image mapped(xd::image im)
{
	for (size_t i = 0; i < im.rgb.size(); i += 3) {
		contrast::rgb c = contrast::mapped({im.rgb[i], im.rgb[i + 1], im.rgb[i + 2]});
		im.rgb[i] = (unsigned char)c.r, im.rgb[i + 1] = (unsigned char)c.g, im.rgb[i + 2] = (unsigned char)c.b;
	}
	return im;
}

TEST(SnapColours, ContrastIsTheFrameThroughTheMap)
{
	snap::tmpdir d;
	for (const state &s : states)
		for (std::vector<std::string> extra :
		     {std::vector<std::string>{}, {"--lang", "en"}, {"--scale", "2"}, {"--colors=normal"}}) {
			std::string what = std::string(s.mass) + " step " + s.step;
			for (auto &e : extra)
				what += " " + e;
			SCOPED_TRACE(what);
			auto a = args(s);
			a.insert(a.end(), extra.begin(), extra.end());
			xd::image plain = shot(d, a, "plain.png");
			if (extra.size() == 1 && extra[0] == "--colors=normal") {
				EXPECT_TRUE(plain == shot(d, args(s), "default.png")) << "normal is the default";
				// Going on would add a second --colors, which is refused as given twice.
				continue;
			}
			a.insert(a.end(), {"--colors", "contrast"});
			xd::image hc = shot(d, a, "hc.png");
			ASSERT_GT(plain.w, 0);
			// If the map changed nothing in this frame, the next check would pass even with the
			// option ignored.
			EXPECT_FALSE(hc == plain);
			EXPECT_TRUE(hc == mapped(plain));
		}
}

// The table holds both languages whatever the picture's language.
TEST(SnapLang, TableIsTheSameInEitherLanguage)
{
	snap::tmpdir d;
	auto a = snap::run({"--mass", "2.5", "--life", "--csv", d / "a.csv"});
	auto b = snap::run({"--mass", "2.5", "--life", "--lang", "en", "--colors", "contrast", "--csv", d / "b.csv"});
	ASSERT_EQ(a.status, 0) << a.err;
	ASSERT_EQ(b.status, 0) << b.err;
	auto read = [](const std::string &p) {
		std::string s;
		FILE *f = std::fopen(p.c_str(), "rb");
		// An int, so that a byte of 0xFF is not taken for EOF. A file that cannot be opened reads
		// as empty.
		for (int c; f && (c = std::fgetc(f)) != EOF;)
			s += (char)c;
		if (f)
			std::fclose(f);
		return s;
	};
	EXPECT_EQ(read(d / "a.csv"), read(d / "b.csv"));
	// Two unreadable files would also compare equal.
	EXPECT_FALSE(read(d / "a.csv").empty());
}

TEST(SnapLang, BadValuesAreRefusedWithTheChoices)
{
	snap::tmpdir d;
	struct {
		std::vector<std::string> args;
		const char *says;
	} cases[] = {
		{{"--lang", "de"}, "--lang 'de': ja or en"},
		{{"--lang", "EN"}, "--lang 'EN': ja or en"},
		{{"--lang="}, "--lang '': ja or en"},
		{{"--colors", "high"}, "--colors 'high': normal or contrast"},
		{{"--lang", "en", "--lang", "ja"}, "--lang given twice"},
		{{"--colors", "contrast", "--colors=normal"}, "--colors given twice"},
		{{"--lang"}, "--lang needs a value: ja or en"},
		{{"--colors"}, "--colors needs a value: normal or contrast"},
	};
	for (auto &c : cases) {
		auto a = c.args;
		// Put in front, so the option under test stays last: "--lang=" gets an output, a bare
		// "--lang" runs alone.
		if (a.size() > 1 || a[0].find('=') != std::string::npos)
			a.insert(a.begin(), {"-o", d / "x.png"});
		SCOPED_TRACE(a.back());
		auto r = snap::run(a);
		EXPECT_EQ(r.status, 2);
		EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
		// Even with -o given, a refused run leaves no file.
		EXPECT_EQ(d.list(), std::vector<std::string>{});
	}
	auto h = snap::run({"--help"});
	EXPECT_NE(h.out.find("--lang LANG"), std::string::npos);
	EXPECT_NE(h.out.find("--colors MAP"), std::string::npos);
}

}
