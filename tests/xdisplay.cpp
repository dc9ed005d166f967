// xdisplay.cpp: Xvfb, xdotool and Xlib glue for the whole-program tests.
#include "xdisplay.h"

#include "gldouble.h"
#include "startup.h"
#include "vevo.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace xd {

// Starts a virtual X server on first use, runs programs under it, and reads their windows back as
// RGB images to compare with model frames. server() fills disp and dpy, which later launches and
// Xlib calls rely on; start() then sets viewer, outfile and win, so window queries, keys and grabs
// belong after it has succeeded. Keys and resizes go through xdotool processes, while pixels and
// geometry come over this process's own X connection. The viewer runs asynchronously, so shows()
// and exited() poll.
static pid_t xvfb, viewer;
static std::string disp, outfile;
static Display *dpy;
static unsigned long win;

static void sleepms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Returns at once with the child's pid, which the caller must reap. With no out, both stdout and
// stderr go to /dev/null; with out but no err, stderr stays the test's own, so the program's
// messages remain visible.
static pid_t spawn(const std::vector<std::string> &args, const std::string &out, const std::string &err = "")
{
	pid_t p = fork();
	if (p == 0) {
		int fd = open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(fd, 1);
		int nul = open("/dev/null", O_RDWR);
		dup2(nul, 0);
		if (!err.empty())
			dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
		else if (out.empty())
			dup2(nul, 2);
		setenv("DISPLAY", disp.c_str(), 1);
		std::vector<char *> v;
		for (auto &a : args)
			v.push_back(const_cast<char *>(a.c_str()));
		v.push_back(nullptr);
		execvp(v[0], v.data());
		// Reached only if the exec failed. A plain exit would run the atexit handlers inherited by
		// the fork, and killserver() would then end the parent's Xvfb.
		_exit(127);
	}
	return p;
}

static int run(const std::vector<std::string> &args)
{
	pid_t p = spawn(args, "");
	int st = 0;
	waitpid(p, &st, 0);
	return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Runs at exit and also when server() fails; clearing xvfb keeps the second call from signalling a
// pid already reaped.
static void killserver()
{
	if (xvfb > 0) {
		kill(xvfb, SIGTERM);
		waitpid(xvfb, nullptr, 0);
		xvfb = 0;
	}
	if (!outfile.empty())
		unlink(outfile.c_str());
}

// Xvfb picks a free display itself and writes its number to the pipe once it accepts clients:
// test processes that run side by side can then never pick the same number, nor talk to each
// other's server.
bool server(std::string &why)
{
	if (dpy)
		return true;
	int fd[2];
	if (pipe(fd) != 0) {
		why = "no pipe for Xvfb";
		return false;
	}
	// Only the write end may be inherited, since Xvfb gets its number on the command line.
	fcntl(fd[0], F_SETFD, FD_CLOEXEC);
	xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fd[1]), "-screen", "0", "1280x1024x24", "-nolisten",
		      "tcp"}, "");
	// While this copy stayed open, a dying Xvfb would cause no end of file, and the loop below
	// would sit out its 20 seconds.
	close(fd[1]);
	atexit(killserver);
	std::string num;
	char c;
	pollfd p = {fd[0], POLLIN, 0};
	// The limit applies to each byte, not to the whole number. Reading "57" and a newline makes
	// the display ":57".
	while (poll(&p, 1, 20000) == 1 && read(fd[0], &c, 1) == 1 && c != '\n')
		num += c;
	close(fd[0]);
	if (num.empty()) {
		why = "Xvfb did not start";
		killserver();
		return false;
	}
	disp = ":" + num;
	dpy = XOpenDisplay(disp.c_str());
	if (!dpy) {
		why = "cannot open Xvfb's display " + disp;
		killserver();
		return false;
	}
	return true;
}

// Depth-first search from w down for the exact title; 0 means no such window.
static unsigned long find(Window w)
{
	char *name = nullptr;
	if (XFetchName(dpy, w, &name) && name) {
		bool hit = std::string(name) == "HR diagram";
		XFree(name);
		if (hit)
			return w;
	}
	Window root, parent, *kids = nullptr;
	unsigned n = 0;
	unsigned long found = 0;
	if (XQueryTree(dpy, w, &root, &parent, &kids, &n)) {
		for (unsigned i = 0; i < n && !found; i++)
			found = find(kids[i]);
		if (kids)
			XFree(kids);
	}
	return found;
}

