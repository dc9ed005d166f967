// snap_files.cpp: vevo-snap's files: the enlarged image, the rounded mass, a whole life as PNGs,
// as a GIF and as a table, each checked against the single frames of the same steps.
#include <gtest/gtest.h>

#include "expect.h"
#include "snap_run.h"
#include "internal.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace {

xd::image shot(const snap::tmpdir &d, const std::vector<std::string> &args, const char *name = "f.png")
{
	std::vector<std::string> a = args;
	a.push_back("-o");
	a.push_back(d / name);
	auto r = snap::run(a);
	EXPECT_EQ(r.status, 0) << r.err;
	return snap::readpng(d / name);
}

TEST(SnapImage, Scale3IsEachPixelAsAThreeByThreeBlock)
{
	snap::tmpdir d;
	for (auto style : {"filled", "open"}) {
		SCOPED_TRACE(style);
		xd::image one = shot(d, {"--mass", "2.1", "--step", "150", "--style", style});
		xd::image big = shot(d, {"--mass", "2.1", "--step", "150", "--style", style, "--scale", "3"});
		ASSERT_EQ(one.w, 800);
		ASSERT_EQ(big.w, 2400);
		ASSERT_EQ(big.h, 1800);
		int bad = 0;
		for (int y = 0; y < big.h; y++)
			for (int x = 0; x < big.w; x++)
				for (int c = 0; c < 3; c++)
					bad += big.rgb[(y * big.w + x) * 3 + c] != one.rgb[((y / 3) * 800 + x / 3) * 3 + c];
		EXPECT_EQ(bad, 0);
	}
}

// The mass is rounded to 0.01 as the viewer's frame rounds it, and the rounded mass decides
// the track: 7.996 is the supernova track of 8.00.
TEST(SnapImage, MassIsRoundedAsTheViewerRoundsIt)
{
	snap::tmpdir d;
	struct {
		const char *given, *same, *step;
	} cases[] = {
		{"1.004", "1.0", "60"},
		{"2.096", "2.1", "150"},
		{"7.996", "8", "180"},
		{"9.999", "10", "100"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.given);
		xd::image a = shot(d, {"--mass", c.given, "--step", c.step}, "a.png");
		xd::image b = shot(d, {"--mass", c.same, "--step", c.step}, "b.png");
		ASSERT_EQ(a.w, 800);
		EXPECT_TRUE(a == b);
	}
	auto r = snap::run({"--mass", "7.996", "--step", "181", "-o", d / "c.png"});
	EXPECT_EQ(r.status, 2);
	EXPECT_NE(r.err.find("0 to 180"), std::string::npos) << r.err;
}

// ---- a whole life ----

struct row {
	int step;
	double age, logt, teff, logl, lum, rad;
	std::string stage, english;
};

// Fields split at commas outside double quotes; "" inside quotes is one quote.
std::vector<std::string> fields(const std::string &line)
{
	std::vector<std::string> f(1);
	bool q = false;
	for (size_t i = 0; i < line.size(); i++) {
		char c = line[i];
		if (q && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
			f.back() += '"', i++;
		else if (c == '"')
			q = !q;
		else if (c == ',' && !q)
			f.emplace_back();
		else
			f.back() += c;
	}
	return f;
}

std::vector<std::string> lines(const std::string &path)
{
	std::ifstream in(path);
	std::vector<std::string> v;
	for (std::string l; std::getline(in, l);)
		v.push_back(l);
	return v;
}

std::vector<row> table(const std::string &path)
{
	std::vector<row> rows;
	auto ls = lines(path);
	for (size_t i = 1; i < ls.size(); i++) {
		auto f = fields(ls[i]);
		EXPECT_EQ(f.size(), 9u) << ls[i];
		if (f.size() != 9)
			return {};
		rows.push_back({std::stoi(f[0]), std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), std::stod(f[4]),
				std::stod(f[5]), std::stod(f[6]), f[7], f[8]});
	}
	return rows;
}

std::string name(const char *mass, int step)
{
	char b[64];
	snprintf(b, sizeof b, "vevo-m%s-s%03d.png", mass, step);
	return b;
}

