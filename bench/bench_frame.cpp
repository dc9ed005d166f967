// bench_frame.cpp: the cost of one frame and of its parts, against a baseline of emitting the
// same number of vertices and nothing else, measured in the same run.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "internal.h"
#include "viewstate.h"

extern long nvertex, nbitmap;

// A whole frame, as a key press costs it.
static void BM_Frame(benchmark::State &st)
{
	long v = nvertex, b = nbitmap;
	reach(st.range(0) / 10.0, (int)st.range(1));
	st.counters["vertices"] = (double)(nvertex - v);
	st.counters["glyphs"] = (double)(nbitmap - b);
	for (auto _ : st)
		display();
}
BENCHMARK(BM_Frame)->Args({10, 0})->Args({10, 189})->Args({50, 100})->Args({80, 180})->Args({100, 180});

// Baseline: only the vertex calls of the 1.0 frame at step 0, in groups like the primitives'.
static void BM_Baseline(benchmark::State &st)
{
	long v = nvertex;
	reach(1.0);
	long n = nvertex - v;
	for (auto _ : st) {
		glBegin(GL_POINTS);
		for (long i = 0; i < n; i++)
			glVertex2i((int)(i % 800), (int)(i % 600));
		glEnd();
		benchmark::ClobberMemory();
	}
	st.counters["vertices"] = (double)n;
}
BENCHMARK(BM_Baseline);

static void BM_TrackAndSpline(benchmark::State &st)
{
	reach(st.range(0) / 10.0);
	for (auto _ : st) {
		int k;
		gettrack(&k);
		nxm = npoint[k];
		spline0();
		benchmark::DoNotOptimize(xx1[1]);
	}
}
BENCHMARK(BM_TrackAndSpline)->Arg(10)->Arg(95);

static void BM_StageCaption(benchmark::State &st)
{
	for (auto _ : st)
		render_jstring(360, 24, "ヘリウム燃焼 (He→C,O) [クランプ星/ブルーループ星]");
}
BENCHMARK(BM_StageCaption);

BENCHMARK_MAIN();
