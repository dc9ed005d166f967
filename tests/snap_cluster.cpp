// snap_cluster.cpp: vevo-snap's cluster, age and kept tracks: the cluster's table against each
// star's own table, the spellings of an age, the files written, and a life's frames with the
// cluster.
#include <gtest/gtest.h>

#include "snap_run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string slurp(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

std::vector<std::string> lines(const std::string &text)
{
	std::vector<std::string> v;
	std::istringstream in(text);
	for (std::string l; std::getline(in, l);)
		v.push_back(l);
	return v;
}

// The table of one star's life, as vevo-snap --life --csv writes it, by mass in hundredths;
// each written once for the whole test program.
const std::vector<std::string> &life(int h)
{
	static std::map<int, std::vector<std::string>> made;
	static snap::tmpdir d;
	auto it = made.find(h);
	if (it != made.end())
		return it->second;
	char m[16];
	std::snprintf(m, sizeof m, "%d.%02d", h / 100, h % 100);
	std::string f = d / (std::string(m) + ".csv");
	auto r = snap::run({"--mass", m, "--life", "--csv", f});
	EXPECT_EQ(r.status, 0) << r.err;
	return made[h] = lines(slurp(f));
}

// The age of a row of a star's table, as printed (10^8 years, four decimals).
double ageof(const std::string &row) { return std::atof(row.substr(row.find(',') + 1).c_str()); }

// The cluster's table at age T, row for row: the mass, then that mass's own table's row at its
// step, which is the last whose age is not above T; or, for a star whose supernova lies before
// T, the mass, empty numbers and the words for it. The ages in the tables are printed to four
// decimals, so "not above" allows half a unit of the last.
void against(const std::string &csv, double T, const char *what)
{
	SCOPED_TRACE(what);
	auto rows = lines(csv);
	ASSERT_EQ(rows.size(), 94u);
	EXPECT_EQ(rows[0], "mass (solar),step,age (10^8 years),log Teff,Teff (K),log L,L (solar),radius (solar),stage,"
			   "stage (English)");
	const double half = 0.00005;
	for (int k = 0; k < 93; k++) {
		int h = 80 + 10 * k;
		const std::string &row = rows[k + 1];
		char m[16];
		std::snprintf(m, sizeof m, "%d.%02d,", h / 100, h % 100);
		SCOPED_TRACE(row);
		ASSERT_EQ(row.compare(0, std::strlen(m), m), 0);
		std::string rest = row.substr(std::strlen(m));
		const auto &own = life(h);
		ASSERT_GT(own.size(), 2u);
		if (rest.compare(0, 7, ",,,,,,,") == 0) {
			EXPECT_GE(h, 800) << "only a star of 8 solar masses or more ends in a supernova";
			EXPECT_LT(ageof(own.back()), T + half) << "gone before its supernova";
			EXPECT_EQ(rest, ",,,,,,,\"超新星爆発で消滅\",\"Gone in its supernova explosion\"");
			continue;
		}
		int s = std::atoi(rest.c_str());
		ASSERT_TRUE(s >= 0 && s + 1 < (int)own.size());
		EXPECT_EQ(rest, own[s + 1]) << "the star's own row of step " << s;
		EXPECT_LE(ageof(own[s + 1]), T + half);
		if (s + 2 < (int)own.size()) {
			EXPECT_GT(ageof(own[s + 2]), T - half) << "a later step is not above the age";
		}
	}
}

TEST(SnapCluster, TableRowsAreEachStarsOwnRowsAtItsStep)
{
	snap::tmpdir d;
	for (const char *age : {"3.5e9", "2e7", "13.8e9"}) {
		auto r = snap::run({"--cluster", "--age", age, "--csv", d / "c.csv"});
		ASSERT_EQ(r.status, 0) << r.err;
		against(slurp(d / "c.csv"), std::atof(age) / 1e8, age);
	}
	// Without --age the age is the star's at its step, which is the star's own row.
	auto r = snap::run({"--cluster", "--mass", "2.0", "--step", "100", "--csv", d / "c.csv"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string csv = slurp(d / "c.csv");
	const std::string &own = life(200)[101];
	against(csv, ageof(own), "2.0 at step 100");
	EXPECT_EQ(lines(csv)[13], "2.00," + own);
}

// The table alone is the only file written; with -o the picture too, and the same table; to
// standard output the same bytes.
TEST(SnapCluster, TableAloneWithThePictureAndOnStandardOutput)
{
	snap::tmpdir d;
	auto a = snap::run({"--cluster", "--age", "1e9", "--csv", d / "a.csv"});
	ASSERT_EQ(a.status, 0) << a.err;
	EXPECT_EQ(d.list(), std::vector<std::string>{"a.csv"});
	auto b = snap::run({"--cluster", "--age", "1e9", "--csv", d / "b.csv", "-o", d / "b.png"});
	ASSERT_EQ(b.status, 0) << b.err;
	EXPECT_EQ(d.list(), (std::vector<std::string>{"a.csv", "b.csv", "b.png"}));
	EXPECT_EQ(slurp(d / "a.csv"), slurp(d / "b.csv"));
	EXPECT_EQ(snap::readpng(d / "b.png").w, 800);
	auto c = snap::run({"--cluster", "--age", "1e9", "--csv", "-"});
	ASSERT_EQ(c.status, 0) << c.err;
	EXPECT_EQ(c.out, slurp(d / "a.csv"));
}

// One age, however it is written, gives one picture; the ends of the range are taken.
TEST(SnapCluster, AnAgeWrittenAnyWayGivesOnePicture)
{
	snap::tmpdir d;
	const std::vector<std::string> spellings = {"3.5e9", "3500000000", "3.5E+9", "35e8", "3500000000.0", "0.35e10"};
	for (size_t i = 0; i < spellings.size(); i++) {
		auto r = snap::run({"--cluster", "--keep", "1", "--age", spellings[i], "-o", d / (std::to_string(i) + ".png")});
		ASSERT_EQ(r.status, 0) << spellings[i] << ": " << r.err;
		if (i) {
			EXPECT_TRUE(snap::readpng(d / "0.png") == snap::readpng(d / (std::to_string(i) + ".png"))) << spellings[i];
		}
	}
	for (const char *end : {"1e6", "1000000", "13.8e9", "13800000000"}) {
		auto r = snap::run({"--cluster", "--age", end, "-o", d / "end.png"});
		EXPECT_EQ(r.status, 0) << end << ": " << r.err;
	}
	EXPECT_FALSE(snap::readpng(d / "0.png") == snap::readpng(d / "end.png"));
}

// A life with the cluster: each step's frame is the snapshot of that step with the cluster, whose
// age is the star's at the step.
TEST(SnapCluster, LifeFramesAreEachStepsClusterSnapshot)
{
	snap::tmpdir d;
	auto r = snap::run({"--mass", "8", "--life", "--cluster", "--keep", "1,10", "-o", d / "f"});
	ASSERT_EQ(r.status, 0) << r.err;
	for (int s : {0, 45, 120, 180}) {
		char name[64];
		std::snprintf(name, sizeof name, "f/vevo-m8.00-s%03d.png", s);
		auto one = snap::run({"--mass", "8", "--step", std::to_string(s), "--cluster", "--keep", "1,10", "-o", d / "one.png"});
		ASSERT_EQ(one.status, 0) << one.err;
		EXPECT_TRUE(snap::readpng(d / name) == snap::readpng(d / "one.png")) << "step " << s;
	}
}

}