// One run per mass writes the PNGs, the GIF and the table, at most once per test process;
// the tests read them.
class SnapLife : public ::testing::Test {
protected:
	static inline snap::tmpdir *dir;
	static void SetUpTestSuite() { dir = new snap::tmpdir; }
	static void TearDownTestSuite() { delete dir; }
	static const snap::result &life5()
	{
		static snap::result r = snap::run({"--mass", "5", "--life", "-o", *dir / "m5", "--gif", *dir / "m5.gif",
						   "--csv", *dir / "m5.csv"});
		return r;
	}
	static const snap::result &life8()
	{
		static snap::result r =
			snap::run({"--mass", "8.0", "--style", "open", "--life", "-o", *dir / "m8", "--csv", *dir / "m8.csv"});
		return r;
	}
	void SetUp() override
	{
		ASSERT_EQ(life5().status, 0) << life5().err;
	}
};

TEST_F(SnapLife, WritesOnePngPerStepFromZeroToTheLast)
{
	ASSERT_EQ(life8().status, 0) << life8().err;
	// Not a terminal: no progress.
	EXPECT_EQ(life5().err, "");
	for (auto [sub, mass, last] : {std::tuple{"m5", "5.00", 189}, std::tuple{"m8", "8.00", 180}}) {
		std::vector<std::string> want;
		for (int s = 0; s <= last; s++)
			want.push_back(name(mass, s));
		EXPECT_EQ(snap::list(*dir / sub), want);
	}
}

// The frames of a run that draws every step in one context equal single snapshots.
TEST_F(SnapLife, EachPngEqualsTheSnapshotOfItsStep)
{
	ASSERT_EQ(life8().status, 0) << life8().err;
	snap::tmpdir d;
	for (int s : {0, 57, 150, 176, 189}) {
		SCOPED_TRACE(s);
		EXPECT_TRUE(snap::readpng(*dir / ("m5/" + name("5.00", s))) == shot(d, {"--mass", "5", "--step", std::to_string(s)}));
	}
	for (int s : {0, 179, 180}) {
		SCOPED_TRACE(s);
		EXPECT_TRUE(snap::readpng(*dir / ("m8/" + name("8.00", s))) ==
			    shot(d, {"--mass", "8", "--step", std::to_string(s), "--style", "open"}));
	}
}

// Played back, the GIF shows each step's PNG for one unit of delay, a repeated picture for as
// many units as it repeats.
TEST_F(SnapLife, GifShowsEachStepsPngInTurn)
{
	auto frames = snap::readgif(*dir / "m5.gif");
	ASSERT_FALSE(frames.empty());
	int unit = frames[0].delay;
	ASSERT_GT(unit, 0);
	int step = 0;
	for (size_t n = 0; n < frames.size(); n++) {
		SCOPED_TRACE(testing::Message() << "image " << n << " at step " << step);
		ASSERT_EQ(frames[n].delay % unit, 0);
		for (int k = 0; k < frames[n].delay / unit; k++, step++) {
			xd::image png = snap::readpng(*dir / ("m5/" + name("5.00", step)));
			ASSERT_EQ(png.w, 800);
			EXPECT_TRUE(frames[n].im == png) << "step " << step;
		}
		// A merged image stands for steps that look the same, and only those.
		if (n + 1 < frames.size()) {
			EXPECT_FALSE(frames[n].im == frames[n + 1].im);
		}
	}
	EXPECT_EQ(step, 190);
}

