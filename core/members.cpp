// members.cpp: a real cluster's observed members: the list a front end sets, and their crosses on the diagram.
#include <math.h>
#include "internal.h"

namespace vevo {

// Static, so that neither setting the members nor a frame allocates.
int nmember;
double memx[maxmembers], memy[maxmembers], memdx[maxmembers];

void clearmembers() { nmember = 0; }

int addmember(double teff, double lum, double dteff, int flags)
{
	// The negations also refuse NaN, which no comparison lets through.
	if (nmember >= maxmembers || !(teff > 0.0) || !(lum > 0.0) || !(dteff >= 0.0) || !isfinite(teff) ||
	    !isfinite(lum) || !isfinite(dteff))
		return 0;
	memx[nmember] = log10(teff);
	memy[nmember] = log10(lum);
	// The bar reaches teff + dteff on the hot side and as far in log Teff on the cool side:
	// symmetric on the axis, as the eye reads it.
	memdx[nmember] = (flags & memberhot) && dteff > 0.0 ? log10(1.0 + dteff / teff) : 0.0;
	nmember++;
	return 1;
}

int nmembers() { return nmember; }

int inbox(double x, double y) { return x >= xtmi && x <= xtma && y >= ytmi && y <= ytma; }

int membersout()
{
	int n = 0;
	for (int k = 0; k < nmember; k++)
		n += !inbox(memx[k], memy[k]);
	return n;
}

// A diagonal cross, five pixels across: every other mark of the picture is a circle, a disc or a
// straight line along the axes or the radius lines, so an observed star reads apart from the
// model's at a glance. Its grey (153, no half to round either way) is 7.4:1 against the black background and is no colour the
// high-contrast map replaces, so it is the same in both maps.
static void cross(int x, int y)
{
	gline(x - 2, y - 2, x + 2, y + 2);
	gline(x - 2, y + 2, x + 2, y - 2);
}

// Without members not even the colour is set: the frame stays the model's, call for call.
void drawmembers()
{
	if (!nmember)
		return;
	glColor4f(0.6f, 0.6f, 0.6f, 1.0f);
	for (int k = 0; k < nmember; k++) {
		double x = memx[k], y = memy[k];
		int ix, iy;
		if (!inbox(x, y))
			continue;
		topixel(x, y, &ix, &iy);
		cross(ix, iy);
		if (memdx[k] > 0.0) {
			// Hotter to the left; the bar stops at the box's edges, as the diagram does.
			double hot = fmin(x + memdx[k], xtma), cool = fmax(x - memdx[k], xtmi);
			int x1, x2, y1;
			topixel(hot, y, &x1, &y1);
			topixel(cool, y, &x2, &y1);
			gline(x1, iy, x2, iy);
		}
	}
}

}
