// web_module.cpp: the browser edition's module built natively: its buffer and the functions the page
// calls for the language, the colours, the numbers, the cluster and the kept tracks.
#include <gtest/gtest.h>

#include "contrast.h"
#include "expect.h"
#include "latin.h"
#include "internal.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
void vevo_start(void);
int vevo_arrowkey(int key);
void vevo_frame(void);
unsigned char *vevo_buffer(void);
double vevo_mass(void);
int vevo_step(void);
int vevo_shown(void);
void vevo_setlang(int en);
void vevo_setcolors(int contrast);
int vevo_last(void);
void vevo_settle(void);
const char *vevo_csvhead(void);
const char *vevo_csvrow(int s);
double vevo_age(int s);
double vevo_teff(int s);
double vevo_lum(int s);
double vevo_rad(int s);
int vevo_stageof(int s);
int vevo_nstages(void);
const char *vevo_stagename(int k, int en);
int vevo_runs(void);
int vevo_runfirst(int k);
int vevo_runlast(int k);
const char *vevo_agetext(void);
void vevo_setcluster(int on);
void vevo_setage(double a);
double vevo_age0(void);
int vevo_keep(double m);
int vevo_unkeep(int k);
int vevo_nkept(void);
double vevo_kept(int k);
int vevo_keptcolour(int k);
int vevo_nmasses(void);
double vevo_clustermass(int k);
int vevo_clusterstep(double m, double a);
int vevo_mlast(double m);
double vevo_mage(double m, int s);
double vevo_mteff(double m, int s);
double vevo_mlum(double m, int s);
double vevo_mrad(double m, int s);
int vevo_mstage(double m, int s);
const char *vevo_clusterrow(int k, double a);
int vevo_nkeyhelp(void);
const char *vevo_keyhelp(int k);
}