// Calls fn(picture, delay) for each image of an animated GIF as a viewer shows it: each image
// drawn over what the previous ones left, transparent pixels keeping what was there. One image
// is decoded at a time, because the pictures of a whole life at scale 3 would not fit in
// memory together. False if the file cannot be decoded whole, or an image lies outside the
// screen, is interlaced or asks for a disposal other than leaving it in place.
bool eachgif(const std::string &path, const std::function<void(const xd::image &, int)> &fn)
{
	int e;
	GifFileType *g = DGifOpenFileName(path.c_str(), &e);
	if (!g)
		return false;
	xd::image canvas;
	canvas.w = g->SWidth, canvas.h = g->SHeight;
	canvas.rgb.assign((size_t)canvas.w * canvas.h * 3, 0);
	const GraphicsControlBlock none = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
	GraphicsControlBlock gcb = none;
	std::vector<GifPixelType> line;
	bool ok = true, end = false;
	while (ok && !end) {
		GifRecordType t;
		ok = DGifGetRecordType(g, &t) == GIF_OK;
		if (!ok || t == TERMINATE_RECORD_TYPE) {
			end = true;
		} else if (t == EXTENSION_RECORD_TYPE) {
			int code;
			GifByteType *ext;
			ok = DGifGetExtension(g, &code, &ext) == GIF_OK;
			if (ok && code == GRAPHICS_EXT_FUNC_CODE && ext)
				ok = DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK;
			while (ok && ext)
				ok = DGifGetExtensionNext(g, &ext) == GIF_OK;
		} else if (t == IMAGE_DESC_RECORD_TYPE) {
			ok = DGifGetImageDesc(g) == GIF_OK;
			const GifImageDesc &d = g->Image;
			ColorMapObject *map = d.ColorMap ? d.ColorMap : g->SColorMap;
			ok = ok && map && !d.Interlace && d.Left >= 0 && d.Top >= 0 && d.Width > 0 &&
			     d.Left + d.Width <= canvas.w && d.Top + d.Height <= canvas.h &&
			     (gcb.DisposalMode == DISPOSE_DO_NOT || gcb.DisposalMode == DISPOSAL_UNSPECIFIED);
			line.resize(ok ? d.Width : 0);
			for (int y = 0; ok && y < d.Height; y++) {
				ok = DGifGetLine(g, line.data(), d.Width) == GIF_OK;
				for (int x = 0; ok && x < d.Width; x++) {
					int c = line[x];
					if (c == gcb.TransparentColor)
						continue;
					ok = c < map->ColorCount;
					unsigned char *p = &canvas.rgb[((size_t)(d.Top + y) * canvas.w + d.Left + x) * 3];
					if (ok)
						p[0] = map->Colors[c].Red, p[1] = map->Colors[c].Green, p[2] = map->Colors[c].Blue;
				}
			}
			if (ok)
				fn(canvas, gcb.DelayTime);
			gcb = none; // a control block belongs to the image after it alone
		}
	}
	DGifCloseFile(g, &e);
	return ok;
}

// Enlarged 3 times, the animation shows each step's PNG with every pixel a 3x3 block: an image
// placed, sized or drawn without the factor differs from the second image on.
TEST_F(SnapLife, Scale3GifShowsEachStepsPngEnlarged)
{
	auto r = snap::run({"--mass", "5", "--life", "--scale", "3", "--gif", *dir / "m5x3.gif"});
	ASSERT_EQ(r.status, 0) << r.err;
	const int k = 3, w = 800 * k, h = 600 * k;
	int unit = 0, step = 0, images = 0;
	std::vector<unsigned char> want(w * 3);
	bool ok = eachgif(*dir / "m5x3.gif", [&](const xd::image &im, int delay) {
		if (HasFailure())
			return;
		SCOPED_TRACE(testing::Message() << "image " << images << " at step " << step);
		images++;
		ASSERT_EQ(im.w, w);
		ASSERT_EQ(im.h, h);
		if (!unit)
			unit = delay;
		ASSERT_GT(unit, 0);
		ASSERT_EQ(delay % unit, 0);
		for (int n = 0; n < delay / unit; n++, step++) {
			ASSERT_LT(step, 190);
			xd::image png = snap::readpng(*dir / ("m5/" + name("5.00", step)));
			ASSERT_EQ(png.w, 800);
			for (int y = 0; y < h; y++) {
				const unsigned char *src = &png.rgb[(y / k) * 800 * 3];
				for (int x = 0; x < w; x++)
					std::memcpy(&want[x * 3], &src[(x / k) * 3], 3);
				const unsigned char *got = &im.rgb[(size_t)y * w * 3];
				if (std::memcmp(got, want.data(), want.size())) {
					int x = 0;
					while (std::memcmp(&got[x * 3], &want[x * 3], 3) == 0)
						x++;
					FAIL() << "step " << step << ": pixel (" << x << "," << y << ") differs from pixel ("
					       << x / k << "," << y / k << ") of the step's PNG";
				}
			}
		}
	});
	EXPECT_TRUE(ok) << "the GIF cannot be decoded";
	EXPECT_GT(images, 1);
	EXPECT_EQ(step, 190);
}