bool start(const std::vector<std::string> &args, std::string &why)
{
	if (!server(why))
		return false;
	if (!outfile.empty())
		unlink(outfile.c_str());
	char tmpl[] = "/tmp/vevo-outXXXXXX";
	int fd = mkstemp(tmpl);
	close(fd);
	outfile = tmpl;
	viewer = spawn(args, outfile);
	win = 0;
	// About 10 seconds in steps of 50 ms. A window found but not yet viewable sets win back to 0,
	// so the search goes on.
	for (int i = 0; i < 200 && !win; i++) {
		sleepms(50);
		XSync(dpy, False);
		win = find(DefaultRootWindow(dpy));
		XWindowAttributes a;
		if (win && (!XGetWindowAttributes(dpy, win, &a) || a.map_state != IsViewable))
			win = 0;
	}
	if (!win) {
		why = "the viewer's window did not appear";
		stop();
		return false;
	}
	// Keys go to the window under the pointer: there is no window manager to give focus.
	run({"xdotool", "mousemove", "500", "400"});
	sleepms(100);
	return true;
}

static std::string slurp(const std::string &path)
{
	std::ifstream f(path);
	std::stringstream s;
	s << f.rdbuf();
	return s.str();
}

// Keeps its own pid and files, leaving viewer, win and outfile alone. On a timeout the program is
// killed and status becomes 128 + 9 = 137, but out and err still hold what it wrote.
bool ends(const std::vector<std::string> &args, int seconds, int &status, std::string &out, std::string &err,
	  std::string &why)
{
	if (!server(why))
		return false;
	char o[] = "/tmp/vevo-outXXXXXX", e[] = "/tmp/vevo-errXXXXXX";
	close(mkstemp(o));
	close(mkstemp(e));
	pid_t p = spawn(args, o, e);
	int st = 0;
	bool ended = false;
	for (int i = 0; i < seconds * 20 && !ended; i++) {
		ended = waitpid(p, &st, WNOHANG) == p;
		if (!ended)
			sleepms(50);
	}
	if (!ended) {
		kill(p, SIGKILL);
		waitpid(p, &st, 0);
		why = "still running after " + std::to_string(seconds) + " s";
	}
	status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
	out = slurp(o), err = slurp(e);
	unlink(o);
	unlink(e);
	return ended;
}

// Does nothing once exited() has reaped the viewer, as that clears the pid.
void stop()
{
	if (viewer > 0) {
		kill(viewer, SIGKILL);
		waitpid(viewer, nullptr, 0);
		viewer = 0;
	}
}

unsigned long window() { return win; }

std::string title()
{
	char *name = nullptr;
	std::string t;
	if (XFetchName(dpy, win, &name) && name) {
		t = name;
		XFree(name);
	}
	return t;
}

void geometry(int &x, int &y, int &w, int &h)
{
	XWindowAttributes a;
	XGetWindowAttributes(dpy, win, &a);
	Window child;
	// The attributes give a position relative to the parent window; this turns it into screen
	// coordinates.
	XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
	w = a.width, h = a.height;
}

// Waits for xdotool to finish, not for the viewer to have drawn the result.
void key(const char *names)
{
	std::vector<std::string> cmd = {"xdotool", "key", "--delay", "5"};
	std::istringstream in(names);
	for (std::string k; in >> k;)
		cmd.push_back(k);
	run(cmd);
}

void resize(int w, int h)
{
	run({"xdotool", "windowsize", "--sync", std::to_string(win), std::to_string(w), std::to_string(h)});
}

