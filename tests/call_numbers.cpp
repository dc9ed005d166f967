// call_numbers.cpp: call level: the table rows and the stage runs of a settled track.
#include <gtest/gtest.h>

#include "expect.h"
#include "viewstate.h"
#include "internal.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The steps of each stage caption at the reachable masses, in order of a star's life.
struct run {
	int first, last;
	expect::text stage;
};
const std::vector<run> dwarf = {{0, 39, expect::ms},    {40, 59, expect::sub},   {60, 69, expect::rg},
				{70, 149, expect::heb}, {150, 175, expect::agb}, {176, 178, expect::pn},
				{179, 189, expect::wd}};
const std::vector<run> supernova = {{0, 39, expect::ms},    {40, 59, expect::sub},   {60, 69, expect::rg},
				    {70, 149, expect::heb}, {150, 179, expect::agb}, {180, 180, expect::sn}};

TEST(StageRuns, EveryReachableMassRunsThroughItsStagesInOrder)
{
	for (double m : reachable()) {
		SCOPED_TRACE(m);
		reach(m);
		const std::vector<run> &want = m < 7.95 ? dwarf : supernova;
		int first[maxruns], last[maxruns];
		int n = stageruns(first, last);
		ASSERT_EQ(n, (int)want.size());
		int next = 0;
		for (int k = 0; k < n; k++) {
			EXPECT_EQ(first[k], want[k].first) << k;
			EXPECT_EQ(last[k], want[k].last) << k;
			// Every step once, in order, each showing its run's caption.
			EXPECT_EQ(first[k], next);
			for (int s = first[k]; s <= last[k]; s++) {
				EXPECT_STREQ(stepcaption(s, 0), want[k].stage.ja) << s;
				EXPECT_STREQ(stepcaption(s, 1), want[k].stage.en) << s;
			}
			next = last[k] + 1;
		}
		EXPECT_EQ(next, imax + 1);
	}
}

// The lesson of the stage times: a star spends most of its life on the main sequence.
TEST(StageRuns, MainSequenceIsTheLongestStage)
{
	for (double m : {0.8, 1.0, 2.0, 2.1, 5.0, 7.9, 8.0, 10.0}) {
		SCOPED_TRACE(m);
		reach(m);
		int first[maxruns], last[maxruns], i;
		double f, t = lifetime();
		int n = stageruns(first, last);
		ASSERT_GT(n, 1);
		std::vector<double> years;
		for (int k = 0; k < n; k++)
			years.push_back(age(last[k], t, &i, &f) - age(first[k], t, &i, &f));
		for (int k = 1; k < n; k++)
			EXPECT_GT(years[0], years[k]) << "stage " << k;
	}
}

