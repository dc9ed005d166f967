// call_unitbl.cpp: call-level tests of the Unicode -> Shift_JIS table behind the caption converter.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>
#include "internal.h"

namespace {

// The table stores U+0000..U+9FFF and U+F900..U+FFFF only; the gap has no code.
uint32_t code(int c)
{
	if (c <= 0x9FFF)
		return _unitbl[c];
	if (c >= 0xF900 && c <= 0xFFFF)
		return _unitbl[c - 0x5900];
	return 0;
}

int point(int i) { return i < 0xA000 ? i : i + 0x5900; }

// JIS X 0208 row of a double-byte Shift_JIS code.
int row(uint32_t v)
{
	int p = v >> 8, q = v & 0xFF;
	return (p - (p >= 0xE0 ? 0xC1 : 0x81)) * 2 + 1 + (q >= 0x9F);
}

struct twin { int c, other; uint32_t v; };

// The characters that JIS gives a code CP932 already uses for another character.
const twin twins[] = {
	{0x00A2, 0xFFE0, 0x8191}, // CENT SIGN
	{0x00A3, 0xFFE1, 0x8192}, // POUND SIGN
	{0x00A5, 0x005C, 0x005C}, // YEN SIGN
	{0x00AC, 0xFFE2, 0x81CA}, // NOT SIGN
	{0x2016, 0x2225, 0x8161}, // DOUBLE VERTICAL LINE
	{0x203E, 0x007E, 0x007E}, // OVERLINE
	{0x2212, 0xFF0D, 0x817C}, // MINUS SIGN
	{0x301C, 0xFF5E, 0x8160}, // WAVE DASH
};

} // namespace

TEST(Unitbl, CountsAndLargestEntry)
{
	int nz = 0, single = 0, dbl = 0;
	uint32_t hi = 0;
	for (uint32_t v : _unitbl) {
		nz += v != 0;
		single += v > 0 && v < 0x100;
		dbl += v >= 0x100;
		hi = v > hi ? v : hi;
	}
	EXPECT_EQ(nz, 7492);
	EXPECT_EQ(single, 160);
	EXPECT_EQ(dbl, 7332);
	EXPECT_EQ(hi, 0xEEFCu);
}

// The renderer treats any byte it meets alone as a glyph of its own, so a single-byte
// entry must never be a lead byte, and the single-byte set is known exactly.
TEST(Unitbl, SingleByteEntriesAreAsciiYenOverlineAndHalfwidthKatakana)
{
	std::map<int, uint32_t> want;
	for (int c = 0x20; c <= 0x7E; c++)
		want[c] = c;
	want[0x00A5] = 0x5C;
	want[0x203E] = 0x7E;
	for (int c = 0xFF61; c <= 0xFF9F; c++)
		want[c] = c - 0xFF61 + 0xA1;
	std::map<int, uint32_t> got;
	for (int i = 0; i < 0xA700; i++)
		if (_unitbl[i] > 0 && _unitbl[i] < 0x100)
			got[point(i)] = _unitbl[i];
	EXPECT_EQ(got, want);
}

TEST(Unitbl, DoubleByteCodesUseOnlyGlyphTableLeadAndTrailBytes)
{
	std::set<int> want;
	for (int p = 0x81; p <= 0x84; p++) want.insert(p);
	for (int p = 0x87; p <= 0x9F; p++) want.insert(p);
	for (int p = 0xE0; p <= 0xEA; p++) want.insert(p);
	want.insert(0xED);
	want.insert(0xEE);
	std::set<int> leads;
	for (int i = 0; i < 0xA700; i++) {
		uint32_t v = _unitbl[i];
		if (v < 0x100)
			continue;
		leads.insert(v >> 8);
		int q = v & 0xFF, r = row(v);
		EXPECT_TRUE(q >= 0x40 && q <= 0xFC && q != 0x7F) << std::hex << "U+" << point(i) << " -> " << v;
		EXPECT_TRUE((r >= 1 && r <= 8) || r == 13 || (r >= 16 && r <= 84) || (r >= 89 && r <= 92))
			<< std::hex << "U+" << point(i) << " -> " << v << std::dec << " row " << r;
		EXPECT_LT(v, 0xFA00u) << std::hex << "IBM extension kept for U+" << point(i);
	}
	EXPECT_EQ(leads, want);
}