TEST_F(SnapLife, TableHasAHeaderAndOneRowPerStep)
{
	ASSERT_EQ(life8().status, 0) << life8().err;
	auto ls = lines(*dir / "m5.csv");
	ASSERT_FALSE(ls.empty());
	EXPECT_EQ(ls[0], "step,age (10^8 years),log Teff,Teff (K),log L,L (solar),radius (solar),stage,stage (English)");
	auto rows = table(*dir / "m5.csv");
	ASSERT_EQ(rows.size(), 190u);
	auto rows8 = table(*dir / "m8.csv");
	ASSERT_EQ(rows8.size(), 181u);
	EXPECT_EQ(rows8.back().english, expect::sn.en);
	EXPECT_EQ(rows.back().english, expect::wd.en);
	for (size_t i = 0; i < rows.size(); i++)
		EXPECT_EQ(rows[i].step, (int)i);
}

// The README's caption table, read as it stands: its Japanese captions with their English, as
// "| caption | English |" rows.
std::map<std::string, std::string> readme()
{
	std::map<std::string, std::string> m;
	for (const std::string &l : lines(VEVO_README)) {
		if (l.size() < 2 || l[0] != '|')
			continue;
		std::vector<std::string> cells;
		size_t at = 1;
		for (size_t bar; (bar = l.find('|', at)) != std::string::npos; at = bar + 1) {
			std::string c = l.substr(at, bar - at);
			c.erase(0, c.find_first_not_of(' '));
			c.erase(c.find_last_not_of(' ') + 1);
			cells.push_back(c);
		}
		if (cells.size() == 2)
			m[cells[0]] = cells[1];
	}
	return m;
}

// Every caption of the table has its English as the README's caption table gives it, which
// holds every stage caption.
TEST_F(SnapLife, TableNumbersHoldTogether)
{
	ASSERT_EQ(life8().status, 0) << life8().err;
	const std::map<std::string, std::string> english = readme();
	for (const expect::text &t : expect::stages) {
		auto e = english.find(t.ja);
		ASSERT_NE(e, english.end()) << "README lacks " << t.ja;
		EXPECT_EQ(e->second, t.en);
	}
	for (auto file : {"m5.csv", "m8.csv"}) {
		SCOPED_TRACE(file);
		auto rows = table(*dir / file);
		ASSERT_FALSE(rows.empty());
		EXPECT_EQ(rows[0].age, 0.0);
		EXPECT_EQ(rows[0].stage, expect::ms.ja);
		for (size_t i = 0; i < rows.size(); i++) {
			const row &r = rows[i];
			SCOPED_TRACE(r.step);
			auto e = english.find(r.stage);
			ASSERT_NE(e, english.end()) << r.stage;
			EXPECT_EQ(r.english, e->second);
			if (i > 0) {
				EXPECT_GE(r.age, rows[i - 1].age);
			}
			// The columns are each other's powers of ten, to their printed precision.
			EXPECT_NEAR(std::log10(r.teff), r.logt, 0.0001);
			EXPECT_NEAR(std::log10(r.lum), r.logl, 0.0001);
			// Stefan-Boltzmann: L = R^2 (T / Tsun)^4 in solar units, with the Sun at 5772 K;
			// the model's own Sun is a few kelvin cooler, well within 2 %.
			double r2 = std::sqrt(r.lum) * std::pow(5772.0 / r.teff, 2.0);
			EXPECT_NEAR(r.rad / r2, 1.0, 0.02);
		}
	}
}

