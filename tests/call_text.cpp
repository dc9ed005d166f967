// call_text.cpp: call level: UTF-8 to Shift_JIS, the glyph table and its decoding, text drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "expect.h"
#include "gldouble.h"
#include "internal.h"

namespace {

using bytes = std::vector<unsigned char>;

// Byte strings are compared in this form so that a failure prints readable codes instead of raw
// Shift_JIS.
std::string hex(const std::string &s)
{
	std::string h;
	char b[4];
	// The unsigned loop variable keeps bytes from 0x80 up from being sign-extended, so each prints
	// as two digits and fits b with its space and NUL.
	for (unsigned char c : s) {
		std::snprintf(b, sizeof b, "%02X ", c);
		h += b;
	}
	return h;
}

// Converts through a buffer fenced with a guard pattern, so that a write past the result's
// NUL, or a result longer than min(length, 511) bytes, shows.
std::string convert(const std::string &in)
{
	// The longest result is 511 bytes and a NUL, which leaves 88 bytes of the fence to inspect.
	char out[600];
	std::memset(out, 0x5A, sizeof out);
	utf82sjis(in.c_str(), out);
	size_t n = std::strlen(out);
	// Measured on the C string, not with size(), because some rows hold an embedded NUL and the
	// converter sees only what precedes it.
	size_t len = std::strlen(in.c_str());
	EXPECT_LE(n, len < 511 ? len : 511) << "output longer than its input";
	// Starts one past the NUL, which the converter is entitled to write. The first damaged byte is
	// reported and the rest skipped.
	for (size_t i = n + 1; i < sizeof out; i++)
		if (out[i] != 0x5A) {
			ADD_FAILURE() << "byte " << i << " written past the NUL at " << n;
			break;
		}
	return std::string(out, n);
}

TEST(TextConvert, UTF8ToShiftJISCases)
{
	struct row {
		const char *what;
		std::string in, out;
	};
	// The lengths bracket the limit of 511: 508 letters leave room for a three-byte sequence,
	// while 509 leave room for only two of its bytes, so it becomes one space. 510 does the same
	// for a two-byte sequence.
	std::string a600(600, 'x'), a510(510, 'x'), a509(509, 'x'), a508(508, 'x');
	// Literals such as "a\x7F" "b" are split because a hex escape would otherwise swallow the
	// following letter as another digit. In the row with continuation bits not tested, C3 takes
	// the letter A as its second byte, so one space comes out rather than a space and an A. The
	// row for 0x5900 uses U+F89C, which lies that distance above U+9F9C; it must not pick up that
	// character's code.
	const row rows[] = {
		{"empty", "", ""},
		{"ASCII passes through", "Az09 !\"#$%&'()*+,-./:;<=>?@[]^_`{|}", "Az09 !\"#$%&'()*+,-./:;<=>?@[]^_`{|}"},
		{"backslash", "\\", "\x5C"},
		{"yen sign", "\xC2\xA5", "\x5C"},
		{"tilde", "~", "\x7E"},
		{"overline", "\xE2\x80\xBE", "\x7E"},
		{"hiragana a", "\xE3\x81\x82", "\x82\xA0"},
		{"rightwards arrow", "\xE2\x86\x92", "\x81\xA8"},
		{"prolonged sound mark", "\xE3\x83\xBC", "\x81\x5B"},
		{"ideographic space", "\xE3\x80\x80", "\x81\x40"},
		{"half-width katakana a", "\xEF\xBD\xB1", "\xB1"},
		{"half-width ideographic full stop", "\xEF\xBD\xA1", "\xA1"},
		{"half-width semi-voiced mark", "\xEF\xBE\x9F", "\xDF"},
		{"wave dash", "\xE3\x80\x9C", "\x81\x60"},
		{"fullwidth tilde", "\xEF\xBD\x9E", "\x81\x60"},
		{"minus sign", "\xE2\x88\x92", "\x81\x7C"},
		{"fullwidth hyphen-minus", "\xEF\xBC\x8D", "\x81\x7C"},
		{"e acute has no code", "\xC3\xA9", " "},
		{"replacement character", "\xEF\xBF\xBD", " "},
		{"tab, line feed, carriage return", "\t\n\r", "   "},
		{"DEL", "a\x7F" "b", "a b"},
		{"four-byte sequence", "\xF0\x9F\x98\x80", "    "},
		{"overlong NUL C0 80", "\xC0\x80", "  "},
		{"overlong NUL E0 80 80 is skipped", "a\xE0\x80\x80" "b", "ab"},
		{"overlong A", "\xE0\x81\x81", "A"},
		{"continuation bits not tested", "\xC3" "A", " "},
		{"stray continuation bytes", "\x80\xBF", "  "},
		{"Hangul syllable in the gap", "\xEA\xB0\x80", " "},
		{"last entry of the low range", "\xE9\xBE\xA0", "\xEA\x9E"},
		{"first code point of the gap", "\xEA\x80\x80", " "},
		{"surrogate", "\xED\xA0\x80", " "},
		{"last code point of the gap", "\xEF\xA3\xBF", " "},
		{"gap code point 0x5900 above a kanji", "\xEF\xA2\x9C", " "},
		{"compatibility ideograph, high range", "\xEF\xA4\xA9", "\xED\xC4"},
		{"IBM extension, lowest code", "\xEF\xA8\x8E", "\xED\x73"},
		{"fullwidth yen", "\xEF\xBF\xA5", "\x81\x8F"},
		{"last code point U+FFFF", "\xEF\xBF\xBF", " "},
		{"caption", "\xE6\xAE\xB5\xE9\x9A\x8E: ", "\x92\x69\x8A\x4B: "},
		{"600 letters cut to 511", a600, std::string(511, 'x')},
		{"three-byte sequence ending at the end", "a\xE3\x81", "a "},
		{"lead byte alone at the end", "a\xE3", "a "},
		{"two-byte lead at the end", "a\xC2", "a "},
		{"NUL inside a sequence ends it", std::string("a\xE3\x81\0\x82", 5), "a "},
		{"NUL after a two-byte lead", std::string("a\xC2\0\xA5", 4), "a "},
		{"sequence cut at 511 bytes", a509 + "\xE3\x81\x82", a509 + " "},
		{"two-byte sequence cut at 511 bytes", a510 + "\xC2\xA5", a510 + " "},
		{"sequence ending at 511 bytes", a508 + "\xE3\x81\x82", a508 + "\x82\xA0"},
	};
	for (const row &r : rows)
		EXPECT_EQ(hex(convert(r.in)), hex(r.out)) << r.what;
}

// The renderer relies on this: lone bytes never look like lead bytes, lead bytes always
// bring a valid trail byte, and ASCII input never grows into a double-byte code.
TEST(TextConvert, TableGivesOnlyCodesTheRendererCanDraw)
{
	// The table has 0xA700 entries: indexes below 0xA000 are code points as they stand, and the
	// others stand for code points 0x5900 higher, ending at U+FFFF.
	for (int i = 0; i < 0xA700; i++) {
		// The mask keeps the code itself, even if an entry of 0x8000 or more were widened with its
		// sign. Zero marks a code point without a code and is skipped.
		unsigned v = _unitbl[i] & 0xFFFF;
		if (!v)
			continue;
		if (v < 256) {
			EXPECT_TRUE((v >= 0x20 && v <= 0x7E) || (v >= 0xA1 && v <= 0xDF)) << std::hex << i;
			continue;
		}
		// A code point from 0x80 up takes at least two bytes in UTF-8, so a two-byte code for it
		// cannot make the output longer than the input. An ASCII character with such a code would.
		EXPECT_GE(i, 0x80) << "ASCII code point with a double-byte code: " << std::hex << i;
		// The high byte is the lead and the low byte the trail. The trail may not be 0x7F, which
		// Shift_JIS leaves out.
		unsigned p = v >> 8, q = v & 0xFF;
		EXPECT_TRUE((p >= 0x81 && p <= 0x9F) || (p >= 0xE0 && p <= 0xEE)) << std::hex << i;
		EXPECT_TRUE(q >= 0x40 && q <= 0xFC && q != 0x7F) << std::hex << i;
	}
}

// ---- glyph table ----

std::string stderrof(void (*f)())
{
	// Text still buffered from before is pushed out first, so that the capture holds only what f
	// writes; the second flush brings in the last of it.
	std::fflush(stderr);
	testing::internal::CaptureStderr();
	f();
	std::fflush(stderr);
	return testing::internal::GetCapturedStderr();
}

TEST(TextGlyphs, DecodeCases)
{
	struct row {
		const char *what;
		std::string text;
		bytes want;
	};
	// The sizes follow from the glyphs: 16 bytes make 24 characters with two pads and 32 bytes
	// make 44 with one. In the last row the first four characters all count as 0, giving three
	// zero bytes, and /A-/ counts as 63, 0, 0, 63, giving FC 00 3F.
	const row rows[] = {
		{"exclamation mark text", "AAAQEBAQEBAQEAAAEBAAAA==",
		 {0, 0, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0, 0, 0x10, 0x10, 0, 0}},
		{"blank 16x16 text", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", bytes(32, 0)},
		{"empty", "", {}},
		{"no padding", "TWFu", {'M', 'a', 'n'}},
		{"one pad", "TWE=", {'M', 'a'}},
		{"two pads", "TQ==", {'M'}},
		{"whole alphabet",
		 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/",
		 {0x00, 0x10, 0x83, 0x10, 0x51, 0x87, 0x20, 0x92, 0x8b, 0x30, 0xd3, 0x8f, 0x41, 0x14, 0x93, 0x51,
		  0x55, 0x97, 0x61, 0x96, 0x9b, 0x71, 0xd7, 0x9f, 0x82, 0x18, 0xa3, 0x92, 0x59, 0xa7, 0xa2, 0x9a,
		  0xab, 0xb2, 0xdb, 0xaf, 0xc3, 0x1c, 0xb3, 0xd3, 0x5d, 0xb7, 0xe3, 0x9e, 0xbb, 0xf3, 0xdf, 0xbf}},
		{"pad characters inside count as zero digits", "TQ==TQ==", {'M', 0, 0, 'M'}},
		{"non-digits and high bytes count as zero", "*\x80\xC3\xFF/A-/", {0x00, 0x00, 0x00, 0xFC, 0x00, 0x3F}},
	};
	for (const row &r : rows) {
		// Large enough for the longest row, 48 decoded bytes and a NUL, with fence bytes left
		// after it.
		unsigned char out[80];
		std::memset(out, 0xA5, sizeof out);
		// An absurd start value shows that the length is stored even for empty input.
		unsigned n = 9999;
		EXPECT_EQ(_b64decode(r.text.data(), r.text.size(), out, &n), 0) << r.what;
		ASSERT_EQ(n, r.want.size()) << r.what;
		EXPECT_EQ(bytes(out, out + n), r.want) << r.what;
		EXPECT_EQ(out[n], 0) << r.what << ": NUL after the decoded bytes";
		// Nothing beyond the 3 * (length / 4) + 1 bytes the caller provides.
		EXPECT_EQ(out[3 * (r.text.size() / 4) + 1], 0xA5) << r.what;
	}
}

// These are globals because stderrof takes a plain function pointer, and only a lambda without
// captures converts to one.
const char *badtext;
unsigned char badout[16];
unsigned badlen;
int badres;

TEST(TextGlyphs, DecodeRejectsLengthNotMultipleOfFour)
{
	struct row {
		const char *text;
		const char *msg;
	};
	const row rows[] = {
		{"AAAAAA", "String length (6) must be a multiple of 4.\n"},
		{"A", "String length (1) must be a multiple of 4.\n"},
		{"AAAAAAA", "String length (7) must be a multiple of 4.\n"},
	};
	// A refused text must leave both outputs alone, so the buffer and the length are given marker
	// values again before each call.
	for (const row &r : rows) {
		badtext = r.text;
		std::memset(badout, 0xA5, sizeof badout);
		badlen = 12345;
		std::string err = stderrof([] { badres = _b64decode(badtext, std::strlen(badtext), badout, &badlen); });
		EXPECT_EQ(badres, 1) << r.text;
		EXPECT_EQ(err, r.msg);
		EXPECT_EQ(badlen, 12345u) << r.text;
		EXPECT_EQ(badout[0], 0xA5) << r.text;
	}
}

TEST(TextGlyphs, DigitTableIsTheBase64Alphabet)
{
	const char *abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	for (int c = 0; c < 128; c++) {
		// strchr finds the terminating NUL when asked for code 0, which would give digit 64; code
		// 0 is therefore handled apart.
		const char *p = c ? std::strchr(abc, c) : nullptr;
		EXPECT_EQ(_dec_table[c], p ? p - abc : 0) << "code " << c;
	}
}

TEST(TextGlyphs, SlotOfShiftJISCode)
{
	struct one {
		int b, slot;
	};
	// Codes below 0x20 share the slot of the space; the others use their own value as the slot.
	const one singles[] = {
		{0x41, 65}, {0x21, 33}, {0x20, 32}, {0x09, 32}, {0x00, 32}, {0x1F, 32},
		{0x7E, 126}, {0x80, 128}, {0xB1, 177}, {0xDF, 223},
	};
	for (auto s : singles)
		EXPECT_EQ(_sjis2slot(s.b), s.slot) << std::hex << s.b;
	struct two {
		int code, slot;
	};
	// The slot is 256 + 94 * (row - 1) + (cell - 1). For 0x81A8, row 2 cell 10, that is 256 + 94 +
	// 9 = 359. Codes beyond row 92 fall back to 256, the blank ideographic space, so the index
	// stays inside the table.
	const two pairs[] = {
		{0x8140, 256},  // row 1 cell 1, the ideographic space
		{0x817E, 318},  // row 1 cell 63, last before the 0x7F gap
		{0x8180, 319},  // row 1 cell 64, first after it
		{0x819E, 349},  // row 1 cell 94
		{0x819F, 350},  // row 2 cell 1
		{0x81A8, 359},  // rightwards arrow, row 2 cell 10
		{0x82A0, 539},  // hiragana a, row 4 cell 2
		{0x889F, 1666}, // row 16 cell 1
		{0x9FFC, 6083}, // row 62 cell 94, the last of lead byte 0x9F
		{0xE040, 6084}, // row 63 cell 1
		{0xEEFC, 8903}, // row 92 cell 94, the last slot
		{0xEF40, 256},  // row 93
		{0xEFFC, 256},  // row 94
		{0xFA40, 256},  // IBM extension code page position
	};
	for (auto p : pairs)
		EXPECT_EQ(_sjis2slot(p.code >> 8, p.code & 0xFF), p.slot) << std::hex << p.code;
	// The loop runs over the trail value 0x7F as well, so even an invalid pair must give the
	// fallback slot.
	for (int p = 0xF0; p <= 0xFC; p++)
		for (int q = 0x40; q <= 0xFC; q++)
			ASSERT_EQ(_sjis2slot(p, q), 256) << std::hex << p << " " << q;
}

// Every row and cell of rows 1..92, through its Shift_JIS code, lands on its own slot.
TEST(TextGlyphs, EveryJISPositionHasItsSlot)
{
	for (int r = 1; r <= 92; r++)
		for (int c = 1; c <= 94; c++) {
			// Two rows share one lead byte, and leads jump from 0x9F to 0xE0 after row 62: row 62
			// gives 31 + 0x80 = 0x9F, row 63 gives 32 + 0xC0 = 0xE0.
			int p = (r + 1) / 2 + (r <= 62 ? 0x80 : 0xC0);
			// Odd rows take the lower trail bytes and skip 0x7F, so cell 63 is 0x7E and cell 64 is
			// 0x80. Even rows start at 0x9F.
			int q = r % 2 ? c + 0x3F + (c >= 64) : c + 0x9E;
			ASSERT_EQ(_sjis2slot(p, q), 256 + 94 * (r - 1) + (c - 1)) << r << "-" << c;
		}
}

// Gives the decoded bitmap of a slot, top row first: 16 bytes of one per row for slots below 256,
// 32 bytes of two per row for the others.
bytes glyph(int slot)
{
	// A 44-character text needs 3 * 11 + 1 = 34 bytes, so 64 is ample.
	unsigned char out[64];
	unsigned n = 0;
	EXPECT_EQ(_b64decode(_bmpb64[slot], std::strlen(_bmpb64[slot]), out, &n), 0) << slot;
	return bytes(out, out + n);
}

bool blank(int slot)
{
	for (unsigned char b : glyph(slot))
		if (b)
			return false;
	return true;
}

TEST(TextGlyphs, EverySlotHoldsATextOfItsSize)
{
	const std::string abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	for (int s = 0; s < 8904; s++) {
		const char *t = _bmpb64[s];
		// The bound keeps the scan inside the 48 characters checked per entry, even if an entry
		// had no NUL.
		size_t n = strnlen(t, 48);
		std::string text(t, n);
		// 16 bytes are five groups of three and one byte over, hence six groups of four characters
		// with two pads. 32 bytes leave two over, hence eleven groups with exactly one pad.
		if (s < 256)
			ASSERT_TRUE(n == 24 && text.substr(22) == "==") << s << ": " << text;
		else
			ASSERT_TRUE(n == 44 && text[43] == '=' && text[42] != '=') << s << ": " << text;
		// The padding is left out here because '=' is not in the alphabet.
		for (size_t i = 0; i < n - (s < 256 ? 2 : 1); i++)
			ASSERT_NE(abc.find(text[i]), std::string::npos) << s << ": " << text;
		// The remainder of the entry must be zero, so no stray text hides behind the first NUL.
		for (size_t i = n; i < 48; i++)
			ASSERT_EQ(t[i], 0) << s;
	}
}

TEST(TextGlyphs, BlankAndInkedSlots)
{
	for (int b = 0; b < 256; b++) {
		// Slot 0xFF is the exception among the high bytes: it holds a backslash, since slot 0x5C
		// shows the yen sign.
		bool inked = (b >= 0x21 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF) || b == 0xFF;
		EXPECT_EQ(blank(b), !inked) << std::hex << b;
	}
	// The total covers the 8648 full-width slots. It catches a glyph lost or gained anywhere, and
	// the checks below pin down where the blank stretches begin and end.
	int images = 0;
	for (int s = 256; s < 8904; s++)
		images += !blank(s);
	EXPECT_EQ(images, 7335);
	// Turns a row and cell, both counted from 1, into a slot by the same formula the slot tests
	// use.
	auto row = [](int r, int c) { return 256 + 94 * (r - 1) + (c - 1); };
	EXPECT_TRUE(blank(row(1, 1)));
	for (int r : {9, 10, 11, 12, 14, 15, 85, 86, 87, 88})
		for (int c = 1; c <= 94; c++)
			ASSERT_TRUE(blank(row(r, c))) << r << "-" << c;
	EXPECT_TRUE(blank(row(92, 79)));
	EXPECT_TRUE(blank(row(92, 80)));
	EXPECT_FALSE(blank(row(92, 78)));
	EXPECT_FALSE(blank(row(92, 81)));
	EXPECT_FALSE(blank(row(47, 51)));
	EXPECT_TRUE(blank(row(47, 52)));
	EXPECT_FALSE(blank(row(84, 6)));
	EXPECT_TRUE(blank(row(84, 7)));
	EXPECT_FALSE(blank(row(13, 1)));  // circled digit one
	EXPECT_FALSE(blank(row(89, 1)));  // first IBM extension kanji
}

// Everything the conversion can write has a glyph to show, the two spaces excepted.
TEST(TextGlyphs, EveryConvertibleCodeHasAGlyph)
{
	std::set<unsigned> seen;
	for (int i = 0; i < 0xA700; i++) {
		unsigned v = _unitbl[i] & 0xFFFF;
		// insert reports false for a code already met, so a code shared by several code points is
		// decoded once, under the first of them.
		if (!v || !seen.insert(v).second)
			continue;
		int slot = v < 256 ? _sjis2slot(v) : _sjis2slot(v >> 8, v & 0xFF);
		bool space = v == 0x20 || v == 0x8140;
		// The index is turned back into its code point for the message by adding 0x5900 from
		// 0xA000 on.
		EXPECT_EQ(blank(slot), space) << std::hex << "code " << v << " of U+" << (i < 0xA000 ? i : i + 0x5900);
	}
	// Without this bound a nearly empty table would pass, as the loop would have little to check.
	EXPECT_GT(seen.size(), 7000u);
}

// Capitals on rows 2..13 with a blank column on the left, descenders to row 15, the
// underscore on row 14.
TEST(TextGlyphs, HalfWidthMetrics)
{
	// Finds the ink bounds of an 8-pixel glyph, whose leftmost pixel is the top bit of each row
	// byte.
	auto box = [](int slot, int &top, int &bottom, int &left, int &right) {
		bytes g = glyph(slot);
		// The start values are out of range on purpose: a glyph without ink keeps top 99 and
		// bottom -1 and fails the comparisons.
		top = left = 99, bottom = right = -1;
		for (int r = 0; r < 16; r++)
			for (int c = 0; c < 8; c++)
				if (g[r] & (0x80 >> c)) {
					top = std::min(top, r), bottom = std::max(bottom, r);
					left = std::min(left, c), right = std::max(right, c);
				}
	};
	int t, b, l, r;
	for (int c = 'A'; c <= 'Z'; c++) {
		box(c, t, b, l, r);
		EXPECT_EQ(t, 2) << (char)c;
		EXPECT_EQ(b, c == 'Q' ? 15 : 13) << (char)c;
	}
	box('A', t, b, l, r);
	EXPECT_EQ(l, 1);
	EXPECT_EQ(r, 7);
	box('_', t, b, l, r);
	EXPECT_EQ(t, 14);
	EXPECT_EQ(b, 14);
	for (int c : {'g', 'j', 'p', 'q', 'y'}) {
		box(c, t, b, l, r);
		EXPECT_EQ(b, 15) << (char)c;
	}
}

TEST(TextGlyphs, YenAtBackslashAndTildeAtTilde)
{
	// Yen sign: two arms meeting above crossbars, so rows 1..3 have two separate runs of ink;
	// a backslash has one pixel per row.
	bytes yen = glyph(0x5C), tilde = glyph(0x7E), bs = glyph(0xFF);
	auto pixels = [](unsigned char b) { return __builtin_popcount(b); };
	// Counts the rows with at least five lit pixels, which only something as broad as a crossbar
	// gives; two are required.
	int wide = 0;
	for (int r = 0; r < 16; r++)
		wide += pixels(yen[r]) >= 5;
	EXPECT_GE(wide, 2) << "yen sign has crossbars";
	for (int r = 0; r < 16; r++)
		EXPECT_LE(pixels(bs[r]), 2) << "backslash row " << r;
	// A tilde's ink lies in the upper half and covers more than one row, unlike an overline.
	int rows = 0;
	for (int r = 0; r < 16; r++)
		if (tilde[r]) {
			EXPECT_LT(r, 8);
			rows++;
		}
	EXPECT_GE(rows, 2);
}

// ---- drawing ----

// The model pixel (x, y) is lit.
bool on(int x, int y)
{
	// The framebuffer is indexed row first. Any non-zero channel counts as lit, so text has to be
	// drawn in a colour other than black to be seen here.
	const float *p = gd::fb[y][x];
	return p[0] > 0 || p[1] > 0 || p[2] > 0;
}

// The glyph of slot, anchored with its bottom-left pixel at (x, y), is in the model
// framebuffer pixel for pixel, clipped to the window.
void expectglyph(int slot, int x, int y, const char *what)
{
	// The expected pixels come from the table itself, so this checks placement and bit order; the
	// shapes are covered by the glyph tests.
	bytes g = glyph(slot);
	int w = slot < 256 ? 8 : 16;
	int bad = 0;
	for (int r = 0; r < 16; r++)
		for (int c = 0; c < w; c++) {
			// The anchor is the bottom row, so bitmap row 15 lands on y and row 0 on y - 15.
			// Pixels that fall outside the window are not compared.
			int px = x + c, py = y - 15 + r;
			if (px < 0 || py < 0 || px >= gd::W || py >= gd::H)
				continue;
			// Wide glyphs have two bytes per row: row 3, column 9 is byte 2 * 3 + 1 = 7 with mask
			// 0x40.
			bool ink = w == 8 ? g[r] & (0x80 >> c) : g[2 * r + c / 8] & (0x80 >> (c % 8));
			// bad rises only on a mismatch, and the first five are reported, so a misplaced glyph
			// does not flood the output.
			if (ink != on(px, py) && bad++ < 5)
				ADD_FAILURE() << what << ": slot " << slot << " pixel (" << px << "," << py << ") "
					      << (ink ? "missing" : "extra");
		}
}

struct glyphcall {
	int x, y, w;
};

// Joins each glBitmap with the glRasterPos2i logged just before it and returns position and width
// in drawing order, so that tests can compare whole strings.
std::vector<glyphcall> glyphcalls()
{
	std::vector<glyphcall> v;
	const auto &log = gd::log;
	for (size_t i = 0; i < log.size(); i++) {
		if (log[i].fn != "glBitmap")
			continue;
		EXPECT_GT(i, 0u);
		EXPECT_EQ(log[i - 1].fn, "glRasterPos2i") << "each bitmap follows its raster position";
		// The arguments are logged in the order of the GL call: width, height, the two origins,
		// then the two advances. A zero origin puts the bitmap's lower-left corner at the raster
		// position.
		const auto &a = log[i].a;
		EXPECT_EQ(a[1], 16);
		EXPECT_EQ(a[2], 0);
		EXPECT_EQ(a[3], 0);
		EXPECT_EQ(a[4], a[0]) << "advance equals width";
		EXPECT_EQ(a[5], 0);
		v.push_back({(int)log[i - 1].a[0], (int)log[i - 1].a[1], (int)a[0]});
	}
	return v;
}

class TextRender : public ::testing::Test {
protected:
	// A black 800x600 window, red as the current colour, an empty log.
	void SetUp() override
	{
		// The colour is set after the reset, which would undo it, and the log is cleared last so
		// that the colour call does not count as part of the drawing.
		gd::reset();
		glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
		gd::log.clear();
	}
};

TEST_F(TextRender, NothingToDrawMakesNoCall)
{
	// Each E0 80 80 is skipped by the converter, so the last two strings also become empty text.
	for (const char *s : {"", "\xE0\x80\x80", "\xE0\x80\x80\xE0\x80\x80"}) {
		gd::reset();
		render_jstring(10, 100, s);
		EXPECT_TRUE(gd::log.empty()) << hex(s);
	}
}

TEST_F(TextRender, LetterAStandsOnItsAnchor)
{
	render_jstring(10, 100, "A");
	auto calls = glyphcalls();
	ASSERT_EQ(calls.size(), 1u);
	EXPECT_EQ(calls[0].x, 10);
	EXPECT_EQ(calls[0].y, 100);
	EXPECT_EQ(calls[0].w, 8);
	auto lit = gd::lit();
	ASSERT_FALSE(lit.empty());
	int x0 = 999, x1 = -1, y0 = 999, y1 = -1;
	// The ink of A spans columns 1 to 7 and rows 2 to 13 of its cell. With the anchor at (10, 100)
	// that is x from 11 to 17 and y from 100 - 15 + 2 = 87 to 98.
	for (auto [x, y] : lit) {
		x0 = std::min(x0, x), x1 = std::max(x1, x);
		y0 = std::min(y0, y), y1 = std::max(y1, y);
		const float *p = gd::fb[y][x];
		EXPECT_TRUE(p[0] == 1.0f && p[1] == 0.0f && p[2] == 0.0f) << "drawn in the current colour";
	}
	EXPECT_EQ(x0, 11);
	EXPECT_EQ(x1, 17);
	EXPECT_EQ(y0, 87);
	EXPECT_EQ(y1, 98);
	expectglyph(65, 10, 100, "A");
	// The setup's own colour call was cleared from the log, so any call found here comes from the
	// renderer.
	EXPECT_EQ(gd::count("glColor4f"), 0) << "the caller's colour is kept";
	EXPECT_TRUE(gd::errors.empty());
}

TEST_F(TextRender, StageHeadingPlacesEachGlyphByItsByte)
{
	render_jstring(312, 24, "\xE6\xAE\xB5\xE9\x9A\x8E: "); // 段階:
	auto calls = glyphcalls();
	ASSERT_EQ(calls.size(), 4u);
	// The two kanji advance 16 pixels each and the colon 8: 312, 328, 344, 352. The trailing space
	// still gets a bitmap call of its own.
	const glyphcall want[] = {{312, 24, 16}, {328, 24, 16}, {344, 24, 8}, {352, 24, 8}};
	for (int i = 0; i < 4; i++) {
		EXPECT_EQ(calls[i].x, want[i].x) << i;
		EXPECT_EQ(calls[i].y, want[i].y) << i;
		EXPECT_EQ(calls[i].w, want[i].w) << i;
	}
	for (auto [x, y] : gd::lit()) {
		// A cell is 16 rows high with its last row on the anchor, so y runs from 24 - 15 = 9 to
		// 24.
		EXPECT_TRUE(y >= 9 && y <= 24) << y;
		EXPECT_TRUE(x >= 312 && x < 352) << x << ": the blank draws nothing";
	}
	expectglyph(_sjis2slot(0x92, 0x69), 312, 24, "段");
	expectglyph(_sjis2slot(0x8A, 0x4B), 328, 24, "階");
	expectglyph(':', 344, 24, "colon");
	expectglyph(' ', 352, 24, "space");
}

TEST_F(TextRender, MixedWidthsAdvanceByShiftJISBytes)
{
	// a, hiragana a (16 wide), half-width katakana a (8), b, a kanji with lead byte 0xE0
	// (16), the half-width semi-voiced mark 0xDF (8).
	render_jstring(100, 200, "a\xE3\x81\x82\xEF\xBD\xB1" "b\xE6\xBC\xBE\xEF\xBE\x9F");
	auto calls = glyphcalls();
	ASSERT_EQ(calls.size(), 6u);
	// The advance is 8 pixels per Shift_JIS byte, not per UTF-8 byte: half-width katakana takes
	// three bytes in UTF-8 but one here, so the next glyph moves on from 124 to 132.
	const int xs[] = {100, 108, 124, 132, 140, 156}, ws[] = {8, 16, 8, 8, 16, 8};
	for (int i = 0; i < 6; i++) {
		EXPECT_EQ(calls[i].x, xs[i]) << i;
		EXPECT_EQ(calls[i].w, ws[i]) << i;
	}
	expectglyph('a', 100, 200, "a");
	expectglyph(539, 108, 200, "hiragana a");
	expectglyph(0xB1, 124, 200, "katakana a");
	expectglyph('b', 132, 200, "b");
	expectglyph(_sjis2slot(0xE0, 0x40), 140, 200, "kanji at E040");
	expectglyph(0xDF, 156, 200, "semi-voiced mark");
}

TEST_F(TextRender, SpaceAndControlDrawBlankCells)
{
	struct row {
		const char *what, *text;
	};
	const row rows[] = {{"space", "a b"}, {"tab", "a\tb"}, {"line feed", "a\nb"}, {"ideographic space", "a\xE3\x80\x80" "b"}};
	for (const row &r : rows) {
		// A fresh window for each row, because the ink checks would otherwise see the previous
		// row's letters.
		SetUp();
		render_jstring(40, 300, r.text);
		auto calls = glyphcalls();
		// Only the ideographic space makes the text longer than three bytes: it is five, a, three
		// for the space, and b.
		bool wide = std::strlen(r.text) > 3;
		ASSERT_EQ(calls.size(), 3u) << r.what;
		EXPECT_EQ(calls[1].x, 48) << r.what;
		EXPECT_EQ(calls[1].w, wide ? 16 : 8) << r.what;
		EXPECT_EQ(calls[2].x, wide ? 64 : 56) << r.what;
		expectglyph('a', 40, 300, r.what);
		expectglyph('b', wide ? 64 : 56, 300, r.what);
		for (auto [x, y] : gd::lit())
			EXPECT_FALSE(x >= 48 && x < (wide ? 64 : 56)) << r.what << ": ink in the blank cell";
	}
}

TEST_F(TextRender, AnchorsOutsideTheWindowDrawNothing)
{
	// GL discards a whole bitmap whose raster position is outside the window, but clips one that
	// merely reaches over the edge. At x = 795 the H shows its first five columns, while the M,
	// anchored at 803, is gone.
	struct row {
		const char *what;
		int x, y;
		std::vector<int> drawn; // byte positions whose glyph shows
	};
	const row rows[] = {
		{"left of the window", -8, 100, {1}},
		{"right edge clips, next anchor outside", 795, 100, {0}},
		{"last column", 799, 100, {0}},
		{"near the top: bottom rows only", 10, 5, {0, 1}},
		{"above the window", 10, -1, {}},
		{"below the window", 10, 600, {}},
		{"bottom row", 10, 599, {0, 1}},
	};
	for (const row &r : rows) {
		SetUp();
		render_jstring(r.x, r.y, "HM");
		EXPECT_EQ(glyphcalls().size(), 2u) << r.what << ": the calls are made regardless";
		std::set<std::pair<int, int>> lit = gd::lit();
		size_t want = 0;
		// Adds up the lit pixels in the 8-pixel columns of the glyphs that should show. If the sum
		// equals the total, there is no ink in other columns.
		for (int k : r.drawn) {
			expectglyph(k ? 'M' : 'H', r.x + 8 * k, r.y, r.what);
			for (auto [x, y] : lit)
				want += x >= r.x + 8 * k && x < r.x + 8 * k + 8;
		}
		EXPECT_EQ(lit.size(), want) << r.what << ": ink only from glyphs whose anchor is inside";
		if (r.drawn.empty()) {
			EXPECT_TRUE(lit.empty()) << r.what;
		}
	}
	SetUp();
	// With the anchor at y = 5 the cell starts at y = -10, so only its bitmap rows 10 to 15 are in
	// the window.
	render_jstring(10, 5, "H");
	for (auto [x, y] : gd::lit())
		EXPECT_LE(y, 5);
	EXPECT_FALSE(gd::lit().empty());
}

TEST_F(TextRender, LongTextDrawsItsFirst511Bytes)
{
	render_jstring(0, 100, std::string(600, 'x').c_str());
	auto calls = glyphcalls();
	ASSERT_EQ(calls.size(), 511u);
	// The 511th glyph is placed at 8 * 510 = 4080, far right of the window; the renderer does not
	// stop at the edge.
	EXPECT_EQ(calls.back().x, 8 * 510);
	EXPECT_EQ(gd::count("glRasterPos2i"), 511);
}

// Every caption and label the viewer shows, at the places it shows them, the captions in both
// languages; each glyph lands in its cell. With VEVO_CAPTIONS_PPM set, the sheet is also
// written there as a picture.
TEST_F(TextRender, CaptionSheet)
{
	struct row {
		int x, y;
		std::string text;
		bool label; // drawn in the diagram's blue, not the captions' white
	};
	// The two caption languages are placed 200 pixels apart vertically so that all texts share one
	// window without overlapping, which the pixel comparison depends on.
	std::vector<row> rows = {
		{48, 24, expect::masscap(" 1.00", false), false}, {160, 24, expect::agecap("105.0", false), false},
		{312, 24, expect::labelcap(false), false},
		{48, 44, expect::masscap("10.00", false), false}, {160, 44, expect::agecap(" 0.41", false), false},
		{48, 224, expect::masscap(" 1.00", true), false}, {160, 224, expect::agecap("105.0", true), false},
		{312, 224, expect::labelcap(true), false},
		{48, 244, expect::masscap("10.00", true), false}, {160, 244, expect::agecap(" 0.41", true), false},
		{13, 84, "    L", true}, {13, 104, "10000", true}, {13, 124, " 1000", true},
		{13, 144, "  100", true}, {13, 164, "   10", true}, {13, 184, "    1", true},
		{13, 204, "  0.1", true},
		{72, 84, "R=1000", true}, {72, 104, "  100", true}, {72, 124, "   10", true},
		{72, 144, "1", true}, {72, 164, "0.1", true}, {72, 184, "0.01", true},
		{136, 84, "100000", true}, {136, 104, "50000", true}, {136, 124, "30000", true},
		{136, 144, "20000", true}, {136, 164, "10000", true}, {136, 184, "5000", true},
		{136, 204, "3000 K", true},
	};
	// Lines are 20 pixels apart and glyphs 16 high, so neighbouring captions leave each other's
	// cells untouched.
	for (int k = 0; k < 8; k++) {
		rows.push_back({360, 24 + 20 * k, expect::stagecap(expect::stages[k], false), false});
		rows.push_back({360, 224 + 20 * k, expect::stagecap(expect::stages[k], true), false});
	}
	for (const row &r : rows) {
		const char *text = r.text.c_str();
		if (r.label)
			glColor4f(0.1f, 0.2f, 0.8f, 1.0f);
		else
			glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
		// The log is not cleared between rows; this marks where the calls for this text begin.
		size_t before = gd::log.size();
		render_jstring(r.x, r.y, text);
		// 511 bytes and a NUL, the most the converter writes.
		char sj[512];
		utf82sjis(text, sj);
		// Every character has a code: the only spaces are the caption's own.
		EXPECT_EQ(std::count(sj, sj + std::strlen(sj), ' '), std::count(r.text.begin(), r.text.end(), ' ')) << text;
		// k is the byte position in the converted text and moves on with each raster position
		// found in the log.
		int k = 0;
		for (size_t i = before; i < gd::log.size(); i++)
			if (gd::log[i].fn == "glRasterPos2i") {
				unsigned char c = sj[k];
				// Bytes from 0xA1 to 0xDF are left out because they are half-width katakana,
				// complete in one byte.
				bool lead = (c >= 0x81 && c <= 0x9F) || c >= 0xE0;
				// At 8 pixels per byte the same product holds for both widths, since a wide glyph
				// is 16 pixels and two bytes.
				EXPECT_EQ(gd::log[i].a[0], r.x + 8 * k) << text;
				expectglyph(lead ? _sjis2slot(c, (unsigned char)sj[k + 1]) : _sjis2slot(c), r.x + 8 * k, r.y, text);
				k += lead ? 2 : 1;
			}
		// All bytes must be used up; a glyph dropped at the end would leave k short.
		EXPECT_EQ(k, (int)std::strlen(sj)) << text;
	}
	EXPECT_TRUE(gd::errors.empty());
	// The picture is optional, and the checks above have already run, so the test behaves the same
	// without the variable.
	if (const char *path = std::getenv("VEVO_CAPTIONS_PPM")) {
		FILE *f = std::fopen(path, "wb");
		ASSERT_TRUE(f);
		// The lowest caption line is anchored at 224 + 20 * 7 = 364, so 392 rows hold the sheet
		// with a margin.
		const int w = 800, h = 392;
		std::fprintf(f, "P6 %d %d 255\n", w, h);
		// Rows are written from y = 0 down, the order a PPM expects, with three bytes per pixel.
		// Adding 0.5 before the cast rounds to the nearest level instead of cutting off.
		for (int y = 0; y < h; y++)
			for (int x = 0; x < w; x++)
				for (int c = 0; c < 3; c++)
					std::fputc((int)(gd::fb[y][x][c] * 255.0f + 0.5f), f);
		std::fclose(f);
	}
}

}
