// bench_mesa.cpp: one frame drawn through Mesa's software GL, against a baseline of the same
// number of vertices sent in one glBegin/glEnd, measured in the same run.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "offscreen.h"
#include "vevo.h"

static bool ready()
{
	static int ok = -1;
	if (ok < 0) {
		std::string why;
		ok = egl::open(why);
		if (!ok)
			fprintf(stderr, "no Mesa context: %s\n", why.c_str());
		init();
		resize(800, 600);
	}
	return ok;
}

static void state(double m, int step)
{
	start();
	mass = m, istep = step;
}

static void BM_MesaFrame(benchmark::State &st)
{
	if (!ready())
		return st.SkipWithError("no Mesa context");
	state(st.range(0) / 10.0, (int)st.range(1));
	for (auto _ : st) {
		display();
		glFinish();
	}
}
BENCHMARK(BM_MesaFrame)->Args({10, 0})->Args({80, 180})->Unit(benchmark::kMillisecond);

static void BM_MesaBaseline(benchmark::State &st)
{
	if (!ready())
		return st.SkipWithError("no Mesa context");
	for (auto _ : st) {
		glClear(GL_COLOR_BUFFER_BIT);
		glBegin(GL_POINTS);
		for (int i = 0; i < st.range(0); i++)
			glVertex2i(i % 800, (i / 800) % 600);
		glEnd();
		glFinish();
	}
}
BENCHMARK(BM_MesaBaseline)->Arg(8000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
