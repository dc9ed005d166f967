// agepos.cpp: the positions of the page's age control: a round age at each, from the youngest age to the oldest.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include "vevo.h"

// Fifty positions a decade: a step of 4.7 %, finer than a key step of the lightest stars' ages,
// yet few enough that the arrow keys reach every one. The page's control and vevo-snap's misfit
// curve both take their ages from here, so that a curve's point is an age the control can show.
enum { perdecade = 50 };

namespace vevo {

// The last position: the one whose age first reaches agemax. The small margin keeps a range of a
// whole number of positions (rounding in log10 above it) from gaining an empty one at the end.
static int lastpos()
{
	return (int)ceil(perdecade * log10(agemax / agemin) - 1e-9);
}

int nagepos() { return lastpos() + 1; }

// Three significant digits, so that an age given in a link or an option reads plainly
// ("3.47e9"); the last position is agemax itself, which the rounding could put past the range.
// The rounding goes through the years, where the digits are, and through printf's exact decimal
// reading of the double, as the page's toPrecision() rounds: the two differ only on an exact
// tie, which no power of ten here is.
double agepos(int i)
{
	int last = lastpos();
	if (i >= last)
		return agemax;
	if (i < 0)
		i = 0;
	char s[32];
	snprintf(s, sizeof s, "%.2e", agemin * 1e8 * pow(10.0, i / (double)perdecade));
	return strtod(s, nullptr) / 1e8;
}

// The nearest position in the logarithm of the age; ages outside the range go to its ends.
int ageposat(double a)
{
	if (!(a > agemin))
		return 0;
	double k = floor(perdecade * log10(a / agemin) + 0.5);
	int last = lastpos();
	return k >= last ? last : (int)k;
}

}
