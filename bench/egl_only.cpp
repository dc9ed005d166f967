// egl_only.cpp: the baseline of vevo-snap's benchmark: a process that creates the same off-screen
// context as vevo-snap and exits, without drawing or writing anything.
#include <stdio.h>

#include "offscreen.h"

int main()
{
	std::string why;
	if (!egl::open(why)) {
		fprintf(stderr, "egl_only: %s\n", why.c_str());
		return 1;
	}
	return 0;
}