// The star stands where the table puts it: its log Teff and log L, placed on the diagram whose
// frame the picture itself shows (left and right edges at the hot and cool ends of the axis,
// top and bottom at the bright and faint ends), give the centre of the star's disc.
TEST_F(SnapLife, StarStandsWhereTheTableSaysOnEachPng)
{
	auto rows = table(*dir / "m5.csv");
	ASSERT_EQ(rows.size(), 190u);
	start(); // the diagram's extent: xtma, xtmi, ytma, ytmi
	for (auto &r : rows) {
		SCOPED_TRACE(r.step);
		xd::image im = snap::readpng(*dir / ("m5/" + name("5.00", r.step)));
		ASSERT_EQ(im.w, 800);
		auto px = [&](int x, int y) { return &im.rgb[(y * 800 + x) * 3]; };
		// The frame's lines are the only pixels of their colour on the middle row and column
		// that lie outside the frame; the star is the only thing drawn with red of 150 and
		// more that is not the white of the text.
		auto isframe = [&](int x, int y) {
			const unsigned char *p = px(x, y);
			return p[0] == 26 && p[1] == 51 && p[2] == 204;
		};
		int xl = 0, xr = 799, yt = 40, yb = 599;
		while (xl < 799 && !isframe(xl, 300))
			xl++;
		while (xr > 0 && !isframe(xr, 300))
			xr--;
		while (yt < 599 && !isframe(400, yt))
			yt++;
		while (yb > 0 && !isframe(400, yb))
			yb--;
		double cx = xl + (xtma - r.logt) / (xtma - xtmi) * (xr - xl);
		double cy = yt + (ytma - r.logl) / (ytma - ytmi) * (yb - yt);
		double sx = 0, sy = 0;
		int n = 0, nx0 = 800, nx1 = -1;
		for (int y = 40; y < 600; y++)
			for (int x = 0; x < 800; x++) {
				const unsigned char *p = px(x, y);
				if (p[0] >= 150 && !(p[0] == 255 && p[1] == 255 && p[2] == 255)) {
					sx += x, sy += y, n++;
					nx0 = std::min(nx0, x), nx1 = std::max(nx1, x);
				}
			}
		// Only discs well inside the picture have their centroid at their centre.
		if (cx < 60 || cx > 740 || cy < 80 || cy > 560 || nx1 - nx0 > 100)
			continue;
		ASSERT_GT(n, 0);
		EXPECT_NEAR(sx / n, cx, 1.5);
		EXPECT_NEAR(sy / n, cy, 1.5);
	}
}

// The file is the core's header and rows, the ones the page's table has too.
TEST_F(SnapLife, TableIsTheCoresRows)
{
	ASSERT_EQ(life8().status, 0) << life8().err;
	for (auto [file, m] : {std::pair{"m5.csv", 5.0}, std::pair{"m8.csv", 8.0}}) {
		SCOPED_TRACE(file);
		start();
		mass = m;
		settle();
		std::string want = csvhead;
		for (int s = 0; s <= imax; s++) {
			char row[rowmax];
			csvrow(s, row);
			want += row;
		}
		std::ifstream in(*dir / file, std::ios::binary);
		std::stringstream got;
		got << in.rdbuf();
		EXPECT_EQ(got.str(), want);
	}
}

// Without images no frame is drawn per step, but the table is the same.
TEST(SnapTable, AloneEqualsTheTableWrittenWithTheImages)
{
	snap::tmpdir d;
	auto a = snap::run({"--mass", "3.3", "--life", "--csv", d / "a.csv"});
	auto b = snap::run({"--mass", "3.3", "--life", "--csv", d / "b.csv", "--gif", d / "b.gif"});
	ASSERT_EQ(a.status, 0) << a.err;
	ASSERT_EQ(b.status, 0) << b.err;
	EXPECT_EQ(lines(d / "a.csv"), lines(d / "b.csv"));
	EXPECT_EQ(d.list(), (std::vector<std::string>{"a.csv", "b.csv", "b.gif"}));
}

}

// Around 8 solar masses, every hundredth a mass can be given as: below 8.00 a white dwarf's life
// of 190 steps whose last ten still move and age, from 8.00 on a supernova's of 181 ending in the
// explosion. 7.99 (and 7.991, which rounds to it) once drew a supernova's captions over a white
// dwarf's track, its last ten steps frozen.
TEST(SnapTable, LivesAroundEightSolarMassesEndAsTheirMassSays)
{
	snap::tmpdir d;
	for (const char *m : {"7.9", "7.98", "7.99", "7.991", "7.994", "7.995", "8", "8.01", "8.1"}) {
		SCOPED_TRACE(m);
		bool sn = std::stod(m) >= 7.995;
		auto r = snap::run({"--mass", m, "--life", "--csv", d / "t.csv"});
		ASSERT_EQ(r.status, 0) << r.err;
		auto rows = table(d / "t.csv");
		ASSERT_EQ(rows.size(), sn ? 181u : 190u);
		EXPECT_EQ(rows.back().english, sn ? "Supernova explosion" : "To a white dwarf");
		for (size_t s = rows.size() - 10; s < rows.size(); s++) {
			EXPECT_GT(rows[s].age, rows[s - 1].age) << s;
			EXPECT_TRUE(rows[s].logt != rows[s - 1].logt || rows[s].logl != rows[s - 1].logl) << s;
		}
	}
}
