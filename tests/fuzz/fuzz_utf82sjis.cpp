// fuzz_utf82sjis.cpp: libFuzzer target for utf82sjis: any bytes in, a terminated Shift_JIS
// string of whole characters out, within the 512-byte buffer, reading no byte past the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"

// Lead bytes as the text drawing reads them; a trail byte is 0x40..0xFC without 0x7F.
static bool lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || c >= 0xE0; }
static bool trail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

static void fail(const char *what, size_t n)
{
	std::fprintf(stderr, "utf82sjis: %s (input of %zu bytes)\n", what, n);
	std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t n)
{
	// An input of 511 bytes or more goes in without a NUL, in a block of exactly its size:
	// the function may read 511 bytes of it and no more. A shorter one gets its NUL right
	// after its last byte.
	size_t size = n >= 511 ? n : n + 1;
	char *in = (char *)std::malloc(size ? size : 1);
	if (n)
		std::memcpy(in, data, n);
	if (n < 511)
		in[n] = 0;
	char *out = (char *)std::malloc(512);
	std::memset(out, 0x5A, 512);
	utf82sjis(in, out);

	size_t len = 0;
	while (len < 512 && out[len])
		len++;
	if (len == 512)
		fail("no NUL within the 512-byte output", n);
	for (size_t i = 0; i < len; i++) {
		if (!lead((unsigned char)out[i]))
			continue;
		if (i + 1 >= len || !trail((unsigned char)out[i + 1]))
			fail("a lead byte without its trail byte", n);
		i++;
	}
	std::free(out);
	std::free(in);
	return 0;
}