// Gives an empty 0x0 image if the window cannot be read.
image grab()
{
	image im;
	XWindowAttributes a;
	XSync(dpy, False);
	if (!XGetWindowAttributes(dpy, win, &a))
		return im;
	XImage *xi = XGetImage(dpy, win, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
	if (!xi)
		return im;
	im.w = a.width, im.h = a.height;
	im.rgb.resize(im.w * im.h * 3);
	for (int y = 0; y < im.h; y++)
		for (int x = 0; x < im.w; x++) {
			unsigned long p = XGetPixel(xi, x, y);
			unsigned char *d = &im.rgb[(y * im.w + x) * 3];
			// The mask's trailing zeros give the shift: with a red mask of 0xff0000, pixel
			// 0x123456 yields 0x12.
			d[0] = (p & xi->red_mask) >> __builtin_ctzl(xi->red_mask);
			d[1] = (p & xi->green_mask) >> __builtin_ctzl(xi->green_mask);
			d[2] = (p & xi->blue_mask) >> __builtin_ctzl(xi->blue_mask);
		}
	XDestroyImage(xi);
	return im;
}

bool exited(int &status, int seconds)
{
	for (int i = 0; i < seconds * 20; i++) {
		int st;
		if (waitpid(viewer, &st, WNOHANG) == viewer) {
			viewer = 0;
			status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
			return true;
		}
		sleepms(50);
	}
	return false;
}

std::string output()
{
	std::ifstream f(outfile);
	std::stringstream s;
	s << f.rdbuf();
	return s.str();
}

image model()
{
	image im;
	im.w = gd::W, im.h = gd::H;
	im.rgb.resize(im.w * im.h * 3);
	for (int y = 0; y < im.h; y++)
		for (int x = 0; x < im.w; x++)
			for (int c = 0; c < 3; c++)
				im.rgb[(y * im.w + x) * 3 + c] = (unsigned char)std::lround(gd::fb[y][x][c] * 255.0f);
	return im;
}

image frame(double m, int step, int style)
{
	// Draws into the shared gd::fb, which model() then copies, so the returned image survives
	// later frames.
	windowframe(m, step, style);
	return model();
}

// Counts channels more than 1 apart and lists the first five. Pixels beyond the window read as
// -100 and so always differ; window area beyond want is not compared.
static int differ(const image &got, const image &want, std::string &diff)
{
	int bad = 0;
	std::ostringstream s;
	for (int y = 0; y < want.h; y++)
		for (int x = 0; x < want.w; x++)
			for (int c = 0; c < 3; c++) {
				int g = y < got.h && x < got.w ? got.rgb[(y * got.w + x) * 3 + c] : -100;
				int w = want.rgb[(y * want.w + x) * 3 + c];
				if (std::abs(g - w) > 1 && bad++ < 5)
					s << "(" << x << "," << y << ") channel " << c << ": window " << g << ", model " << w << "; ";
			}
	if (bad)
		s << bad << " channel values differ";
	diff = s.str();
	return bad;
}

bool shows(const image &want, int seconds, std::string &diff)
{
	// Compares at least once, even for 0 seconds; 10 seconds allow 101 tries. On failure diff
	// describes the last one.
	for (int i = 0;; i++) {
		if (!differ(grab(), want, diff))
			return true;
		if (i >= seconds * 10)
			return false;
		sleepms(100);
	}
}

// The length counts the data alone, while the checksum covers type and data.
static void chunk(FILE *f, const char *type, const std::vector<unsigned char> &d)
{
	unsigned char len[4] = {(unsigned char)(d.size() >> 24), (unsigned char)(d.size() >> 16),
				(unsigned char)(d.size() >> 8), (unsigned char)d.size()};
	fwrite(len, 1, 4, f);
	fwrite(type, 1, 4, f);
	fwrite(d.data(), 1, d.size(), f);
	uLong c = crc32(0, (const Bytef *)type, 4);
	if (!d.empty()) // crc32 of a null buffer restarts at 0
		c = crc32(c, d.data(), (uInt)d.size());
	unsigned char crc[4] = {(unsigned char)(c >> 24), (unsigned char)(c >> 16), (unsigned char)(c >> 8),
				(unsigned char)c};
	fwrite(crc, 1, 4, f);
}

bool savepng(const image &im, const std::string &path)
{
	std::vector<unsigned char> raw;
	for (int y = 0; y < im.h; y++) {
		// Each row starts with filter type 0 (none), so an 800-pixel row takes 2401 bytes.
		raw.push_back(0);
		raw.insert(raw.end(), im.rgb.begin() + y * im.w * 3, im.rgb.begin() + (y + 1) * im.w * 3);
	}
	// n is first the worst-case size, then compress2 sets it to the real one, to which z is cut.
	uLongf n = compressBound(raw.size());
	std::vector<unsigned char> z(n);
	if (compress2(z.data(), &n, raw.data(), raw.size(), 9) != Z_OK)
		return false;
	z.resize(n);
	FILE *f = fopen(path.c_str(), "wb");
	if (!f)
		return false;
	fwrite("\x89PNG\r\n\x1a\n", 1, 8, f);
	std::vector<unsigned char> hdr = {(unsigned char)(im.w >> 24), (unsigned char)(im.w >> 16),
					  (unsigned char)(im.w >> 8), (unsigned char)im.w,
					  (unsigned char)(im.h >> 24), (unsigned char)(im.h >> 16),
					  (unsigned char)(im.h >> 8), (unsigned char)im.h, 8, 2, 0, 0, 0};
	chunk(f, "IHDR", hdr);
	chunk(f, "IDAT", z);
	chunk(f, "IEND", {});
	return fclose(f) == 0;
}

}
