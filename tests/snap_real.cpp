// snap_real.cpp: vevo-snap's real clusters: the list, the members' table against the data it was
// built from, the misfit against age, the picture at the published age, and the tables' reader
// refusing broken rows.
#include <gtest/gtest.h>

#include "real.h"
#include "snap_run.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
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

std::vector<std::string> cells(const std::string &row, char sep = ',')
{
	std::vector<std::string> v;
	std::string c;
	std::istringstream in(row);
	while (std::getline(in, c, sep))
		v.push_back(c);
	if (!row.empty() && row.back() == sep)
		v.push_back("");
	return v;
}

// The data the program was built from, by cluster: each member's row of real.csv.
const std::map<std::string, std::vector<std::vector<std::string>>> &data()
{
	static std::map<std::string, std::vector<std::vector<std::string>>> by;
	if (by.empty()) {
		auto rows = lines(slurp(VEVO_CLUSTERS "/real.csv"));
		EXPECT_EQ(rows.at(0), "cluster,source_id,gaia_release,g_mag,bp_rp,teff,lum,dteff,flags");
		for (size_t r = 1; r < rows.size(); r++) {
			auto c = cells(rows[r]);
			by[c.at(0)].push_back(c);
		}
	}
	return by;
}

// The clusters as the data's own notes name them, youngest first, each with its published age:
// ten to the power of the log age of the cluster table, to three digits.
const struct {
	const char *name, *common;
	double logage;
} clusters[] = {
	{"ic2602", "IC 2602", 7.6},       {"ic2391", "IC 2391", 7.7},   {"ngc2451a", "NGC 2451A", 7.78},
	{"alphaper", "α Persei", 7.85},   {"pleiades", "Pleiades", 8.04}, {"blanco1", "Blanco 1", 8.06},
	{"ngc2516", "NGC 2516", 8.48},    {"comaber", "Coma Berenices", 8.81}, {"praesepe", "Praesepe", 8.85},
	{"hyades", "Hyades", 8.9},        {"m67", "M67", 9.54},
};

