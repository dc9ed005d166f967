// numbers.cpp: the numbers behind the picture: the table of a track, row by row, and its stage runs.
#include <math.h>
#include <stdio.h>
#include "internal.h"

// Plain UTF-8 without a byte-order mark: LibreOffice and Gnumeric read it as it is, and a mark
// would end up in the first header cell of tools that do not expect one.
const char csvhead[] =
	"step,age (10^8 years),log Teff,Teff (K),log L,L (solar),radius (solar),stage,stage (English)\n";

// Captions hold commas ("He->C,O"), so text fields are quoted as RFC 4180 has it. Returns the
// new end; stops short of the buffer's last byte.
static char *quoted(char *p, char *end, const char *s)
{
	if (p < end)
		*p++ = '"';
	for (; *s && p < end; s++) {
		if (*s == '"' && p + 1 < end)
			*p++ = '"';
		*p++ = *s;
	}
	if (p < end)
		*p++ = '"';
	return p;
}

void csvrow(int s, char out[rowmax])
{
	int i;
	double fr, x, y, r, t = lifetime();
	double a = age(s, t, &i, &fr);
	trackpt(i, fr, &x, &y);
	radius(x, y, &r);
	int n = snprintf(out, rowmax, "%d,%.4f,%.4f,%.0f,%.4f,%.6g,%.6g,", s, a, x, pow(10.0, x), y, pow(10.0, y), r);
	// The longest row is under 200 bytes; the bounds only keep a mistake from writing past out.
	char *p = out + (n < rowmax ? n : rowmax - 1), *end = out + rowmax - 2;
	p = quoted(p, end, caption(i, mass));
	if (p < end)
		*p++ = ',';
	p = quoted(p, end, english(i, mass));
	*p++ = '\n';
	*p = 0;
}

int stepstar(int s, double *x, double *y, double *r)
{
	int i;
	double f;
	age(s, lifetime(), &i, &f);
	trackpt(i, f, x, y);
	radius(*x, *y, r);
	return stageof(i, mass);
}

int stepstage(int s)
{
	int i;
	double f;
	age(s, lifetime(), &i, &f);
	return stageof(i, mass);
}

const char *stepcaption(int s, int en) { return stagetext(stepstage(s), en); }

int stageruns(int first[maxruns], int last[maxruns])
{
	int n = 0, prev = -1;
	for (int s = 0; s <= imax; s++) {
		int k = stepstage(s);
		if (k != prev && n < maxruns) {
			first[n] = s;
			n++;
			prev = k;
		}
		last[n - 1] = s;
	}
	return n;
}