std::vector<std::string> fields(const std::string &line)
{
	std::vector<std::string> f(1);
	bool q = false;
	for (size_t i = 0; i < line.size(); i++) {
		char c = line[i];
		if (q && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
			f.back() += '"', i++;
		else if (c == '"')
			q = !q;
		else if (c == ',' && !q)
			f.emplace_back();
		else
			f.back() += c;
	}
	return f;
}

TEST(TableRows, HeaderAndOneSolarMassRows)
{
	EXPECT_STREQ(csvhead,
		     "step,age (10^8 years),log Teff,Teff (K),log L,L (solar),radius (solar),stage,stage (English)\n");
	reach(1.0);
	// The age model's worked example for one solar mass.
	struct {
		int s;
		double age;
		expect::text stage;
	} rows[] = {{0, 0.0, expect::ms},      {23, 75.772, expect::ms},   {40, 105.003, expect::sub},
		    {70, 119.298, expect::heb}, {176, 120.715, expect::pn}, {189, 120.801, expect::wd}};
	for (auto &r : rows) {
		SCOPED_TRACE(r.s);
		char row[rowmax];
		csvrow(r.s, row);
		std::string line = row;
		ASSERT_FALSE(line.empty());
		EXPECT_EQ(line.back(), '\n');
		line.pop_back();
		auto f = fields(line);
		ASSERT_EQ(f.size(), 9u) << line;
		EXPECT_EQ(f[0], std::to_string(r.s));
		EXPECT_NEAR(std::stod(f[1]), r.age, 6e-4) << f[1]; // three decimals, then four printed
		EXPECT_EQ(f[7], r.stage.ja);
		EXPECT_EQ(f[8], r.stage.en);
		// Text fields are quoted: the helium-burning caption holds a comma.
		EXPECT_NE(line.find(std::string(",\"") + r.stage.ja + "\",\""), std::string::npos) << line;
	}
}

// Whole rows, byte for byte, worked out apart from the core's code. Each step lies on a track
// point (fraction 0), so the star sits on the tabulated point itself: 1.0 and 8.0 are tables of
// their own, 2.1 mixes 2.0 and 3.0 with weight e = ln(2.1 / 2) / ln(3 / 2) = 0.120331 on 3.0.
// From (x, y) = (log Teff, log L): Teff = 10^x, L = 10^y, R = sqrt(L) / (Teff / 10^3.76)^2 with
// 10^p taken as exp(2.302585 p), as the model takes it. The ages follow the age law (1.0: the
// lifetime T = 105.0026, T (1 + q1 (20 / 30)) = 114.5329 at step 60, T (1 + q1 + q2) + 0.1 (13 / 14)^2
// = 120.8008 at 189). The figures were computed in Python from the tables and printed with its
// own %-formatting, then checked by hand to the digits shown:
//   1.0 step 0:   point 0 (3.756, -0.1): 10^3.756 = 5702 K, 10^-0.1 = 0.794328, R = 0.907821
//   1.0 step 60:  point 12 (3.69, 0.38): 4898 K, L = 2.39883, R = 2.13796
//   1.0 step 189: point 50 (4.435, -1.0): 27227 K, L = 0.1, R = 0.0141254
//   8.0 step 180: point 36 (3.535, 4.4): 3428 K, L = 25118.9, R = 446.683; age 0.4056
//   2.1 step 150: point 30, x = 3.66 + e (3.665 - 3.66) = 3.6606, y = 1.97 + e (2.25 - 1.97) = 2.0037
// L and R carry six significant digits: a row printed with five differs in them.
TEST(TableRows, RowsWorkedOutApartMatchByteForByte)
{
	struct {
		double m;
		int s;
		const char *row;
	} rows[] = {
		{1.0, 0, "0,0.0000,3.7560,5702,-0.1000,0.794328,0.907821,"
			 "\"水素燃焼 (H→He) [主系列星]\",\"Hydrogen burning (H->He) [main-sequence star]\"\n"},
		{1.0, 60, "60,114.5329,3.6900,4898,0.3800,2.39883,2.13796,"
			  "\"ヘリウムコア収縮 [赤色巨星]\",\"Helium core contraction [red giant]\"\n"},
		{1.0, 189, "189,120.8008,4.4350,27227,-1.0000,0.1,0.0141254,\"白色矮星へ\",\"To a white dwarf\"\n"},
		{8.0, 180, "180,0.4056,3.5350,3428,4.4000,25118.9,446.683,\"超新星爆発\",\"Supernova explosion\"\n"},
		{2.1, 150, "150,11.8328,3.6606,4577,2.0037,100.854,15.8724,"
			   "\"炭素酸素コア収縮 [漸近巨星]\",\"Carbon-oxygen core contraction [asymptotic giant]\"\n"},
	};
	for (auto &r : rows) {
		SCOPED_TRACE(testing::Message() << r.m << " step " << r.s);
		reach(r.m);
		char row[rowmax];
		csvrow(r.s, row);
		EXPECT_STREQ(row, r.row);
	}
}

// Every row of every reachable track fits the buffer whole, with its nine fields.
TEST(TableRows, EveryRowFitsWhole)
{
	size_t longest = 0;
	for (double m : reachable()) {
		reach(m);
		for (int s = 0; s <= imax; s++) {
			char row[rowmax];
			std::memset(row, 'x', sizeof row);
			csvrow(s, row);
			size_t n = strnlen(row, rowmax);
			ASSERT_LT(n, (size_t)rowmax) << m << " " << s;
			ASSERT_EQ(row[n - 1], '\n') << m << " " << s;
			ASSERT_EQ(fields(std::string(row, n - 1)).size(), 9u) << row;
			longest = std::max(longest, n);
		}
	}
	EXPECT_LT(longest, (size_t)rowmax / 2);
}

}
