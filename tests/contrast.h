// contrast.h: the high-contrast colour map as the tests expect it, and the WCAG 2 contrast ratio.
#ifndef CONTRAST_H
#define CONTRAST_H

#include <cmath>

namespace contrast {

struct rgb {
	int r, g, b;
	bool operator==(const rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

// Each colour the frame may hold for the diagram's lines and labels, and for the track, with the
// colour it must become. The first red of each is what Mesa writes here and what the page's
// buffer holds; the second is the other rounding of the exact half (25.5, 76.5).
struct entry {
	rgb from, to;
	const char *what;
};
inline const entry map[] = {
	{{26, 51, 204}, {120, 150, 255}, "diagram lines and labels"},
	{{25, 51, 204}, {120, 150, 255}, "diagram lines and labels, the other rounding"},
	{{76, 102, 255}, {0, 224, 255}, "track"},
	{{77, 102, 255}, {0, 224, 255}, "track, the other rounding"},
};

// What a pixel of colour c becomes.
inline rgb mapped(rgb c)
{
	for (const entry &e : map)
		if (e.from == c)
			return e.to;
	return c;
}

// WCAG 2 relative luminance of an sRGB colour, and the contrast ratio of two colours.
inline double luminance(rgb c)
{
	auto lin = [](int v) {
		double s = v / 255.0;
		return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
	};
	return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

inline double ratio(rgb a, rgb b)
{
	double la = luminance(a), lb = luminance(b);
	return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

}

#endif
