// nogl.cpp: the two GL entry points that jtext.cpp refers to, for the targets that fuzz the
// conversions alone: neither conversion draws, so any call is a fault.
#include <cstdio>
#include <cstdlib>

#include "internal.h"

extern "C" void glRasterPos2i(int, int)
{
	std::fputs("glRasterPos2i called by a conversion\n", stderr);
	std::abort();
}

extern "C" void glBitmap(int, int, float, float, float, float, const unsigned char *)
{
	std::fputs("glBitmap called by a conversion\n", stderr);
	std::abort();
}
