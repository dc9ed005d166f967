// snap_run.cpp: vevo-snap as a child process; PNG and GIF decoding for its tests.
#include "snap_run.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <gif_lib.h>
#include <png.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace snap {

static std::string slurp(const std::string &path)
{
	std::ifstream f(path);
	std::stringstream s;
	s << f.rdbuf();
	return s.str();
}

// Standard error, and standard output unless a pipe is asked for, go to temporary files, so the
// child can write any amount while nobody reads. If the pipe cannot be made, the returned child
// has pid -1.
child spawn(const std::vector<std::string> &args, const how &h)
{
	child c;
	char eo[] = "/tmp/snap-errXXXXXX", oo[] = "/tmp/snap-outXXXXXX";
	// Close-on-exec, so that a child started meanwhile holds none of them open.
	int efd = mkostemp(eo, O_CLOEXEC), ofd = mkostemp(oo, O_CLOEXEC);
	// mkostemp fills in the XXXXXX in place, so the names are copied only after both calls.
	c.errfile = eo, c.outfile = oo;
	int p[2] = {-1, -1};
	if (h.pipe && pipe2(p, O_CLOEXEC) != 0)
		return c;
	c.pid = fork();
	if (c.pid == 0) {
		// An exec keeps the signal mask and any ignored signals, so both are reset here, before
		// it.
		sigset_t none;
		sigemptyset(&none);
		sigprocmask(SIG_SETMASK, &none, nullptr);
		for (int s = 1; s < 32; s++)
			if (s != SIGKILL && s != SIGSTOP)
				signal(s, SIG_DFL);
		struct rlimit nocore = {0, 0};
		setrlimit(RLIMIT_CORE, &nocore);
		if (!h.dir.empty() && chdir(h.dir.c_str()) != 0)
			_exit(126);
		// The copies made by dup2 lack close-on-exec, so descriptors 0 to 2 survive the exec while
		// the originals close.
		dup2(h.pipe ? p[1] : ofd, 1);
		dup2(efd, 2);
		int nul = open("/dev/null", O_RDONLY);
		dup2(nul, 0);
		// Runs after the directory and streams are set, so it can still replace them.
		if (h.setup)
			h.setup();
		const char *bin = h.bin.empty() ? SNAP_BIN : h.bin.c_str();
		std::vector<char *> v = {const_cast<char *>(bin)};
		for (auto &a : args)
			v.push_back(const_cast<char *>(a.c_str()));
		v.push_back(nullptr);
		execv(bin, v.data());
		// _exit skips the parent's atexit handlers, which would otherwise delete the shared copy
		// made by anyone().
		_exit(127);
	}
	close(efd);
	close(ofd);
	if (h.pipe) {
		// While the parent held this write end, the read loop in wait() would never see end of
		// file.
		close(p[1]);
		c.out = p[0];
	}
	return c;
}

