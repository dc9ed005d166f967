// latin.h: the English caption row as the font's Latin glyphs draw it, read from the glyph table with
// the tests' own base64 reader and laid out cell by cell.
#ifndef LATIN_H
#define LATIN_H

#include <array>
#include <string>
#include <vector>

#include "expect.h"
#include "internal.h"

namespace latin {

// The rows of the font's 8 x 16 glyph of byte c, top first, bit 7 leftmost; empty if its slot
// does not hold the 24-character text of a half-width glyph.
inline std::vector<unsigned char> glyph(unsigned char c)
{
	static const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string t(_bmpb64[c]);
	std::vector<unsigned char> out;
	if (t.size() != 24 || t.substr(22) != "==")
		return out;
	unsigned bits = 0;
	int n = 0;
	for (size_t i = 0; i < 22; i++) {
		size_t v = abc.find(t[i]);
		if (v == std::string::npos)
			return {};
		bits = bits << 6 | (unsigned)v;
		n += 6;
		if (n >= 8) {
			n -= 8;
			out.push_back((unsigned char)(bits >> n));
		}
	}
	return out;
}

struct cell {
	int x;
	std::string text;
};

// The English caption row of a state, from the mass and age as the captions print them.
inline std::vector<cell> row(const char *mass, const char *age, const expect::text &stage)
{
	return {{expect::xmass, expect::masscap(mass, true)},
		{expect::xage, expect::agecap(age, true)},
		{expect::xlabel, expect::labelcap(true)},
		{expect::xstage, expect::stagecap(stage, true)}};
}

enum { top = expect::yrow - 15, rows = 16, cols = 800 };

// The caption band, rows 9..24 by 800 columns, true where the texts put ink. Texts are in order
// of x; why tells of a character that is not one of the font's Latin glyphs (printable ASCII;
// the backslash's slot holds a yen sign) or of a text that runs into the next or past column 799.
inline std::vector<bool> band(const std::vector<cell> &texts, std::string &why)
{
	std::vector<bool> ink(rows * cols);
	for (size_t t = 0; t < texts.size(); t++) {
		const cell &c = texts[t];
		int end = c.x + 8 * (int)c.text.size();
		int limit = t + 1 < texts.size() ? texts[t + 1].x : cols;
		if (end > limit)
			why += "'" + c.text + "' ends at column " + std::to_string(end - 1) + "; ";
		for (size_t k = 0; k < c.text.size(); k++) {
			unsigned char ch = c.text[k];
			std::vector<unsigned char> g = glyph(ch);
			if (ch < 0x20 || ch > 0x7E || ch == '\\' || g.size() != 16) {
				why += "'" + c.text + "' holds byte " + std::to_string(ch) + "; ";
				continue;
			}
			for (int r = 0; r < rows; r++)
				for (int b = 0; b < 8; b++) {
					int x = c.x + 8 * (int)k + b;
					if (x < cols && (g[r] & (0x80 >> b)))
						ink[r * cols + x] = true;
				}
		}
	}
	return ink;
}

// The wrong pixels of the caption band of an English frame, with the first few in why: each
// must hold the white ink of the texts or black. Outside the texts' cells it may instead hold
// what the Japanese frame has there, for a big star reaches up into the band and lies on top
// in either language. en(x, y) and ja(x, y) give a pixel's red, green and blue, 0..255.
template <class En, class Ja>
int wrongband(const std::vector<cell> &texts, En en, Ja ja, std::string &why)
{
	std::vector<bool> ink = band(texts, why), incell(cols);
	for (const cell &c : texts)
		for (int x = c.x; x < c.x + 8 * (int)c.text.size() && x < cols; x++)
			incell[x] = true;
	int bad = 0;
	for (int r = 0; r < rows; r++)
		for (int x = 0; x < cols; x++) {
			int y = top + r, want = ink[r * cols + x] ? 255 : 0;
			auto p = en(x, y), q = ja(x, y);
			if (p[0] == want && p[1] == want && p[2] == want)
				continue;
			if (!incell[x] && p == q)
				continue;
			if (bad++ < 3)
				why += "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(p[0]) +
				       " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + ", not " + std::to_string(want) +
				       "; ";
		}
	return bad;
}

}

#endif
