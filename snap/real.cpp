// real.cpp: the real clusters' tables read: one cluster per index row, its members from the members' table.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "real.h"
#include "vevo.h"

// Lines without their ends (a \r of a table saved on Windows too); empty lines are none.
static std::vector<std::string> rows(const char *text)
{
	std::vector<std::string> v;
	for (const char *p = text; *p;) {
		size_t n = strcspn(p, "\n");
		std::string l(p, n);
		if (!l.empty() && l.back() == '\r')
			l.pop_back();
		if (!l.empty())
			v.push_back(l);
		p += n + (p[n] != 0);
	}
	return v;
}

static std::vector<std::string> fields(const std::string &row)
{
	std::vector<std::string> v;
	size_t from = 0;
	for (;;) {
		size_t c = row.find(',', from);
		v.push_back(row.substr(from, c == std::string::npos ? std::string::npos : c - from));
		if (c == std::string::npos)
			return v;
		from = c + 1;
	}
}

// Where each wanted column stands in the header; -1 for one it lacks.
static std::vector<int> columns(const std::string &header, const std::vector<const char *> &want)
{
	std::vector<std::string> h = fields(header);
	std::vector<int> at;
	for (const char *w : want) {
		int k = -1;
		for (size_t i = 0; i < h.size(); i++)
			if (h[i] == w)
				k = (int)i;
		at.push_back(k);
	}
	return at;
}

// A decimal as the tables write them: a sign, digits, a point, an exponent; never inf, nan, hex
// or spaces, which strtod alone would take.
static bool number(const std::string &s, double *v)
{
	if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string::npos)
		return false;
	char *end;
	*v = strtod(s.c_str(), &end);
	return *end == 0 && isfinite(*v);
}

static bool made(const std::string &s, const char *of, size_t most)
{
	return !s.empty() && s.size() <= most && s.find_first_not_of(of) == std::string::npos;
}

// Text shown as it is: no control characters, which a terminal would act on, and no quote, which
// a table would have to escape.
static bool plain(const std::string &s)
{
	if (s.empty())
		return false;
	for (unsigned char c : s)
		if (c < 32 || c == 127 || c == '"')
			return false;
	return true;
}

static const char lower[] = "abcdefghijklmnopqrstuvwxyz0123456789";

static bool star(const std::vector<std::string> &f, const std::vector<int> &at, realstar *s)
{
	for (int c = 0; c < nrcol; c++)
		s->col[c] = f[at[c]];
	double g, bprp;
	if (!made(s->col[rsource], "0123456789", 20) || !made(s->col[rrelease], "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 8) ||
	    !number(s->col[rg], &g) || !number(s->col[rbprp], &bprp))
		return false;
	s->hot = s->wd = false;
	// Flags joined by ';', each known: an empty one ("hot;") is a broken row too.
	const std::string &fl = s->col[rflags];
	for (size_t from = 0; !fl.empty();) {
		size_t semi = fl.find(';', from);
		std::string one = fl.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
		if (one == "hot")
			s->hot = true;
		else if (one == "wd")
			s->wd = true;
		else
			return false;
		if (semi == std::string::npos)
			break;
		from = semi + 1;
	}
	s->teff = s->lum = s->dteff = 0.0;
	if (s->wd)
		return s->col[rteff].empty() && s->col[rlum].empty();
	if (!number(s->col[rteff], &s->teff) || !number(s->col[rlum], &s->lum) || !(s->teff > 0.0) || !(s->lum > 0.0))
		return false;
	if (!s->col[rdteff].empty() && (!number(s->col[rdteff], &s->dteff) || s->dteff < 0.0))
		return false;
	return true;
}

std::vector<realcluster> realread(const char *index, const char *members, const char *only)
{
	std::vector<realcluster> all;
	std::vector<std::string> ix = rows(index);
	if (ix.empty())
		return all;
	std::vector<int> at = columns(ix[0], {"cluster", "common", "age", "complete"});
	for (int a : at)
		if (a < 0)
			return all;
	size_t width = fields(ix[0]).size();
	for (size_t r = 1; r < ix.size(); r++) {
		std::vector<std::string> f = fields(ix[r]);
		realcluster c;
		if (f.size() != width)
			continue;
		c.name = f[at[0]];
		c.common = f[at[1]];
		const std::string &done = f[at[3]];
		// The age must be one the age control reaches, for the picture to be drawn at it.
		if (!made(c.name, lower, 15) || !plain(c.common) || !number(f[at[2]], &c.age) || !(c.age >= agemin * 1e8) ||
		    !(c.age <= agemax * 1e8) || (done != "0" && done != "1"))
			continue;
		c.complete = done == "1";
		bool twice = false;
		for (auto &o : all)
			twice = twice || o.name == c.name;
		if (!twice)
			all.push_back(c);
	}

	std::vector<std::string> mr = rows(members);
	if (mr.empty())
		return all;
	at = columns(mr[0], {"cluster", "source_id", "gaia_release", "g_mag", "bp_rp", "teff", "lum", "dteff", "flags"});
	for (int a : at)
		if (a < 0)
			return all;
	width = fields(mr[0]).size();
	for (size_t r = 1; r < mr.size(); r++) {
		// The cluster's field first, without splitting the row: most rows are another
		// cluster's, and reading them all is most of a picture's time beyond the model's.
		if (only) {
			const std::string &l = mr[r];
			size_t from = 0;
			for (int c = 0; c < at[0] && from != std::string::npos; c++) {
				from = l.find(',', from);
				from += from != std::string::npos;
			}
			if (from == std::string::npos)
				continue;
			size_t end = l.find(',', from);
			if (l.compare(from, end == std::string::npos ? std::string::npos : end - from, only) != 0)
				continue;
		}
		std::vector<std::string> f = fields(mr[r]);
		realstar s;
		if (f.size() != width || !star(f, at, &s))
			continue;
		for (auto &c : all)
			if (c.name == s.col[rcluster])
				c.stars.push_back(s);
	}
	return all;
}