// Only the eight JIS additions share a code with another character: a duplicate that
// slipped through the lowest-code rule would show up here as a third sharer or a new pair.
TEST(Unitbl, OnlyTheJisAdditionsShareACode)
{
	std::map<uint32_t, std::vector<int>> by;
	for (int i = 0; i < 0xA700; i++)
		if (_unitbl[i])
			by[_unitbl[i]].push_back(point(i));
	std::map<uint32_t, std::vector<int>> shared, want;
	for (auto &e : by)
		if (e.second.size() > 1)
			shared[e.first] = e.second;
	for (const twin &t : twins)
		want[t.v] = t.c < t.other ? std::vector<int>{t.c, t.other} : std::vector<int>{t.other, t.c};
	EXPECT_EQ(shared, want);
}

TEST(Unitbl, KnownEntries)
{
	struct { int c; uint32_t v; } cases[] = {
		{0x2252, 0x81E0}, // row 2 kept over the row 13 repeat 0x8790
		{0x2235, 0x81E6}, // row 2 kept over 0x879A and 0xFA5B
		{0x2170, 0xEEEF}, // NEC-selected IBM extension kept over 0xFA40
		{0xFFE2, 0x81CA}, // row 2 kept over 0xEEF9 and 0xFA54
		{0xFA2D, 0xEEEA}, // compatibility ideograph, NEC-selected over 0xFC4B
		{0x2160, 0x8754}, // row 13 kept over 0xFA4A
		{0x7E8A, 0xED40}, // first NEC-selected IBM extension
		{0xFF02, 0xEEFC}, // the largest entry
		{0x005C, 0x005C}, // backslash keeps its byte
		{0x007E, 0x007E}, // tilde keeps its byte
		{0xFF3C, 0x815F}, // FULLWIDTH REVERSE SOLIDUS
		{0xFF71, 0x00B1}, // half-width katakana A
		{0xFF61, 0x00A1}, // first half-width katakana
		{0xFF9F, 0x00DF}, // last half-width katakana
		{0x3042, 0x82A0}, // HIRAGANA LETTER A
		{0x30FC, 0x815B}, // prolonged sound mark
		{0x3000, 0x8140}, // ideographic space
		{0x2192, 0x81A8}, // RIGHTWARDS ARROW
		{0x4E9C, 0x889F}, // first level-1 kanji
		{0x5F0C, 0x989F}, // first level-2 kanji
		{0x0391, 0x839F}, // GREEK CAPITAL ALPHA
		{0x00E9, 0},      // e acute: no code
		{0x00C1, 0},      // A acute: no code
		{0xFFFD, 0},      // REPLACEMENT CHARACTER
		{0xFFFF, 0},      // last stored entry
		{0xF900, 0},      // first entry after the gap
		{0x9FFF, 0},      // last entry before the gap
	};
	for (auto &k : cases)
		EXPECT_EQ(code(k.c), k.v) << std::hex << "U+" << k.c;
}

TEST(Unitbl, JisAdditionsAndTheirTwinsShareTheCode)
{
	for (const twin &t : twins) {
		EXPECT_EQ(code(t.c), t.v) << std::hex << "U+" << t.c;
		EXPECT_EQ(code(t.other), t.v) << std::hex << "U+" << t.other;
	}
}

TEST(Unitbl, ControlsHaveNoCode)
{
	for (int c = 0x00; c <= 0x1F; c++)
		EXPECT_EQ(code(c), 0u) << std::hex << "U+" << c;
	EXPECT_EQ(code(0x7F), 0u);
	EXPECT_EQ(code(0x80), 0u);
}
