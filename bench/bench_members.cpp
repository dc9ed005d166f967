// bench_members.cpp: a frame with M67's members and the model's line on the grid of hundredths,
// against a single star's frame measured in the same run, and the misfit over the age control.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <GL/gl.h>

#include "internal.h"
#include "viewstate.h"
#include "data/members.h"

extern long nvertex, nbitmap;

static void m67()
{
	vevo::clearmembers();
	for (const fixmember &f : fixmembers)
		if (!std::strcmp(f.cluster, "NGC2682"))
			vevo::addmember(f.teff, f.lum, f.dteff, f.flags);
}

// The first cluster frame of a run: it makes every grid mass's steps. Only its first iteration
// is cold, so it runs once.
static void BM_FirstGridFrame(benchmark::State &st)
{
	fresh();
	reach(1.0, 0);
	vevo::setcluster(1);
	vevo::setage(34.7);
	for (auto _ : st)
		vevo::compose();
	fresh();
}
BENCHMARK(BM_FirstGridFrame)->Iterations(1);

// The baseline: the single star's frame, as the page draws it with nothing else on.
static void BM_SingleStar(benchmark::State &st)
{
	fresh();
	long v = nvertex, b = nbitmap;
	reach(1.0, 0);
	vevo::compose();
	st.counters["vertices"] = (double)(nvertex - v);
	st.counters["glyphs"] = (double)(nbitmap - b);
	for (auto _ : st)
		vevo::compose();
}
BENCHMARK(BM_SingleStar);

// The cluster's frame as it was before the members and the grid line: compose()'s parts without
// them, at M67's age.
static void BM_ClusterAlone(benchmark::State &st)
{
	fresh();
	reach(1.0, 0);
	vevo::setcluster(1);
	vevo::setage(34.7);
	vevo::compose();
	for (auto _ : st) {
		settle();
		double t = lifetime(), a = vevo::getage();
		glClear(GL_COLOR_BUFFER_BIT);
		hr();
		vevo::drawkept(a);
		vevo::drawcluster(a);
		vevo::drawturnoff(a);
		vevo::drawlegend();
		vevo::evolveat(t, a);
	}
	fresh();
}
BENCHMARK(BM_ClusterAlone);

// The cluster at M67's age without members: the grid line's cost.
static void BM_Cluster(benchmark::State &st)
{
	fresh();
	reach(1.0, 0);
	vevo::setcluster(1);
	vevo::setage(34.7);
	vevo::compose();
	for (auto _ : st)
		vevo::compose();
	fresh();
}
BENCHMARK(BM_Cluster);

// M67 at its published age: its members, the cluster's dots and the grid's line, once the grid's
// masses are made (the first frame makes them, below).
static void BM_M67(benchmark::State &st)
{
	fresh();
	reach(1.0, 0);
	m67();
	vevo::setcluster(1);
	vevo::setage(34.7);
	vevo::compose();
	long v = nvertex, b = nbitmap;
	vevo::compose();
	st.counters["vertices"] = (double)(nvertex - v);
	st.counters["glyphs"] = (double)(nbitmap - b);
	for (auto _ : st)
		vevo::compose();
	fresh();
}
BENCHMARK(BM_M67);

// The page's misfit curve for M67: every position of the age control, 50 a decade.
static void BM_MisfitCurve(benchmark::State &st)
{
	fresh();
	m67();
	int last = (int)std::ceil(50.0 * std::log10(agemax / agemin) - 1e-9);
	for (auto _ : st)
		for (int k = 0; k <= last; k++)
			benchmark::DoNotOptimize(vevo::misfit(agemin * std::pow(10.0, k / 50.0), 1));
	fresh();
}
BENCHMARK(BM_MisfitCurve)->Unit(benchmark::kMillisecond);

// With --frames N: each state's frame N times, after one that makes the grid, each in a function
// of its own for callgrind to count (bench/members.sh); otherwise the benchmarks. The tag keeps
// the compiler from folding the functions into one.
static volatile int tag;
static void ready(int cluster, int members)
{
	fresh();
	reach(1.0, 0);
	if (members)
		m67();
	vevo::setcluster(cluster);
	if (cluster)
		vevo::setage(34.7);
	vevo::compose();
}
__attribute__((noinline)) static void framesingle(int n)
{
	tag = 1;
	for (int k = 0; k < n; k++)
		vevo::compose();
}
// The cluster's frame without the members and the grid line, as it was before them.
__attribute__((noinline)) static void framealone(int n)
{
	tag = 2;
	for (int k = 0; k < n; k++) {
		settle();
		double t = lifetime(), a = vevo::getage();
		glClear(GL_COLOR_BUFFER_BIT);
		hr();
		vevo::drawkept(a);
		vevo::drawcluster(a);
		vevo::drawturnoff(a);
		vevo::drawlegend();
		vevo::evolveat(t, a);
	}
}
__attribute__((noinline)) static void framecluster(int n)
{
	tag = 3;
	for (int k = 0; k < n; k++)
		vevo::compose();
}
__attribute__((noinline)) static void framem67(int n)
{
	tag = 4;
	for (int k = 0; k < n; k++)
		vevo::compose();
}

// The grid's first frame of a process (one star a mass, at M67's age), and the first at another
// age (each mass whose step moved gets its whole table), as vevo-snap and the page's first drag.
__attribute__((noinline)) static void framefirst(int)
{
	tag = 5;
	vevo::compose();
}
__attribute__((noinline)) static void framesecond(int)
{
	tag = 6;
	vevo::compose();
}

int main(int argc, char **argv)
{
	if (argc == 3 && !std::strcmp(argv[1], "--frames")) {
		int n = std::atoi(argv[2]);
		ready(0, 0);
		framesingle(n);
		fresh();
		reach(1.0, 0);
		vevo::setcluster(1);
		vevo::setage(34.7);
		framefirst(1);
		vevo::setage(7.08);
		framesecond(1);
		ready(1, 0);
		framealone(n);
		framecluster(n);
		ready(1, 1);
		framem67(n);
		return 0;
	}
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
