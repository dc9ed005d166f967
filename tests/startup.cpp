// startup.cpp: the program's main run up to glutMainLoop, which jumps back here, and the
// window's frame of a state drawn into the double.
#include "startup.h"

#include <gtest/gtest.h>

#include "gldouble.h"
#include "internal.h"

#include <csetjmp>
#include <cstdio>

std::string startup(std::vector<std::string> args)
{
	std::vector<char *> argv;
	for (auto &a : args)
		argv.push_back(a.data());
	argv.push_back(nullptr);
	gd::reset();
	std::jmp_buf back;
	gd::jump = &back;
	gd::trackout = true;
	testing::internal::CaptureStdout();
	if (setjmp(back) == 0)
		vevo_main((int)args.size(), argv.data());
	gd::jump = nullptr;
	gd::trackout = false;
	fflush(stdout);
	return testing::internal::GetCapturedStdout();
}

void windowframe(double m, int step, int style)
{
	gd::reset();
	init();
	resize(800, 600); // the program's reshape callback, not the window's size
	reach(m, step, style);
}

void redraw()
{
	gd::reset();
	display();
}
