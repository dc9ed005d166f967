// jtext.cpp: Japanese text: UTF-8 to Shift_JIS, base64 glyph decoding, a line of glyphs as GL bitmaps.
#include <stdio.h>
#include <string.h>
#include "internal.h"

// Value of each base64 digit by character code; "=" and every non-digit count as 0.
const unsigned char _dec_table[128] = {
	 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,	// 0x00
	 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,	// 0x10
	 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 62,  0,  0,  0, 63,	// 0x20 + /
	52, 53, 54, 55, 56, 57, 58, 59, 60, 61,  0,  0,  0,  0,  0,  0,	// 0x30 0-9
	 0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14,	// 0x40 A-O
	15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,  0,  0,  0,  0,  0,	// 0x50 P-Z
	 0, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,	// 0x60 a-o
	41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,  0,  0,  0,  0,  0,	// 0x70 p-z
};

// Bytes 0x80..0xFF would index past the table; they decode as 0 like any other non-digit.
static int digit(unsigned char ch)
{
	return ch < 128 ? _dec_table[ch] : 0;
}

int _b64decode(const char *text, unsigned len, unsigned char *out, unsigned *outlen)
{
	const unsigned char *s = (const unsigned char *)text;
	unsigned g, n, pad = 0;
	int a, b, c, d;

	if (len % 4) {
		fprintf(stderr, "String length (%u) must be a multiple of 4.\n", len);
		return 1;
	}
	// An empty text has no last characters to look at.
	if (len) {
		pad += s[len - 1] == '=';
		pad += s[len - 2] == '=';
	}
	for (g = 0; g < len / 4; g++) {
		a = digit(s[4 * g]);
		b = digit(s[4 * g + 1]);
		c = digit(s[4 * g + 2]);
		d = digit(s[4 * g + 3]);
		out[3 * g] = (a << 2) | (b >> 4);
		out[3 * g + 1] = ((b & 0x0F) << 4) | (c >> 2);
		out[3 * g + 2] = ((c & 0x03) << 6) | d;
	}
	n = 3 * (len / 4) - pad;
	out[n] = 0;
	*outlen = n;
	return 0;
}

int _sjis2slot(int b)
{
	return b >= 0x21 ? b : 32;
}

int _sjis2slot(int p, int q)
{
	int s, j1, j2, slot;

	s = p <= 0x9F ? 2 * (p - 0x71) : 2 * (p - 0xB1);
	if (q >= 0x9F) {
		j1 = s + 2;
		j2 = q - 0x7E;
	} else {
		j1 = s + 1;
		j2 = q - 0x1F - (q >= 0x7F);
	}
	slot = 256 + 94 * (j1 - 0x20 - 1) + (j2 - 0x20 - 1);
	// Codes beyond row 92 (lead bytes 0xEF and up) fall on the blank ideographic space.
	return slot < 256 || slot > 8903 ? 256 : slot;
}

// Shift_JIS code of a code point: 0 none, 1..255 one byte, else lead << 8 | trail.
static int sjis(unsigned c)
{
	if (c < 0xA000)
		return _unitbl[c] & 0xFFFF;
	if (c >= 0xF900 && c <= 0xFFFF)
		return _unitbl[c - 0x5900] & 0xFFFF;
	return 0;
}

void utf82sjis(const char *in, char *out)
{
	const unsigned char *s = (const unsigned char *)in;
	int n, i = 0, o = 0, b, len, v;
	unsigned c;

	// Counting only up to the cut keeps a long caption from being read to its end.
	for (n = 0; n < 511 && s[n]; n++)
		;
	while (i < n) {
		b = s[i];
		if (b <= 0x7F) {
			c = b;
			len = 1;
		} else if (b >= 0xC2 && b <= 0xDF) {
			len = 2;
			if (i + 1 >= n)
				break;
			c = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F);
		} else if (b >= 0xE0 && b <= 0xEF) {
			len = 3;
			if (i + 2 >= n)
				break;
			c = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
			// E0 80 80, an overlong NUL, must not end the string early: it is dropped.
			if (c == 0) {
				i += 3;
				continue;
			}
		} else {
			// Stray continuation bytes, C0, C1 and four-byte leads start nothing we decode.
			out[o++] = ' ';
			i++;
			continue;
		}
		v = sjis(c);
		if (v >= 256) {
			out[o++] = v >> 8;
			out[o++] = v & 0xFF;
		} else {
			out[o++] = v ? v : ' ';
		}
		i += len;
	}
	// A sequence cut short by the end or by the cut stands as one blank: the bytes it
	// would need are either absent or not ours to read.
	if (i < n)
		out[o++] = ' ';
	out[o] = 0;
}

void render_jstring(int x, int y, const char *text)
{
	char sj[512];
	unsigned char d[512], bm[64];
	unsigned len;
	int n, k, c, r, slot, w, lead;

	utf82sjis(text, sj);
	n = strlen(sj);
	memset(bm, 0, sizeof bm);
	// Rows past a short decode would otherwise be whatever the stack held.
	memset(d, 0, sizeof d);
	if (n == 0)
		return;
	for (k = 0; k < n; k += w / 8) {
		c = (unsigned char)sj[k];
		lead = (c >= 0x81 && c <= 0x9F) || c >= 0xE0;
		if (lead && k + 1 < n) {
			slot = _sjis2slot(c, (unsigned char)sj[k + 1]);
			w = 16;
		} else {
			// A lead byte with no trail byte before the NUL draws as a blank half-width cell.
			slot = lead ? 32 : _sjis2slot(c);
			w = 8;
		}
		_b64decode(_bmpb64[slot], strlen(_bmpb64[slot]), d, &len);
		// GL takes bitmap rows bottom-up, each padded to the default unpack alignment of 4.
		for (r = 0; r < 16; r++) {
			if (w == 16) {
				bm[4 * (15 - r)] = d[2 * r];
				bm[4 * (15 - r) + 1] = d[2 * r + 1];
			} else {
				bm[4 * (15 - r)] = d[r];
			}
		}
		glRasterPos2i(x + 8 * k, y);
		glBitmap(w, 16, 0.0f, 0.0f, (float)w, 0.0f, bm);
	}
}
