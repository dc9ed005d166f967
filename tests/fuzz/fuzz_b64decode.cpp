// fuzz_b64decode.cpp: libFuzzer target for _b64decode: any text is decoded within
// 3 * (len / 4) + 1 bytes and terminated; well-formed base64 decodes exactly as a reference
// decoder written from RFC 4648 does, and bytes encoded by a reference encoder come back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "internal.h"

static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

static int value(unsigned char c)
{
	const char *p = c ? std::strchr(alphabet, c) : nullptr;
	return p ? (int)(p - alphabet) : -1;
}

// RFC 4648, section 4: each group of four characters carries 24 bits, most significant
// first; a final group "xx==" carries one byte, "xxx=" two. Returns false on anything that
// is not well-formed: a length not a multiple of 4, a character outside the alphabet, or
// "=" anywhere but in the last one or two places. Bits below the last byte are ignored.
static bool reference(const unsigned char *s, size_t len, std::vector<unsigned char> &out)
{
	out.clear();
	if (len % 4)
		return false;
	for (size_t g = 0; g < len; g += 4) {
		bool last = g + 4 == len;
		int pad = 0;
		if (last && s[g + 3] == '=')
			pad = s[g + 2] == '=' ? 2 : 1;
		uint32_t bits = 0;
		for (int i = 0; i < 4; i++) {
			int v = i < 4 - pad ? value(s[g + i]) : 0;
			if (v < 0)
				return false;
			bits = bits << 6 | (uint32_t)v;
		}
		out.push_back(bits >> 16 & 0xFF);
		if (pad < 2)
			out.push_back(bits >> 8 & 0xFF);
		if (pad < 1)
			out.push_back(bits & 0xFF);
	}
	return true;
}

static std::vector<unsigned char> encode(const uint8_t *d, size_t n)
{
	std::vector<unsigned char> e;
	for (size_t i = 0; i < n; i += 3) {
		uint32_t bits = (uint32_t)d[i] << 16 | (i + 1 < n ? d[i + 1] << 8 : 0) | (i + 2 < n ? d[i + 2] : 0);
		e.push_back(alphabet[bits >> 18 & 63]);
		e.push_back(alphabet[bits >> 12 & 63]);
		e.push_back(i + 1 < n ? alphabet[bits >> 6 & 63] : '=');
		e.push_back(i + 2 < n ? alphabet[bits & 63] : '=');
	}
	return e;
}

static void fail(const char *what, size_t n)
{
	std::fprintf(stderr, "_b64decode: %s (text of %zu bytes)\n", what, n);
	std::abort();
}

// Decodes a copy of the text in a block of exactly its length into a block of exactly the
// documented size, so that AddressSanitizer sees any read or write past either.
static void check(const unsigned char *text, size_t len, const std::vector<unsigned char> *want)
{
	unsigned char *in = (unsigned char *)std::malloc(len ? len : 1);
	if (len)
		std::memcpy(in, text, len);
	size_t cap = 3 * (len / 4) + 1;
	unsigned char *out = (unsigned char *)std::malloc(cap);
	std::memset(out, 0x5A, cap);
	unsigned outlen = 12345;
	int r = _b64decode((const char *)in, (unsigned)len, out, &outlen);
	if (len % 4) {
		if (r != 1)
			fail("a length not a multiple of 4 accepted", len);
		for (size_t i = 0; i < cap; i++)
			if (out[i] != 0x5A)
				fail("output written for a rejected text", len);
	} else {
		if (r != 0)
			fail("a length that is a multiple of 4 rejected", len);
		if (outlen >= cap)
			fail("decoded length beyond its buffer", len);
		if (out[outlen] != 0)
			fail("decoded bytes not terminated", len);
		std::vector<unsigned char> ref;
		if (reference(in, len, ref)) {
			if (outlen != ref.size())
				fail("decoded length differs from the reference decoder", len);
			if (!ref.empty() && std::memcmp(out, ref.data(), ref.size()))
				fail("decoded bytes differ from the reference decoder", len);
		}
		if (want && (outlen != want->size() || (!want->empty() && std::memcmp(out, want->data(), want->size()))))
			fail("encoded bytes do not decode back", len);
	}
	std::free(out);
	std::free(in);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t n)
{
	// The input as text, then the input as bytes to encode: the second reaches every
	// well-formed text, which random text seldom is.
	check(data, n, nullptr);
	std::vector<unsigned char> raw(data, data + n), text = encode(data, n);
	check(text.data(), text.size(), &raw);
	return 0;
}
