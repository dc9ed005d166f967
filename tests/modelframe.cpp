// modelframe.cpp: writes the model frame of given viewer states as PNG files, for the browser
// tests: each frame drawn by the program's own code into the recording double after its own
// start-up, exactly as the X tests build the frame they expect.
//
// Usage: modelframe DIR MASS:STEP:STYLE...
// writes DIR/m<mass, two decimals>-s<step, three digits>-w<style>.png, 800x600 RGB.
#include "gldouble.h"
#include "startup.h"
#include "internal.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void put32(std::vector<unsigned char> &v, unsigned long x)
{
	for (int s = 24; s >= 0; s -= 8)
		v.push_back((unsigned char)(x >> s));
}

void chunk(std::vector<unsigned char> &png, const char *type, const std::vector<unsigned char> &d)
{
	put32(png, d.size());
	size_t at = png.size();
	png.insert(png.end(), type, type + 4);
	png.insert(png.end(), d.begin(), d.end());
	put32(png, crc32(0, png.data() + at, (uInt)(4 + d.size())));
}

// The double's framebuffer as the screen shows it: each channel round(c * 255).
bool writepng(const std::string &path)
{
	std::vector<unsigned char> raw;
	raw.reserve(gd::H * (1 + gd::W * 3));
	for (int y = 0; y < gd::H; y++) {
		raw.push_back(0); // filter: none
		for (int x = 0; x < gd::W; x++)
			for (int c = 0; c < 3; c++)
				raw.push_back((unsigned char)std::lround(gd::fb[y][x][c] * 255.0f));
	}
	uLongf n = compressBound(raw.size());
	std::vector<unsigned char> z(n);
	if (compress2(z.data(), &n, raw.data(), raw.size(), 6) != Z_OK)
		return false;
	z.resize(n);
	std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	std::vector<unsigned char> hdr;
	put32(hdr, gd::W);
	put32(hdr, gd::H);
	hdr.insert(hdr.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter set, no interlace
	chunk(png, "IHDR", hdr);
	chunk(png, "IDAT", z);
	chunk(png, "IEND", {});
	FILE *f = std::fopen(path.c_str(), "wb");
	if (!f)
		return false;
	bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
	return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 3) {
		std::fprintf(stderr, "usage: modelframe DIR MASS:STEP:STYLE...\n");
		return 2;
	}
	for (int a = 2; a < argc; a++) {
		double m;
		int step, style;
		char end;
		if (std::sscanf(argv[a], "%lf:%d:%d%c", &m, &step, &style, &end) != 3 || !(m >= 0.8 && m <= 10.0) ||
		    step < 0 || step > 999 || (style != 0 && style != 1)) {
			std::fprintf(stderr, "modelframe: bad state '%s' (want MASS:STEP:STYLE, mass 0.8..10, style 0 or 1)\n",
				     argv[a]);
			return 2;
		}
		// The program's own start-up, then what its window does before the first frame.
		startup();
		gd::reset();
		init();
		resize(800, 600);
		mass = m, istep = step, isw = style;
		display();
		if (!gd::errors.empty()) {
			std::fprintf(stderr, "modelframe: %s: %s\n", argv[a], gd::errors[0].c_str());
			return 1;
		}
		char name[64];
		std::snprintf(name, sizeof name, "/m%.2f-s%03d-w%d.png", m, step, style);
		if (!writepng(argv[1] + std::string(name))) {
			std::fprintf(stderr, "modelframe: cannot write %s%s\n", argv[1], name);
			return 1;
		}
	}
	return 0;
}
