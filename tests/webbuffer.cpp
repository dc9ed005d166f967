// webbuffer.cpp: the browser front end's GL (web/web.cpp, compiled natively with the core) against
// Mesa: for a table of states reached through the page's own calls, the cluster and kept tracks
// among them, its RGBA buffer equals Mesa's frame of the same state byte for byte, alpha
// included; and the cluster's frames equal vevo-snap's pictures of the same state, in both
// languages and both colour maps.
#include <gtest/gtest.h>

#include "viewstate.h"

#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// The calls the page makes (web.cpp).
extern "C" {
void vevo_start(void);
int vevo_stylekey(int key);
int vevo_arrowkey(int key);
void vevo_frame(void);
unsigned char *vevo_buffer(void);
double vevo_mass(void);
int vevo_step(void);
int vevo_style(void);
void vevo_setlang(int en);
void vevo_setcolors(int hc);
void vevo_setcluster(int on);
void vevo_setage(double a);
int vevo_keep(double m);
}

namespace {

struct state {
	const char *keys; // pressed after the start, as "Up*69 Right*180 0"
	double mass;      // what the page then reads back
	int step, style;
	int cluster = 0;        // then the cluster on
	const char *kept = "";  // and these masses kept, as "1.0,5.0"
	double age = 0.0;       // and this age set (10^8 years; 0: none), which moves the step
};

// A few masses at the ends and the middle of the range, steps in every stage, both symbols,
// a track of 7.9 raised to 8.0 above step 180 (drawn as step 180), and the supernova.
const state table[] = {
	{"", 1.0, 0, 1},
	{"0", 1.0, 0, 0},
	{"Right*40", 1.0, 40, 1},
	{"Right*60 0", 1.0, 60, 0},
	{"Right*189", 1.0, 189, 1},
	{"Down*2", 0.8, 0, 1},
	{"Down*2 Right*120 0", 0.8, 120, 0},
	{"Down*2 Right*189", 0.8, 189, 1},
	{"Up*11 Right*150", 2.1, 150, 1},
	{"Up*11 Right*150 0", 2.1, 150, 0},
	{"Up*40 Right*57", 5.0, 57, 1},
	{"Up*40 Right*100 0", 5.0, 100, 0},
	{"Up*40 Right*176", 5.0, 176, 1},
	{"Up*40 Right*189 0", 5.0, 189, 0},
	{"Up*69 Right*185", 7.9, 185, 1},
	{"Up*69 Right*181 Up", 8.0, 181, 1},
	{"Up*69 Right*185 Up 0", 8.0, 185, 0},
	{"Up*69 Right*189 Up", 8.0, 189, 1},
	{"Up*70 Right*179", 8.0, 179, 1},
	{"Up*70 Right*180", 8.0, 180, 1},
	{"Up*70 Right*180 0", 8.0, 180, 0},
	{"Up*90 Right*90 0", 10.0, 90, 0},
	{"Up*90 Right*180", 10.0, 180, 1},
	{"Up*90 Right*180 0", 10.0, 180, 0},
	// The cluster at the star's age, at ages set (a white dwarf long cooled, a supernova gone,
	// the youngest and oldest the control sets), with kept tracks, and kept tracks alone.
	{"Right*60", 1.0, 60, 1, 1},
	{"Up*40 Right*120 0", 5.0, 120, 0, 1, "1.0,2.5,10.0"},
	{"", 1.0, 0, 1, 1, "", 35.0},
	{"Up*10", 2.0, 0, 1, 1, "5.0", 35.0},
	{"Up*90", 10.0, 0, 1, 1, "", 50.0},
	{"Up*20 0", 3.0, 0, 0, 1, "9.9", agemin},
	{"Down*2", 0.8, 0, 1, 1, "0.8,1.0", agemax},
	{"Up*69 Right*185 Up", 8.0, 185, 1, 1, "7.9"},
	{"Right*100", 1.0, 100, 1, 0, "0.8,3.0,7.0"},
	{"Up*40 Right*189 0", 5.0, 189, 0, 0, "10.0"},
};

// After its keys, the cluster, the kept tracks and the age as the page sets them.
void extras(const state &s)
{
	vevo_setcluster(s.cluster);
	std::string kept = s.kept;
	for (size_t from = 0; from < kept.size();) {
		size_t comma = kept.find(',', from);
		vevo_keep(std::atof(kept.substr(from, comma - from).c_str()));
		from = comma == std::string::npos ? kept.size() : comma + 1;
	}
	if (s.age > 0.0)
		vevo_setage(s.age);
}

// Presses keys through the page's calls, drawing a frame whenever one asks for it, as the
// page does; false for a name it does not know.
bool press(const std::string &keys)
{
	std::istringstream in(keys);
	for (std::string w; in >> w;) {
		size_t star = w.find('*');
		int n = star == std::string::npos ? 1 : std::atoi(w.c_str() + star + 1);
		std::string k = w.substr(0, star);
		int code = k == "Up" ? KEY_UP : k == "Down" ? KEY_DOWN : k == "Left" ? KEY_LEFT : k == "Right" ? KEY_RIGHT : 0;
		if (n < 1 || (!code && k != "0" && k != "1"))
			return false;
		for (int i = 0; i < n; i++)
			if (code ? vevo_arrowkey(code) : vevo_stylekey(k[0]))
				vevo_frame();
	}
	return true;
}

// Mesa's frames of every state of the table, from the off-screen context in a process of its
// own (tests/mesaframe.cpp): this one's GL entry points are web.cpp's.
std::vector<std::vector<unsigned char>> mesaframes()
{
	std::string cmd = MESAFRAME;
	for (const state &s : table) {
		char arg[96];
		std::snprintf(arg, sizeof arg, " %.2f:%d:%d:%d:%.17g:%s", s.mass, s.step, s.style, s.cluster, s.age, s.kept);
		if (!*s.kept && !s.cluster && s.age == 0.0)
			std::snprintf(arg, sizeof arg, " %.2f:%d:%d", s.mass, s.step, s.style);
		else if (!*s.kept)
			arg[std::strlen(arg) - 1] = 0;
		cmd += arg;
	}
	std::vector<std::vector<unsigned char>> frames;
	FILE *p = popen(cmd.c_str(), "r");
	if (!p)
		return frames;
	for (size_t i = 0; i < std::size(table); i++) {
		std::vector<unsigned char> f(picw * pich * 4);
		if (std::fread(f.data(), 1, f.size(), p) != f.size())
			break;
		frames.push_back(std::move(f));
	}
	if (pclose(p) != 0)
		frames.clear();
	return frames;
}

const char *chname = "RGBA";

TEST(WebBuffer, EveryStateOfTheTableEqualsMesasFrameByteForByte)
{
	auto mesa = mesaframes();
	int shown = 0; // states whose first differing byte is listed
	ASSERT_EQ(mesa.size(), std::size(table)) << "mesaframe gave no frames (its message above)";
	for (size_t n = 0; n < std::size(table); n++) {
		const state &s = table[n];
		SCOPED_TRACE(testing::Message() << "keys \"" << s.keys << "\": mass " << s.mass << " step " << s.step
						<< " style " << s.style);
		// A fresh page: the static zeros of a new process, then the page's start.
		fresh();
		vevo_start();
		vevo_frame();
		ASSERT_TRUE(press(s.keys));
		vevo_frame();
		// The state the page reads back is the one Mesa drew; the frame of a step above
		// the track's last shows the last.
		ASSERT_EQ(std::lround(vevo_mass() * 100), std::lround(s.mass * 100));
		ASSERT_EQ(vevo_step(), s.step);
		ASSERT_EQ(vevo_style(), s.style);
		extras(s);
		vevo_frame();
		const unsigned char *web = vevo_buffer();
		const std::vector<unsigned char> &gl = mesa[n];
		int bad = 0;
		for (int i = 0; i < picw * pich * 4; i++)
			if (web[i] != gl[i] && bad++ == 0 && shown++ < 8)
				ADD_FAILURE() << "pixel (" << i / 4 % picw << "," << i / 4 / picw << ") channel "
					      << chname[i % 4] << ": web " << (int)web[i] << ", Mesa " << (int)gl[i];
		EXPECT_EQ(bad, 0) << "bytes that differ";
	}
}

// ---- the page against vevo-snap ----

// vevo-snap's picture as 8-bit RGB, from a run with args; empty if it failed.
std::vector<unsigned char> snapshot(const std::vector<std::string> &args)
{
	char dir[] = "/tmp/webbuffer-XXXXXX";
	if (!mkdtemp(dir))
		return {};
	std::string png = std::string(dir) + "/a.png", cmd = SNAP_BIN;
	for (const std::string &a : args)
		cmd += " " + a;
	cmd += " -o " + png;
	std::vector<unsigned char> rgb;
	if (std::system(cmd.c_str()) == 0) {
		png_image pi = {};
		pi.version = PNG_IMAGE_VERSION;
		if (png_image_begin_read_from_file(&pi, png.c_str())) {
			pi.format = PNG_FORMAT_RGB;
			rgb.resize(PNG_IMAGE_SIZE(pi));
			if (pi.width != picw || pi.height != pich || !png_image_finish_read(&pi, nullptr, rgb.data(), 0, nullptr))
				rgb.clear();
		}
	}
	unlink(png.c_str());
	rmdir(dir);
	return rgb;
}

// The page's frame of the cluster and kept tracks, the age set or the star's, in either
// language and colour map, is vevo-snap's picture of the same options, pixel for pixel.
TEST(WebBuffer, ClusterFramesEqualVevoSnapsPictures)
{
	struct {
		std::vector<std::string> args; // vevo-snap's
		int en, hc;
		state s; // the same state through the page's calls
	} cases[] = {
		{{"--cluster", "--age", "3.5e9"}, 0, 0, {"", 1.0, 0, 1, 1, "", 35.0}},
		{{"--cluster", "--age", "3.5e9", "--keep", "1.0,5.0,2.5", "--mass", "2.0", "--lang", "en", "--colors", "contrast"},
		 1, 1, {"Up*10", 2.0, 0, 1, 1, "1.0,5.0,2.5", 35.0}},
		{{"--cluster", "--mass", "3.0", "--step", "120", "--style", "open", "--keep", "10,0.8", "--lang", "en"}, 1, 0,
		 {"Up*20 Right*120 0", 3.0, 120, 0, 1, "10.0,0.8"}},
		{{"--cluster", "--age", "1e6", "--colors", "contrast"}, 0, 1, {"", 1.0, 0, 1, 1, "", agemin}},
		{{"--keep", "7.9,8.0", "--mass", "10", "--step", "180", "--colors", "contrast", "--lang", "en"}, 1, 1,
		 {"Up*90 Right*180", 10.0, 180, 1, 0, "7.9,8.0"}},
	};
	for (auto &c : cases) {
		std::string shown;
		for (const std::string &a : c.args)
			shown += " " + a;
		SCOPED_TRACE(shown);
		auto snap = snapshot(c.args);
		ASSERT_EQ(snap.size(), (size_t)picw * pich * 3) << "vevo-snap gave no picture";
		fresh();
		vevo_setlang(c.en);
		vevo_setcolors(c.hc);
		vevo_start();
		vevo_frame();
		ASSERT_TRUE(press(c.s.keys));
		extras(c.s);
		vevo_frame();
		vevo_setlang(0);
		vevo_setcolors(0);
		const unsigned char *web = vevo_buffer();
		int bad = 0;
		for (int p = 0; p < picw * pich; p++)
			if (std::memcmp(web + 4 * p, &snap[3 * p], 3) != 0 && bad++ < 3)
				ADD_FAILURE() << "pixel (" << p % picw << "," << p / picw << ")";
		EXPECT_EQ(bad, 0);
	}
}

}
