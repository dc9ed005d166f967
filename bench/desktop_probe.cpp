// desktop_probe.cpp: times a GLUT program from outside, on the X display in $DISPLAY: from its
// launch until a given pixel of its window (placed at 100,100 with no window manager) shows a
// given colour, then the CPU time its threads spend on the start-up and on a run of key presses
// sent with xdotool, ending with ESC.
//
// Usage: desktop_probe X Y RRGGBB KEY COUNT PROGRAM [ARGS...]
// Prints: first_frame_ms cpu_start_ms cpu_keys_ms
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

static double now()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

static pid_t spawn(std::vector<std::string> args)
{
	pid_t p = fork();
	if (p == 0) {
		int nul = open("/dev/null", O_RDWR);
		dup2(nul, 0);
		dup2(nul, 1);
		std::vector<char *> v;
		for (auto &a : args)
			v.push_back(a.data());
		v.push_back(nullptr);
		execvp(v[0], v.data());
		_exit(127);
	}
	return p;
}

static void run(std::vector<std::string> args)
{
	pid_t p = spawn(args);
	waitpid(p, nullptr, 0);
}

// CPU time of every thread of the process so far, in nanoseconds (the first schedstat field).
static double cpu(pid_t p)
{
	double ns = 0;
	std::string dir = "/proc/" + std::to_string(p) + "/task";
	DIR *d = opendir(dir.c_str());
	if (!d)
		return -1;
	while (dirent *e = readdir(d)) {
		if (e->d_name[0] == '.')
			continue;
		std::ifstream f(dir + "/" + e->d_name + "/schedstat");
		double t = 0;
		if (f >> t)
			ns += t;
	}
	closedir(d);
	return ns;
}

int main(int argc, char **argv)
{
	if (argc < 7) {
		fprintf(stderr, "usage: desktop_probe X Y RRGGBB KEY COUNT PROGRAM [ARGS...]\n");
		return 2;
	}
	int x = 100 + atoi(argv[1]), y = 100 + atoi(argv[2]);
	unsigned long want = strtoul(argv[3], nullptr, 16);
	std::string key = argv[4];
	int count = atoi(argv[5]);
	// Xvfb says it accepts clients before every connection succeeds: on a machine running many
	// jobs the first attempt was seen refused once; a few more seconds' tries cost nothing.
	Display *dpy = XOpenDisplay(nullptr);
	for (int i = 0; !dpy && i < 50; i++) {
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
		dpy = XOpenDisplay(nullptr);
	}
	if (!dpy) {
		fprintf(stderr, "desktop_probe: no X display\n");
		return 1;
	}
	Window root = DefaultRootWindow(dpy);
	// Keys go to the window under the pointer: there is no window manager to give focus.
	run({"xdotool", "mousemove", "500", "400"});

	double t0 = now();
	pid_t p = spawn(std::vector<std::string>(argv + 6, argv + argc));
	double t1 = -1;
	while (now() - t0 < 30) {
		XImage *im = XGetImage(dpy, root, x, y, 1, 1, AllPlanes, ZPixmap);
		if (im) {
			unsigned long px = XGetPixel(im, 0, 0);
			XDestroyImage(im);
			if ((px & 0xFFFFFF) == want) {
				t1 = now();
				break;
			}
		}
		std::this_thread::sleep_for(std::chrono::microseconds(500));
	}
	if (t1 < 0) {
		fprintf(stderr, "desktop_probe: the pixel never showed %06lx\n", want);
		kill(p, 9);
		return 1;
	}
	// Let the start-up settle (a second expose, the driver's threads) before reading its cost.
	std::this_thread::sleep_for(std::chrono::milliseconds(500));
	double c0 = cpu(p);
	std::vector<std::string> keys = {"xdotool", "key", "--delay", "10"};
	for (int i = 0; i < count; i++)
		keys.push_back(key);
	keys.push_back("Escape");
	run(keys);
	// The process's threads are gone after it exits, so the total comes from wait4.
	int st;
	rusage ru;
	wait4(p, &st, 0, &ru);
	double total = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
	printf("%.1f %.1f %.1f\n", (t1 - t0) * 1e3, c0 / 1e6, total - c0 / 1e6);
	return WIFEXITED(st) && WEXITSTATUS(st) == 0 ? 0 : 1;
}
