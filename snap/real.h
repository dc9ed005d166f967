// real.h: the real clusters vevo-snap carries: their index and their Gaia members, read from the tables built into it.
#ifndef REAL_H
#define REAL_H

#include <string>
#include <vector>

// The members' table's columns, in the order the table of --csv writes them.
enum { rcluster, rsource, rrelease, rg, rbprp, rteff, rlum, rdteff, rflags, nrcol };

struct realstar {
	std::string col[nrcol]; // as the table has them, so that --csv writes them unchanged
	double teff, lum, dteff; // K, L_sun, K (0 none); teff and lum 0 for a white dwarf
	bool hot, wd;            // hotter than the colour table reaches; a white dwarf, not placed
};

struct realcluster {
	std::string name, common; // the name --real takes; the name in English
	double age;               // published, years
	bool complete;            // the list reaches the turn-off: the misfit weighs the model's stars too
	std::vector<realstar> stars;
};

// Reads the index and the members (CSV text with a header line naming the columns). A row with
// a field missing or not of its kind is left out, and so is a member of no cluster of the index:
// what is read is right, though perhaps not all. With only, the members of that cluster alone
// are read (the others' rows are passed over unread), the index whole.
std::vector<realcluster> realread(const char *index, const char *members, const char *only = nullptr);

// Built in by snap/embed.cmake from data/clusters/index.csv and real.csv.
extern const char realindex[], realmembers[];

#endif
