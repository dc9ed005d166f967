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