// One line a cluster: its name, common name, published age and member count, in columns two
// spaces apart; the name given back to --real works.
TEST(SnapReal, ListGivesEachClustersNameAgeAndMembers)
{
	auto r = snap::run({"--list-real"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.err, "");
	auto ls = lines(r.out);
	ASSERT_EQ(ls.size(), std::size(clusters));
	for (size_t k = 0; k < ls.size(); k++) {
		const std::string &l = ls[k];
		SCOPED_TRACE(l);
		auto &c = clusters[k];
		std::string name = l.substr(0, l.find(' '));
		size_t end = l.find_last_not_of(' '), members = l.find_last_of(' ', end) + 1;
		size_t ageend = l.find_last_not_of(' ', members - 1), age = l.find_last_of(' ', ageend) + 1;
		std::string common = l.substr(name.size(), age - name.size());
		common.erase(0, common.find_first_not_of(' '));
		common.erase(common.find_last_not_of(' ') + 1);
		EXPECT_EQ(name, c.name);
		EXPECT_EQ(common, c.common);
		EXPECT_NE(l.find(common + "  "), std::string::npos) << "two spaces at least after the common name";
		double years = std::strtod(l.substr(age, ageend + 1 - age).c_str(), nullptr);
		EXPECT_NEAR(years, std::pow(10.0, c.logage), 0.005 * years);
		EXPECT_EQ(l.substr(members), std::to_string(data().at(c.name).size()));
	}
}

// The members' table: a header naming the columns, then every member of the data, white dwarfs
// too, with its source id, Teff and L as the data has them.
TEST(SnapReal, MembersTableHasEveryMemberOfTheData)
{
	snap::tmpdir d;
	for (const char *name : {"pleiades", "m67", "hyades"}) {
		SCOPED_TRACE(name);
		auto r = snap::run({"--real", name, "--csv", d / "m.csv"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(r.err + r.out, "");
		auto rows = lines(slurp(d / "m.csv"));
		ASSERT_FALSE(rows.empty());
		auto head = cells(rows[0]);
		int source = -1, teff = -1, lum = -1, flags = -1;
		for (size_t i = 0; i < head.size(); i++) {
			source = head[i] == "source_id" ? (int)i : source;
			teff = head[i] == "Teff (K)" ? (int)i : teff;
			lum = head[i] == "L (solar)" ? (int)i : lum;
			flags = head[i] == "flags" ? (int)i : flags;
		}
		ASSERT_TRUE(source >= 0 && teff >= 0 && lum >= 0 && flags >= 0) << rows[0];
		std::map<std::string, std::vector<std::string>> want;
		for (auto &c : data().at(name))
			want[c[1]] = c;
		ASSERT_EQ(rows.size() - 1, want.size());
		std::set<std::string> seen;
		for (size_t k = 1; k < rows.size(); k++) {
			auto c = cells(rows[k]);
			SCOPED_TRACE(rows[k]);
			ASSERT_EQ(c.size(), head.size());
			auto w = want.find(c[source]);
			ASSERT_NE(w, want.end());
			EXPECT_TRUE(seen.insert(c[source]).second) << "twice";
			EXPECT_EQ(c[teff], w->second[5]);
			EXPECT_EQ(c[lum], w->second[6]);
			EXPECT_EQ(c[flags], w->second[8]);
		}
	}
	// Standard output too, and the same table with --cluster given as well.
	auto a = snap::run({"--real", "hyades", "--csv", "-"}), b = snap::run({"--real", "hyades", "--cluster", "--csv", "-"});
	EXPECT_EQ(a.status, 0);
	EXPECT_EQ(a.out, slurp(d / "m.csv"));
	EXPECT_EQ(b.out, a.out);
}

// The misfit at every position of the page's age control, youngest first, and the best age of
// the clusters whose list reaches the turn-off near the published one.
TEST(SnapReal, FitHasOneRowPerAgeOfTheControlAndItsLeastNearThePublishedAge)
{
	struct {
		const char *name;
		double published;
	} cases[] = {{"m67", 3.47e9}, {"praesepe", 7.08e8}, {"hyades", 7.94e8}};
	for (auto &c : cases) {
		SCOPED_TRACE(c.name);
		auto r = snap::run({"--real", c.name, "--fit", "-"});
		ASSERT_EQ(r.status, 0) << r.err;
		auto rows = lines(r.out);
		ASSERT_EQ(rows.size(), 209u);
		EXPECT_EQ(rows[0], "age (years),misfit");
		double best = 0, least = 1e9, before = 0;
		for (size_t k = 1; k < rows.size(); k++) {
			SCOPED_TRACE(rows[k]);
			auto f = cells(rows[k]);
			ASSERT_EQ(f.size(), 2u);
			ASSERT_EQ(f[0].find_first_not_of("0123456789"), std::string::npos) << "whole years";
			double y = std::strtod(f[0].c_str(), nullptr), m = std::strtod(f[1].c_str(), nullptr);
			// 50 a decade from a million years: each age that place to three digits, the last
			// the oldest age.
			double place = k == 208 ? 13.8e9 : 1e6 * std::pow(10.0, (k - 1) / 50.0);
			EXPECT_NEAR(y / place, 1.0, 0.005);
			EXPECT_GT(y, before);
			before = y;
			EXPECT_TRUE(m >= 0.0 && m <= 2.0);
			if (m < least)
				least = m, best = y;
		}
		EXPECT_EQ(rows[1].substr(0, 8), "1000000,");
		EXPECT_EQ(rows[208].substr(0, 12), "13800000000,");
		EXPECT_GT(best, c.published / 1.5);
		EXPECT_LT(best, c.published * 1.5);
	}
}

// Without an age the picture is at the published one; the members are drawn over the model's
// cluster, which --real turns on; an age or a step given moves the model, not the members.
TEST(SnapReal, PictureAtThePublishedAgeWithTheMembers)
{
	snap::tmpdir d;
	struct {
		std::vector<std::string> args;
		const char *file;
	} runs[] = {
		{{"--real", "m67"}, "real.png"},
		{{"--real", "m67", "--cluster", "--age", "3.47e9"}, "published.png"},
		{{"--cluster", "--age", "3.47e9"}, "model.png"},
		{{"--real", "m67", "--age", "1e9"}, "younger.png"},
		{{"--real", "pleiades"}, "pleiades.png"},
	};
	for (auto &r : runs) {
		auto args = r.args;
		args.push_back("-o");
		args.push_back(d / r.file);
		auto res = snap::run(args);
		ASSERT_EQ(res.status, 0) << res.err;
		EXPECT_EQ(res.err + res.out, "");
	}
	auto real = snap::readpng(d / "real.png");
	ASSERT_EQ(real.w, 800);
	EXPECT_TRUE(real == snap::readpng(d / "published.png"));
	EXPECT_FALSE(real == snap::readpng(d / "model.png"));
	EXPECT_FALSE(real == snap::readpng(d / "younger.png"));
	EXPECT_FALSE(real == snap::readpng(d / "pleiades.png"));
}

// ---- the reader of the tables built in ----

const char index_[] = "cluster,common,japanese,dm,ebv,feh,age,distance,members,skipped,wd,complete\n"
		      "aa,Cluster A,A,1,0,0,3470000000,10,3,0,0,1\n"
		      "bb,Cluster B,B,1,0,0,1.1e8,10,1,0,0,0\n";
const char head_[] = "cluster,source_id,gaia_release,g_mag,bp_rp,teff,lum,dteff,flags\n";

// Each row is read alone beside a good one: a row with a field missing or not of its kind is
// left out, never read as something else.
TEST(SnapReal, ReaderLeavesOutBrokenRows)
{
	const std::string good = "aa,1,DR2,10.5,0.8,5800,1.02,,\n";
	struct {
		const char *row;
		bool kept;
	} cases[] = {
		{"aa,2,DR3,10.5,-0.1,11000,50,800,hot", true},
		{"aa,3,DR2,12,0.3,,,,wd", true},
		{"aa,4,DR2,12,0.3,,,,hot;wd", true},
		{"aa,5,DR2,10.5,0.8,5800,1.02,,\r", true},    // a table saved with CRLF
		{"bb,6,DR2,10.5,0.8,5800,1.02,,", true},      // another cluster's: not in aa
		{"cc,7,DR2,10.5,0.8,5800,1.02,,", false},     // no such cluster
		{"aa,8,DR2,10.5,0.8,5800,1.02,", false},      // a field short
		{"aa,9,DR2,10.5,0.8,5800,1.02,,,", false},    // a field more
		{"aa,,DR2,10.5,0.8,5800,1.02,,", false},      // no source id
		{"aa,1x,DR2,10.5,0.8,5800,1.02,,", false},
		{"aa,10,,10.5,0.8,5800,1.02,,", false},       // no release
		{"aa,11,DR2,,0.8,5800,1.02,,", false},        // no G
		{"aa,12,DR2,10.5,,5800,1.02,,", false},       // no colour
		{"aa,13,DR2,10.5,0.8,,1.02,,", false},        // no Teff and not a white dwarf
		{"aa,14,DR2,10.5,0.8,5800,,,", false},
		{"aa,15,DR2,10.5,0.8,-5800,1.02,,", false},
		{"aa,16,DR2,10.5,0.8,5800,0,,", false},
		{"aa,17,DR2,10.5,0.8,inf,1.02,,", false},
		{"aa,18,DR2,10.5,0.8,nan,1.02,,", false},
		{"aa,19,DR2,10.5,0.8,0x16A8,1.02,,", false},
		{"aa,20,DR2,10.5,0.8, 5800,1.02,,", false},
		{"aa,21,DR2,10.5,0.8,1e999,1.02,,", false},
		{"aa,22,DR2,10.5,0.8,5800,1.02,-3,hot", false}, // a negative uncertainty
		{"aa,23,DR2,10.5,0.8,5800,1.02,,giant", false}, // a flag not known
		{"aa,24,DR2,10.5,0.8,5800,1.02,,hot;", false},
		{"aa,25,DR2,12,0.3,7000,0.01,,wd", false},     // a white dwarf placed after all
		{"aa,26,DR2,10.5,0.8,5800,1.02,,\"hot\"", false},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.row);
		std::string members = std::string(head_) + good + c.row + "\n";
		auto all = realread(index_, members.c_str());
		ASSERT_EQ(all.size(), 2u);
		ASSERT_FALSE(all[0].stars.empty());
		EXPECT_EQ(all[0].stars[0].col[rsource], "1");
		EXPECT_EQ(all[0].stars.size() + all[1].stars.size(), c.kept ? 2u : 1u);
	}
	// What a kept row says.
	auto all = realread(index_, (std::string(head_) + "aa,2,DR3,10.5,-0.1,11000,50,800,hot\naa,3,DR2,12,0.3,,,,wd\n").c_str());
	ASSERT_EQ(all.size(), 2u);
	EXPECT_EQ(all[0].name, "aa");
	EXPECT_EQ(all[0].common, "Cluster A");
	EXPECT_EQ(all[0].age, 3.47e9);
	EXPECT_TRUE(all[0].complete);
	EXPECT_EQ(all[1].age, 1.1e8);
	EXPECT_FALSE(all[1].complete);
	ASSERT_EQ(all[0].stars.size(), 2u);
	auto &h = all[0].stars[0], &w = all[0].stars[1];
	EXPECT_TRUE(h.hot && !h.wd);
	EXPECT_EQ(h.teff, 11000.0);
	EXPECT_EQ(h.lum, 50.0);
	EXPECT_EQ(h.dteff, 800.0);
	EXPECT_TRUE(w.wd && !w.hot);
	EXPECT_EQ(w.col[rrelease], "DR2");
}

// An index row that cannot be a cluster of the picture is left out with its members; a table
// without a column it needs gives nothing rather than a guess. The columns may come in any order.
TEST(SnapReal, ReaderLeavesOutBrokenClustersAndTables)
{
	const char *member = "aa,1,DR2,10.5,0.8,5800,1.02,,\n";
	struct {
		const char *row;
		bool kept;
	} cases[] = {
		{"aa,Cluster A,A,1,0,0,3.47e9,10,3,0,0,1", true},
		{"aa,Cluster A,A,1,0,0,1000000,10,3,0,0,0", true},     // the youngest age of the control
		{"aa,Cluster A,A,1,0,0,13800000000,10,3,0,0,0", true}, // the oldest
		{"aa,Cluster A,A,1,0,0,999999,10,3,0,0,0", false},
		{"aa,Cluster A,A,1,0,0,13800000001,10,3,0,0,0", false},
		{"aa,Cluster A,A,1,0,0,,10,3,0,0,0", false},
		{"aa,Cluster A,A,1,0,0,3.47e9,10,3,0,0,2", false},
		{"aa,Cluster A,A,1,0,0,3.47e9,10,3,0,0,", false},
		{"aa,Cluster A,A,1,0,0,3.47e9,10,3,0,0", false},
		{"Aa,Cluster A,A,1,0,0,3.47e9,10,3,0,0,1", false},     // a name --real could not take
		{"a a,Cluster A,A,1,0,0,3.47e9,10,3,0,0,1", false},
		{",Cluster A,A,1,0,0,3.47e9,10,3,0,0,1", false},
		{"aa,,A,1,0,0,3.47e9,10,3,0,0,1", false},
		{"aa,Cluster\x1b[2J,A,1,0,0,3.47e9,10,3,0,0,1", false}, // would clear a terminal
	};
	std::string members = std::string(head_) + member;
	for (auto &c : cases) {
		SCOPED_TRACE(c.row);
		std::string index = std::string("cluster,common,japanese,dm,ebv,feh,age,distance,members,skipped,wd,complete\n") +
				    c.row + "\n";
		auto all = realread(index.c_str(), members.c_str());
		ASSERT_EQ(all.size(), c.kept ? 1u : 0u);
		if (c.kept) {
			EXPECT_EQ(all[0].stars.size(), 1u);
		}
	}
	// The same name twice: the first stands.
	auto twice = realread("cluster,common,age,complete\naa,First,1e8,0\naa,Second,2e8,1\n", members.c_str());
	ASSERT_EQ(twice.size(), 1u);
	EXPECT_EQ(twice[0].common, "First");
	EXPECT_EQ(twice[0].stars.size(), 1u);
	// Columns in another order.
	auto moved = realread("age,complete,common,cluster\n1e8,1,Moved,aa\n",
			      "flags,dteff,lum,teff,bp_rp,g_mag,gaia_release,source_id,cluster\n,,1.02,5800,0.8,10.5,DR2,7,aa\n");
	ASSERT_EQ(moved.size(), 1u);
	ASSERT_EQ(moved[0].stars.size(), 1u);
	EXPECT_EQ(moved[0].stars[0].col[rsource], "7");
	EXPECT_EQ(moved[0].stars[0].teff, 5800.0);
	// One cluster's members alone: its own rows found wherever its column stands, the others'
	// passed over.
	const char *two = "flags,dteff,lum,teff,bp_rp,g_mag,gaia_release,source_id,cluster\n"
			  ",,1.02,5800,0.8,10.5,DR2,7,aa\n,,1.02,5800,0.8,10.5,DR2,8,bb\n,,1.02,5800,0.8,10.5,DR2,9,aab\n";
	for (const char *only : {"aa", "bb"}) {
		auto one = realread(index_, two, only);
		ASSERT_EQ(one.size(), 2u);
		const realcluster &mine = one[only[0] == 'a' ? 0 : 1], &other = one[only[0] == 'a' ? 1 : 0];
		ASSERT_EQ(mine.stars.size(), 1u) << only;
		EXPECT_EQ(mine.stars[0].col[rsource], only[0] == 'a' ? "7" : "8");
		EXPECT_TRUE(other.stars.empty());
	}
	// A column missing: no clusters, or clusters without members.
	EXPECT_TRUE(realread("cluster,common,complete\naa,A,1\n", members.c_str()).empty());
	auto nolum = realread(index_, "cluster,source_id,gaia_release,g_mag,bp_rp,teff,dteff,flags\naa,1,DR2,10.5,0.8,5800,,\n");
	ASSERT_EQ(nolum.size(), 2u);
	EXPECT_TRUE(nolum[0].stars.empty());
	EXPECT_TRUE(realread("", "").empty());
}

}
