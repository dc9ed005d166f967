// viewstate.cpp: the viewer's state at start, after keys, and at a given mass, step and style.
#include "viewstate.h"

#include "internal.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

void fresh()
{
	start();
	vevo::clon = 0;
	vevo::clage = -1.0;
	vevo::nkeep = 0;
	vevo::nmember = 0;
	istep = imax = nxm = 0;
	for (double *a : {xx, yy, xx1, yy1, hh, zz, zz1, aa, bb})
		std::memset(a, 0, 60 * sizeof(double));
}

static int code(const std::string &name)
{
	if (name == "Up")
		return KEY_UP;
	if (name == "Down")
		return KEY_DOWN;
	if (name == "Left")
		return KEY_LEFT;
	if (name == "Right")
		return KEY_RIGHT;
	if (name == "0" || name == "1")
		return name[0];
	// Negative marks an unknown name, which makes after() return false.
	return -1;
}

bool after(const std::string &keys, void (*draw)())
{
	fresh();
	draw();
	std::istringstream in(keys);
	for (std::string w; in >> w;) {
		size_t star = w.find('*');
		// For "Right*40" the star is at 5, so atoi reads "40"; "Right*" gives 0 and is refused
		// below.
		int n = star == std::string::npos ? 1 : std::atoi(w.c_str() + star + 1);
		int k = code(w.substr(0, star));
		if (k < 0 || n < 1)
			return false;
		// Codes below KEY_LEFT are the digits and go to stylekey, the rest to arrowkey.
		for (int i = 0; i < n; i++)
			if (k < KEY_LEFT ? stylekey((unsigned char)k) : arrowkey(k))
				draw();
	}
	return true;
}

void reach(double m, int step, int style)
{
	fresh();
	// Set after fresh(), which would overwrite them.
	mass = m, istep = step, isw = style;
	display();
}

std::vector<double> reachable()
{
	std::vector<double> v;
	// Counting in integer hundredths keeps rounding errors from adding up: 80 gives 0.8, 790 gives
	// 7.9.
	for (int c = 80; c <= 1000; c += 10)
		v.push_back(c * 0.01);
	return v;
}
