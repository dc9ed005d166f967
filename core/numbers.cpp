// numbers.cpp: the numbers behind the picture: the table of a track, row by row, and its stage runs.
#include <math.h>
#include <stdio.h>
#include "internal.h"

// Plain UTF-8 without a byte-order mark: LibreOffice and Gnumeric read it as it is, and a mark
// would end up in the first header cell of tools that do not expect one.
#define ROWHEAD "step,age (10^8 years),log Teff,Teff (K),log L,L (solar),radius (solar),stage,stage (English)\n"
const char csvhead[] = ROWHEAD;
const char vevo::clusterhead[] = "mass (solar)," ROWHEAD;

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

// The two texts quoted after what out holds up to n bytes, then the line's end.
static void texts(char *out, int n, const char *ja, const char *en)
{
	// The longest row is under 200 bytes; the bounds only keep a mistake from writing past out.
	char *p = out + (n < rowmax ? n : rowmax - 1), *end = out + rowmax - 2;
	p = quoted(p, end, ja);
	if (p < end)
		*p++ = ',';
	p = quoted(p, end, en);
	*p++ = '\n';
	*p = 0;
}

// A row after the n bytes that out holds: step s at age a, log Teff x, log L y, radius r, stage k.
static void putrow(char *out, int n, int s, double a, double x, double y, double r, int k)
{
	if (n < rowmax)
		n += snprintf(out + n, rowmax - n, "%d,%.4f,%.4f,%.0f,%.4f,%.6g,%.6g,", s, a, x, pow(10.0, x), y,
			      pow(10.0, y), r);
	texts(out, n, stagetext(k, 0), stagetext(k, 1));
}

void csvrow(int s, char out[rowmax])
{
	int i;
	double fr, x, y, r, t = lifetime();
	double a = age(s, t, &i, &fr);
	trackpt(i, fr, &x, &y);
	radius(x, y, &r);
	putrow(out, 0, s, a, x, y, r, stageof(i, mass));
}

// The single star's row from the model for the mass, which gives the viewer's numbers bit for bit.
void vevo::clusterrow(int k, double a, char out[rowmax])
{
	double m = clustermass(k), x, y, r;
	int s = clusterstep(m, a), st;
	int n = snprintf(out, rowmax, "%.2f,", m);
	if (s < 0) {
		n += snprintf(out + n, rowmax - n, ",,,,,,,");
		texts(out, n, captext(tgone, 0), captext(tgone, 1));
		return;
	}
	star(m, s, &x, &y, &r, &st);
	putrow(out, n, s, agestep(m, s), x, y, r, st);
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