namespace {

using buffer = std::vector<unsigned char>;

// The page's state: its start, then mass and step reached through the keys.
void reachkeys(int ups, int rights)
{
	istep = 0; // the page starts once, at step 0; vevo_start() leaves the step alone
	vevo_start();
	vevo_frame();
	for (int i = 0; i < ups; i++)
		vevo_arrowkey(ups > 0 ? KEY_UP : KEY_DOWN);
	for (int i = 0; i < rights; i++)
		vevo_arrowkey(KEY_RIGHT);
}

buffer frame()
{
	vevo_frame();
	return buffer(vevo_buffer(), vevo_buffer() + picw * pich * 4);
}

struct state {
	int ups, rights;
	const char *mass, *age;
	expect::text stage;
};
const state states[] = {
	{0, 0, " 1.00", "  0.0", expect::ms},
	{0, 70, " 1.00", "119.3", expect::heb},
	{10, 40, " 2.00", "10.80", expect::sub},
	{70, 180, " 8.00", " 0.41", expect::sn},
};

class WebModule : public ::testing::Test {
protected:
	void TearDown() override
	{
		vevo_setlang(0);
		vevo_setcolors(0);
		vevo_setcluster(0);
		vevo_setage(-1.0);
		while (vevo_nkept())
			vevo_unkeep(0);
	}
};

TEST_F(WebModule, EnglishFrameDiffersOnlyInTheCaptionBand)
{
	for (const state &s : states) {
		SCOPED_TRACE(s.mass + std::string(" ") + std::to_string(s.rights));
		reachkeys(s.ups, s.rights);
		buffer ja = frame();
		vevo_setlang(1);
		buffer en = frame();
		int bad = 0;
		for (int y = 0; y < pich; y++)
			for (int x = 0; x < picw; x++) {
				bool inband = y >= latin::top && y < latin::top + latin::rows;
				bool same = std::memcmp(&en[(y * picw + x) * 4], &ja[(y * picw + x) * 4], 4) == 0;
				if (!inband && !same && bad++ < 5)
					ADD_FAILURE() << "pixel (" << x << "," << y << ")";
				if (en[(y * picw + x) * 4 + 3] != 255 && bad++ < 5)
					ADD_FAILURE() << "alpha at (" << x << "," << y << ")";
			}
		EXPECT_EQ(bad, 0);
		auto px = [](const buffer &b) {
			return [&b](int x, int y) {
				const unsigned char *p = &b[(y * picw + x) * 4];
				return std::array<int, 3>{p[0], p[1], p[2]};
			};
		};
		std::string why;
		EXPECT_EQ(latin::wrongband(latin::row(s.mass, s.age, s.stage), px(en), px(ja), why), 0) << why;
		EXPECT_EQ(why, "");
		EXPECT_STREQ(vevo_stagename(vevo_stageof(vevo_shown()), 1), s.stage.en);
		EXPECT_STREQ(vevo_stagename(vevo_stageof(vevo_shown()), 0), s.stage.ja);
		vevo_setlang(0);
		EXPECT_TRUE(frame() == ja) << "Japanese again";
	}
}

// The page may choose the language before the module starts; the start keeps it.
TEST_F(WebModule, LanguageChosenBeforeTheStartHolds)
{
	reachkeys(0, 0);
	buffer ja = frame();
	vevo_setlang(1);
	buffer en = frame();
	vevo_setlang(0);
	vevo_setlang(1);
	reachkeys(0, 0);
	EXPECT_TRUE(frame() == en);
	EXPECT_FALSE(en == ja);
}

TEST_F(WebModule, ContrastFrameIsTheFrameThroughTheMap)
{
	for (const state &s : states)
		for (int en : {0, 1}) {
			SCOPED_TRACE(s.mass + std::string(" ") + std::to_string(s.rights) + (en ? " English" : ""));
			vevo_setlang(en);
			reachkeys(s.ups, s.rights);
			buffer plain = frame();
			vevo_setcolors(1);
			buffer hc = frame();
			vevo_setcolors(0);
			int bad = 0, changed = 0;
			for (int p = 0; p < picw * pich; p++) {
				contrast::rgb was = {plain[4 * p], plain[4 * p + 1], plain[4 * p + 2]};
				contrast::rgb want = contrast::mapped(was), got = {hc[4 * p], hc[4 * p + 1], hc[4 * p + 2]};
				changed += !(want == was);
				if ((!(got == want) || hc[4 * p + 3] != plain[4 * p + 3]) && bad++ < 5)
					ADD_FAILURE() << "pixel " << p % picw << "," << p / picw;
			}
			EXPECT_EQ(bad, 0);
			EXPECT_GT(changed, 1000);
			EXPECT_TRUE(frame() == plain) << "own colours again";
		}
}

// The numbers of the settled track, without a frame: the last step, vevo-snap's header and rows.
TEST_F(WebModule, TableOfTheSettledTrack)
{
	EXPECT_STREQ(vevo_csvhead(), csvhead);
	struct {
		int ups, last;
		double mass;
	} cases[] = {{0, 189, 1.0}, {-2, 189, 0.8}, {69, 189, 7.9}, {70, 180, 8.0}, {95, 180, 10.0}};
	for (auto c : cases) {
		SCOPED_TRACE(c.mass);
		istep = 0;
		vevo_start();
		for (int i = 0; i < std::abs(c.ups); i++)
			vevo_arrowkey(c.ups > 0 ? KEY_UP : KEY_DOWN);
		vevo_settle();
		EXPECT_EQ(vevo_mass(), c.mass);
		EXPECT_EQ(vevo_last(), c.last);
		for (int s = 0; s <= c.last; s++) {
			char row[rowmax];
			csvrow(s, row);
			ASSERT_STREQ(vevo_csvrow(s), row) << s;
		}
		// Outside the track: the nearest step's row, never a row past the track.
		std::string first = vevo_csvrow(0), last = vevo_csvrow(c.last);
		EXPECT_EQ(vevo_csvrow(-1), first);
		EXPECT_EQ(vevo_csvrow(c.last + 9), last);
	}
}

// The numbers the page shows are the table's before it rounds them: printed as the table
// prints them, they give the table's fields.
TEST_F(WebModule, NumbersOfAStepAreTheTablesFields)
{
	for (int ups : {-2, 0, 13, 69, 70, 92}) {
		istep = 0;
		vevo_start();
		for (int i = 0; i < std::abs(ups); i++)
			vevo_arrowkey(ups > 0 ? KEY_UP : KEY_DOWN);
		vevo_settle();
		SCOPED_TRACE(vevo_mass());
		for (int s = 0; s <= vevo_last(); s++) {
			char want[rowmax], got[rowmax];
			csvrow(s, want);
			std::string row = want;
			std::string stage = row.substr(row.find(",\"") + 1);
			// step, age, log Teff, Teff, log L, L, R: the logarithms are the table's own.
			double lt, ll;
			ASSERT_EQ(std::sscanf(want, "%*d,%*f,%lf,%*f,%lf,", &lt, &ll), 2);
			std::snprintf(got, sizeof got, "%d,%.4f,%.4f,%.0f,%.4f,%.6g,%.6g,", s, vevo_age(s), lt, vevo_teff(s), ll,
				      vevo_lum(s), vevo_rad(s));
			ASSERT_EQ(std::string(got), row.substr(0, row.size() - stage.size())) << s;
			int k = vevo_stageof(s);
			ASSERT_TRUE(k >= 0 && k < vevo_nstages());
			std::string q = std::string("\"") + vevo_stagename(k, 0) + "\",\"" + vevo_stagename(k, 1) + "\"\n";
			ASSERT_EQ(stage, q) << s;
		}
	}
	EXPECT_STREQ(vevo_stagename(-1, 0), "");
	EXPECT_STREQ(vevo_stagename(vevo_nstages(), 1), "");
}

// 7.9 at step 185 raised to 8.0: the step stays 185, the frame shows 180, and every number the
// page reads is step 180's.
TEST_F(WebModule, ShownStepAfterTheTrackShrinks)
{
	reachkeys(69, 185);
	vevo_frame();
	ASSERT_EQ(vevo_step(), 185);
	vevo_arrowkey(KEY_UP);
	vevo_frame();
	EXPECT_EQ(vevo_step(), 185);
	EXPECT_EQ(vevo_last(), 180);
	EXPECT_EQ(vevo_shown(), 180);
	EXPECT_EQ(vevo_age(vevo_step()), vevo_age(180));
	EXPECT_EQ(vevo_stageof(vevo_step()), vevo_stageof(180));
	EXPECT_STREQ(vevo_stagename(vevo_stageof(vevo_shown()), 1), expect::sn.en);
}

struct run {
	int first, last;
	expect::text stage;
};

// The runs of one stage each, by step and by stage number: at 8.0 the supernova is a run of one
// step, and the planetary nebula and white dwarf have none.
TEST_F(WebModule, StageRunsByStageNumber)
{
	const std::vector<run> dwarf = {{0, 39, expect::ms},    {40, 59, expect::sub},   {60, 69, expect::rg},
					{70, 149, expect::heb}, {150, 175, expect::agb}, {176, 178, expect::pn},
					{179, 189, expect::wd}};
	const std::vector<run> supernova = {{0, 39, expect::ms},    {40, 59, expect::sub},
					    {60, 69, expect::rg},   {70, 149, expect::heb},
					    {150, 179, expect::agb}, {180, 180, expect::sn}};
	for (int ups : {0, 13, 70}) {
		vevo_start();
		for (int i = 0; i < ups; i++)
			vevo_arrowkey(KEY_UP);
		vevo_settle();
		SCOPED_TRACE(vevo_mass());
		const auto &want = ups < 70 ? dwarf : supernova;
		ASSERT_EQ(vevo_runs(), (int)want.size());
		for (int k = 0; k < (int)want.size(); k++) {
			EXPECT_EQ(vevo_runfirst(k), want[k].first);
			EXPECT_EQ(vevo_runlast(k), want[k].last);
			for (int en : {0, 1})
				EXPECT_STREQ(vevo_stagename(vevo_stageof(want[k].first), en), en ? want[k].stage.en : want[k].stage.ja);
		}
		EXPECT_EQ(vevo_stageof(want.back().first), ups < 70 ? stagewd : stagesn);
		EXPECT_EQ(vevo_runfirst(-1), -1);
		EXPECT_EQ(vevo_runlast((int)want.size()), -1);
	}
}

// ---- the cluster and the kept tracks ----

// The kept tracks' colours the page reads are those of the legend's line samples in the frame,
// in both colour maps, each at least 3:1 against the frame's black; a track keeps its colour when
// one before it is removed.
TEST_F(WebModule, KeptColoursAreTheLegendsAsDrawnInBothMaps)
{
	for (int hc : {0, 1}) {
		SCOPED_TRACE(hc ? "high contrast" : "own colours");
		reachkeys(0, 0);
		vevo_setcolors(hc);
		vevo_setcluster(1);
		for (double m : {1.0, 5.0, 2.5})
			ASSERT_EQ(vevo_keep(m), 1);
		EXPECT_EQ(vevo_keep(1.0), 0);
		EXPECT_EQ(vevo_keptcolour(3), -1);
		buffer b = frame();
		auto px = [&b](int x, int y) {
			const unsigned char *p = &b[(y * picw + x) * 4];
			return contrast::rgb{p[0], p[1], p[2]};
		};
		const contrast::rgb black = px(0, pich - 1);
		EXPECT_TRUE(black == (contrast::rgb{0, 0, 0}));
		std::vector<int> colours;
		for (int k = 0; k < 3; k++) {
			int c = vevo_keptcolour(k);
			contrast::rgb want = {c >> 16 & 255, c >> 8 & 255, c & 255};
			// The line sample: 16 pixels on row 38, from x = 360 + 144 k.
			for (int x = 360 + 144 * k; x < 376 + 144 * k; x++)
				EXPECT_TRUE(px(x, 38) == want) << "track " << k << " x " << x;
			EXPECT_GE(contrast::ratio(want, black), 3.0) << "track " << k;
			colours.push_back(c);
		}
		EXPECT_NE(colours[0], colours[1]);
		EXPECT_NE(colours[1], colours[2]);
		EXPECT_NE(colours[0], colours[2]);
		ASSERT_EQ(vevo_unkeep(0), 1);
		EXPECT_EQ(vevo_kept(0), 5.0);
		EXPECT_EQ(vevo_keptcolour(0), colours[1]);
		EXPECT_EQ(vevo_keptcolour(1), colours[2]);
		vevo_setcolors(0);
		vevo_setcluster(0);
		while (vevo_nkept())
			vevo_unkeep(0);
	}
}

// The high-contrast cluster frame is the cluster frame with the map applied to each pixel: the
// dots, the turn-off, the kept tracks and the legend keep their colours.
TEST_F(WebModule, ContrastClusterFrameIsTheFrameThroughTheMap)
{
	for (double age : {-1.0, 3.5, 35.0}) {
		SCOPED_TRACE(age);
		reachkeys(30, 70);
		vevo_setcluster(1);
		vevo_keep(1.0), vevo_keep(10.0), vevo_keep(2.0);
		vevo_setage(age);
		buffer plain = frame();
		vevo_setcolors(1);
		buffer hc = frame();
		vevo_setcolors(0);
		int bad = 0;
		for (int p = 0; p < picw * pich; p++) {
			contrast::rgb was = {plain[4 * p], plain[4 * p + 1], plain[4 * p + 2]};
			contrast::rgb want = contrast::mapped(was), got = {hc[4 * p], hc[4 * p + 1], hc[4 * p + 2]};
			if (!(got == want) && bad++ < 5)
				ADD_FAILURE() << "pixel " << p % picw << "," << p / picw;
		}
		EXPECT_EQ(bad, 0);
		vevo_setcluster(0);
		vevo_setage(-1.0);
		while (vevo_nkept())
			vevo_unkeep(0);
	}
}

// The numbers of any mass at any step are those the page reads for the current star once the
// keys have brought it to that mass; a cluster row is the mass, then that star's table row at its
// step.
TEST_F(WebModule, NumbersOfAnyMassAreTheCurrentStarsAtThatMass)
{
	for (int ups : {-2, 0, 13, 69, 70, 92}) {
		reachkeys(0, 0);
		for (int i = 0; i < std::abs(ups); i++)
			vevo_arrowkey(ups > 0 ? KEY_UP : KEY_DOWN);
		vevo_settle();
		double m = vevo_mass();
		SCOPED_TRACE(m);
		ASSERT_EQ(vevo_mlast(m), vevo_last());
		for (int s = 0; s <= vevo_last(); s++) {
			ASSERT_EQ(vevo_mage(m, s), vevo_age(s)) << s;
			ASSERT_EQ(vevo_mteff(m, s), vevo_teff(s)) << s;
			ASSERT_EQ(vevo_mlum(m, s), vevo_lum(s)) << s;
			ASSERT_EQ(vevo_mrad(m, s), vevo_rad(s)) << s;
			ASSERT_EQ(vevo_mstage(m, s), vevo_stageof(s)) << s;
		}
		int k = (int)std::lround(m * 10) - 8;
		ASSERT_EQ(vevo_clustermass(k), m);
		for (double a : {0.05, 1.0, 20.0, 138.0}) {
			char mm[16];
			std::snprintf(mm, sizeof mm, "%.2f,", m);
			int s = vevo_clusterstep(m, a);
			if (s >= 0)
				EXPECT_EQ(std::string(vevo_clusterrow(k, a)), mm + std::string(vevo_csvrow(s))) << a;
			else
				EXPECT_EQ(std::string(vevo_clusterrow(k, a)).substr(0, std::strlen(mm) + 8), mm + std::string(",,,,,,,\""))
					<< a;
		}
	}
	EXPECT_EQ(vevo_nmasses(), 93);
	EXPECT_STREQ(vevo_clusterrow(-1, 1.0), "");
	EXPECT_STREQ(vevo_clusterrow(93, 1.0), "");
}

// The age the page reads is the picture's: the age set while the star is at its step for it,
// the star's own once a key moves it.
TEST_F(WebModule, AgeReadIsThePicturesAge)
{
	reachkeys(0, 0);
	vevo_setage(35.0);
	vevo_frame();
	EXPECT_EQ(vevo_age0(), 35.0);
	EXPECT_STREQ(vevo_agetext(), "35.0");
	int s = vevo_step();
	EXPECT_LE(vevo_age(s), 35.0);
	EXPECT_GT(vevo_age(s + 1), 35.0);
	vevo_arrowkey(KEY_RIGHT);
	vevo_frame();
	EXPECT_EQ(vevo_age0(), vevo_age(s + 1));
	char want[16];
	std::snprintf(want, sizeof want, "%.1f", vevo_age(s + 1));
	EXPECT_STREQ(vevo_agetext(), want);
}

// The page's help shows the key help that the desktop prints at start, line for line, and no
// more: a line k outside the table is "".
TEST_F(WebModule, KeyHelpIsTheDesktopsLineForLine)
{
	std::string all;
	for (int k = 0; k < vevo_nkeyhelp(); k++)
		all += vevo_keyhelp(k) + std::string("\n");
	EXPECT_EQ(all, expect::help);
	EXPECT_STREQ(vevo_keyhelp(-1), "");
	EXPECT_STREQ(vevo_keyhelp(vevo_nkeyhelp()), "");
}

}