result child::wait()
{
	result r;
	// Drained before waitpid: a child with more output than the pipe holds blocks until someone
	// reads, and would never exit.
	if (out >= 0) {
		char buf[65536];
		for (ssize_t n; (n = read(out, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR);)
			if (n > 0)
				r.out.append(buf, n);
		close(out);
		out = -1;
	}
	int st = 0;
	if (pid > 0)
		waitpid(pid, &st, 0);
	pid = -1;
	// An exit with 3 gives 3; a death by SIGKILL (9) gives 137.
	r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
	r.err = slurp(errfile);
	r.out += slurp(outfile);
	unlink(errfile.c_str());
	unlink(outfile.c_str());
	return r;
}

result run(const std::vector<std::string> &args, const how &h) { return spawn(args, h).wait(); }

result run(const std::vector<std::string> &args, const std::string &dir)
{
	how h;
	h.dir = dir;
	return run(args, h);
}

const std::string &anyone()
{
	static tmpdir *d;
	static std::string bin;
	if (!d) {
		d = new tmpdir;
		// mkdtemp makes the directory with mode 0700, which other users cannot enter.
		chmod(d->path.c_str(), 0755);
		bin = *d / "vevo-snap";
		std::ifstream in(SNAP_BIN, std::ios::binary);
		// The temporary stream closes the file at the end of this statement; running a program
		// still open for writing fails.
		std::ofstream(bin, std::ios::binary) << in.rdbuf();
		chmod(bin.c_str(), 0755);
		atexit([] { delete d; });
	}
	return bin;
}

tmpdir::tmpdir()
{
	char t[] = "/tmp/snap-testXXXXXX";
	path = mkdtemp(t);
}

tmpdir::~tmpdir()
{
	std::string cmd = "rm -rf '" + path + "'";
	if (system(cmd.c_str()) != 0)
		fprintf(stderr, "could not remove %s\n", path.c_str());
}

std::vector<std::string> list(const std::string &dir)
{
	std::vector<std::string> names;
	if (DIR *d = opendir(dir.c_str())) {
		while (dirent *e = readdir(d))
			if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
				names.push_back(e->d_name);
		closedir(d);
	}
	// readdir promises no order, and sorting makes lists comparable.
	std::sort(names.begin(), names.end());
	return names;
}

xd::image readpng(const std::string &path)
{
	xd::image im;
	png_image pi = {};
	pi.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&pi, path.c_str()))
		return im;
	pi.format = PNG_FORMAT_RGB;
	// The size depends on the format just set: three bytes per pixel.
	std::vector<unsigned char> buf(PNG_IMAGE_SIZE(pi));
	if (!png_image_finish_read(&pi, nullptr, buf.data(), 0, nullptr))
		return im;
	// Set only after a complete read, so every failure returns the empty image.
	im.w = pi.width, im.h = pi.height;
	im.rgb = std::move(buf);
	return im;
}

std::vector<gifframe> readgif(const std::string &path)
{
	std::vector<gifframe> frames;
	int e;
	GifFileType *g = DGifOpenFileName(path.c_str(), &e);
	if (!g)
		return frames;
	if (DGifSlurp(g) != GIF_OK) {
		DGifCloseFile(g, &e);
		return frames;
	}
	xd::image canvas;
	canvas.w = g->SWidth, canvas.h = g->SHeight;
	canvas.rgb.assign(canvas.w * canvas.h * 3, 0);
	for (int n = 0; n < g->ImageCount; n++) {
		SavedImage &s = g->SavedImages[n];
		GraphicsControlBlock gcb = {};
		// Index 0 is a real colour, so the zeroed block needs this explicit "none".
		gcb.TransparentColor = NO_TRANSPARENT_COLOR;
		DGifSavedExtensionToGCB(g, n, &gcb);
		// An image's own colour map takes precedence over the file's; with neither, decoding
		// fails.
		ColorMapObject *map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : g->SColorMap;
		const GifImageDesc &d = s.ImageDesc;
		bool ok = map && d.Left + d.Width <= canvas.w && d.Top + d.Height <= canvas.h;
		for (int y = 0; ok && y < d.Height; y++)
			for (int x = 0; x < d.Width; x++) {
				int c = s.RasterBits[y * d.Width + x];
				if (c == gcb.TransparentColor)
					continue;
				if (c >= map->ColorCount) {
					ok = false;
					break;
				}
				// On a canvas 800 wide, the first pixel of an image at Left 10, Top 2 is at (2 *
				// 800 + 10) * 3 = 4830.
				unsigned char *p = &canvas.rgb[((d.Top + y) * canvas.w + d.Left + x) * 3];
				p[0] = map->Colors[c].Red, p[1] = map->Colors[c].Green, p[2] = map->Colors[c].Blue;
			}
		if (!ok) {
			// One bad image discards all frames, so callers never get a partial animation; the
			// break still reaches DGifCloseFile.
			frames.clear();
			break;
		}
		// Stores a copy, as the next image is drawn over the same canvas.
		frames.push_back({canvas, gcb.DelayTime});
		// Only "leave in place" is composed here; another disposal would need the
		// background or the previous picture, and shows up as a mismatch.
		if (gcb.DisposalMode != DISPOSE_DO_NOT && gcb.DisposalMode != DISPOSAL_UNSPECIFIED) {
			frames.clear();
			break;
		}
	}
	DGifCloseFile(g, &e);
	return frames;
}

}
