// startup.cpp: the program's main run up to glutMainLoop, which jumps back here.
#include "startup.h"

#include <gtest/gtest.h>

#include "gldouble.h"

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
