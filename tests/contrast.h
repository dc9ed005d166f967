// contrast.h: the high-contrast colour map as the tests expect it, the WCAG 2 contrast ratio and the
// CIE76 colour difference.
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

// CIE76 colour difference: the distance of two sRGB colours in CIELAB (D65 white), in which
// about 2.3 is a just noticeable difference and colours 40 apart are plainly different ones.
inline double deltae(rgb a, rgb b)
{
	auto lab = [](rgb c, double out[3]) {
		auto lin = [](int v) {
			double s = v / 255.0;
			return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
		};
		double r = lin(c.r), g = lin(c.g), bl = lin(c.b);
		double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
		double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
		double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
		auto f = [](double t) {
			const double d = 6.0 / 29.0;
			return t > d * d * d ? std::cbrt(t) : t / (3.0 * d * d) + 4.0 / 29.0;
		};
		out[0] = 116.0 * f(y) - 16.0;
		out[1] = 500.0 * (f(x) - f(y));
		out[2] = 200.0 * (f(y) - f(z));
	};
	double p[3], q[3];
	lab(a, p);
	lab(b, q);
	return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

}

#endif
