// snap_outputs.cpp: what vevo-snap does with each kind of output it is given (files, links, pipes, devices, directories) and how it ends on signals and limits.
#include <gtest/gtest.h>

#include "snap_run.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

std::string slurp(const std::string &path)
{
	std::ifstream f(path);
	std::stringstream s;
	s << f.rdbuf();
	return s.str();
}

void put(const std::string &path, const std::string &text, mode_t mode = 0644)
{
	std::ofstream(path) << text;
	chmod(path.c_str(), mode);
}

// Temporaries are the only hidden names vevo-snap makes; every one left behind, with its path.
std::vector<std::string> hidden(const std::string &dir)
{
	std::vector<std::string> found;
	for (auto &n : snap::list(dir)) {
		std::string p = dir + "/" + n;
		struct stat st;
		if (n[0] == '.')
			found.push_back(p);
		if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
			for (auto &h : hidden(p))
				found.push_back(h);
	}
	return found;
}

struct stat lstatof(const std::string &path)
{
	struct stat st = {};
	lstat(path.c_str(), &st);
	return st;
}

std::string linkto(const std::string &path)
{
	char b[4096];
	ssize_t n = readlink(path.c_str(), b, sizeof b);
	return n < 0 ? "" : std::string(b, n);
}

int pngwidth(const std::string &path) { return snap::readpng(path).w; }

// The bytes of an image on standard output, decoded through a file.
int pngwidthof(const std::string &bytes, const snap::tmpdir &d)
{
	put(d / "decoded.png", bytes);
	int w = pngwidth(d / "decoded.png");
	unlink((d / "decoded.png").c_str());
	return w;
}

// The table of a whole life of the Sun's mass, as vevo-snap writes it into a file.
std::string table(const snap::tmpdir &d)
{
	auto r = snap::run({"--life", "--csv", d / ".table.csv"});
	EXPECT_EQ(r.status, 0) << r.err;
	std::string t = slurp(d / ".table.csv");
	unlink((d / ".table.csv").c_str());
	return t;
}

nlink_t hardlinks(const std::string &path) { return lstatof(path).st_nlink; }

// A file that the test keeps open across a row, as a shell keeps the file of a redirection
// open around the commands in braces.
int shared = -1;

// A finished run: status 0 and nothing said; a failed one: one line of ours that holds says.
void ended(const snap::result &r, int status, const char *says)
{
	EXPECT_EQ(r.status, status) << r.err;
	if (!says) {
		EXPECT_EQ(r.err, "");
		return;
	}
	EXPECT_EQ(r.err.compare(0, 11, "vevo-snap: "), 0) << r.err;
	EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
	EXPECT_NE(r.err.find(says), std::string::npos) << "'" << says << "' not in: " << r.err;
}

// D/ in an argument or a message is the test's directory.
std::string subst(const std::string &s, const snap::tmpdir &d)
{
	size_t at = s.find("D/");
	return at == std::string::npos ? s : s.substr(0, at) + d.path + s.substr(at + 1);
}

std::vector<std::string> subst(std::vector<std::string> args, const snap::tmpdir &d)
{
	for (auto &a : args)
		a = subst(a, d);
	return args;
}

// In the child: an ordinary user, for the rows about rights, which root would pass anyway.
void asnobody()
{
	if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
		_exit(125);
}

// A process that copies a FIFO to a file, as `cat fifo >file` would. finish() lets it go even
// if no writer ever came, and waits for it. It has a deadline of its own: a reader that never
// gets a writer (vevo-snap failed before it opened the FIFO, and finish() came before the
// reader's open) ends by SIGALRM, and the row fails instead of hanging.
struct fiforeader {
	pid_t pid = -1;
	std::string fifo;
	void start(const std::string &from, const std::string &to)
	{
		fifo = from;
		pid = fork();
		if (pid == 0) {
			signal(SIGALRM, SIG_DFL);
			alarm(60);
			int in = open(from.c_str(), O_RDONLY), out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			char b[4096];
			for (ssize_t n; (n = read(in, b, sizeof b)) > 0;)
				if (write(out, b, n) != n)
					_exit(1);
			_exit(0);
		}
	}
	void finish()
	{
		// A writer opened and closed again ends a reader that waits in its open; one that
		// has not reached its open yet is tried again until it ends.
		int st;
		while (pid > 0 && waitpid(pid, &st, WNOHANG) == 0) {
			int w = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
			if (w >= 0)
				close(w);
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		pid = -1;
	}
};

std::string longname(size_t bytes)
{
	return std::string(bytes - 4, 'n') + ".png";
}

struct target {
	const char *what;
	std::function<void(const snap::tmpdir &)> plant; // what the output meets
	std::vector<std::string> args;                   // D/ is the test's directory
	int status;
	const char *says; // in the message of a failure
	std::function<void(const snap::tmpdir &, const snap::result &)> check;
	std::function<void()> setup = nullptr; // in the child
	bool pipe = false;
};

void runtargets(const std::vector<target> &cases)
{
	for (auto &c : cases) {
		SCOPED_TRACE(c.what);
		snap::tmpdir d;
		chmod(d.path.c_str(), 0755);
		if (c.plant)
			c.plant(d);
		snap::how h;
		h.setup = c.setup;
		h.pipe = c.pipe;
		// In the test's directory, so that a row's set-up may open its files by name; the
		// copy of vevo-snap that any user may run, since some rows run as an ordinary user.
		h.dir = d.path;
		h.bin = snap::anyone();
		auto r = snap::run(subst(c.args, d), h);
		ended(r, c.status, c.says ? subst(c.says, d).c_str() : nullptr);
		if (c.check)
			c.check(d, r);
		EXPECT_EQ(hidden(d.path), std::vector<std::string>{});
		chmod((d / "ro").c_str(), 0755);
	}
}

mode_t mode(const std::string &path) { return lstatof(path).st_mode & 07777; }

TEST(SnapOutputs, EachKindOfTargetIsWrittenAsItIs)
{
	static fiforeader reader;
	const std::string n255 = longname(255), n256 = longname(256);
	std::vector<target> cases = {
		{"a new file gets 0666 less the umask (022)", nullptr, {"-o", "D/new.png"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_EQ(pngwidth(d / "new.png"), 800);
			 EXPECT_EQ(mode(d / "new.png"), 0644u);
		 },
		 [] { umask(022); }},
		{"a new file gets 0666 less the umask (027)", nullptr, {"-o", "D/new.png"}, 0, nullptr,
		 [](auto &d, auto &) { EXPECT_EQ(mode(d / "new.png"), 0640u); }, [] { umask(027); }},
		{"a file of mode 0600 is replaced and stays 0600", [](auto &d) { put(d / "f.png", "old", 0600); },
		 {"-o", "D/f.png"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_EQ(pngwidth(d / "f.png"), 800);
			 EXPECT_EQ(mode(d / "f.png"), 0600u);
		 }},
		{"a file of mode 0640 stays 0640, whatever the umask", [](auto &d) { put(d / "f.png", "old", 0640); },
		 {"-o", "D/f.png"}, 0, nullptr, [](auto &d, auto &) { EXPECT_EQ(mode(d / "f.png"), 0640u); },
		 [] { umask(077); }},
		{"a symbolic link stays a link and its file gets the image",
		 [](auto &d) {
			 put(d / "real.png", "old", 0600);
			 symlink("real.png", (d / "link.png").c_str());
		 },
		 {"-o", "D/link.png"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_TRUE(S_ISLNK(lstatof(d / "link.png").st_mode));
			 EXPECT_EQ(linkto(d / "link.png"), "real.png");
			 EXPECT_EQ(pngwidth(d / "real.png"), 800);
			 EXPECT_EQ(mode(d / "real.png"), 0600u);
		 }},
		{"a link to a link into another directory, to a file not there yet",
		 [](auto &d) {
			 mkdir((d / "sub").c_str(), 0755);
			 symlink("sub/mid", (d / "link.png").c_str());
			 symlink((d / "sub/end.png").c_str(), (d / "sub/mid").c_str());
		 },
		 {"-o", "D/link.png"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_TRUE(S_ISLNK(lstatof(d / "link.png").st_mode));
			 EXPECT_TRUE(S_ISLNK(lstatof(d / "sub/mid").st_mode));
			 EXPECT_EQ(pngwidth(d / "sub/end.png"), 800);
		 }},
		// Replaced under the name given; the other name keeps the old content (see output.cpp).
		{"a file with a second hard link", [](auto &d) {
			 put(d / "a.png", "old");
			 link((d / "a.png").c_str(), (d / "b.png").c_str());
		 },
		 {"-o", "D/a.png"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_EQ(pngwidth(d / "a.png"), 800);
			 EXPECT_EQ(slurp(d / "b.png"), "old");
		 }},
		{"a FIFO is written into for its reader and stays a FIFO",
		 [](auto &d) {
			 mkfifo((d / "fifo").c_str(), 0644);
			 reader.start(d / "fifo", d / "got.png");
		 },
		 {"-o", "D/fifo"}, 0, nullptr,
		 [](auto &d, auto &) {
			 reader.finish();
			 EXPECT_TRUE(S_ISFIFO(lstatof(d / "fifo").st_mode));
			 EXPECT_EQ(pngwidth(d / "got.png"), 800);
		 }},
		{"-o - writes the PNG into a pipe, byte for byte the file", nullptr, {"-o", "-", "--scale", "2"}, 0, nullptr,
		 [](auto &d, auto &r) {
			 EXPECT_EQ(pngwidthof(r.out, d), 1600);
			 EXPECT_EQ(d.list(), std::vector<std::string>{});
			 auto f = snap::run({"-o", d / "f.png", "--scale", "2"});
			 ASSERT_EQ(f.status, 0) << f.err;
			 EXPECT_EQ(r.out, slurp(d / "f.png"));
			 unlink((d / "f.png").c_str());
		 },
		 nullptr, true},
		{"--csv - writes the table into a pipe, the same as into a file", nullptr,
		 {"--mass", "2.5", "--life", "--csv", "-"}, 0, nullptr,
		 [](auto &d, auto &r) {
			 auto f = snap::run({"--mass", "2.5", "--life", "--csv", d / "t.csv"});
			 ASSERT_EQ(f.status, 0) << f.err;
			 EXPECT_EQ(r.out, slurp(d / "t.csv"));
			 EXPECT_GT(r.out.size(), 1000u);
		 },
		 nullptr, true},
		{"--gif - writes the animation into a pipe, beside the PNGs of -o DIR", nullptr,
		 {"--mass", "8.0", "--life", "--gif", "-", "-o", "D/frames"}, 0, nullptr,
		 [](auto &d, auto &r) {
			 put(d / "got.gif", r.out);
			 auto frames = snap::readgif(d / "got.gif");
			 ASSERT_FALSE(frames.empty());
			 int units = 0;
			 for (auto &f : frames)
				 units += f.delay / frames[0].delay;
			 EXPECT_EQ(units, 181);
			 EXPECT_TRUE(frames.back().im == snap::readpng(d / "frames/vevo-m8.00-s180.png"));
		 },
		 nullptr, true},
		{"a directory", [](auto &d) { mkdir((d / "dir").c_str(), 0755); }, {"-o", "D/dir"}, 1,
		 "cannot write D/dir: Is a directory", [](auto &d, auto &) { EXPECT_EQ(snap::list(d / "dir").size(), 0u); }},
		{"a name ending in / names a directory", [](auto &d) { mkdir((d / "dir").c_str(), 0755); }, {"-o", "D/dir/"},
		 1, "Is a directory", [](auto &d, auto &) { EXPECT_EQ(snap::list(d / "dir").size(), 0u); }},
		// As the shell names a directory: "fresh/" is the directory "fresh", made as -o fresh would make it.
		{"a new -o DIR/ named with its slash, in the working directory", nullptr, {"--life", "-o", "fresh/"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_EQ(d.list(), std::vector<std::string>{"fresh"});
			 EXPECT_EQ(snap::list(d / "fresh").size(), 190u);
			 EXPECT_EQ(pngwidth(d / "fresh/vevo-m1.00-s189.png"), 800);
		 }},
		{"a name of 255 bytes, the longest a name may be", nullptr, {"-o", "D/" + n255}, 0, nullptr,
		 [n255](auto &d, auto &) {
			 EXPECT_EQ(d.list(), std::vector<std::string>{n255});
			 EXPECT_EQ(pngwidth(d / n255), 800);
		 }},
		{"a name of 255 bytes that replaces a file", [n255](auto &d) { put(d / n255, "old", 0600); },
		 {"-o", "D/" + n255}, 0, nullptr,
		 [n255](auto &d, auto &) {
			 EXPECT_EQ(pngwidth(d / n255), 800);
			 EXPECT_EQ(mode(d / n255), 0600u);
		 }},
		{"a name of 256 bytes", nullptr, {"-o", "D/" + n256}, 1, "File name too long",
		 [](auto &d, auto &) { EXPECT_EQ(d.list(), std::vector<std::string>{}); }},
		{"a read-only directory", [](auto &d) { mkdir((d / "ro").c_str(), 0555); }, {"-o", "D/ro/a.png"}, 1,
		 "cannot write D/ro/a.png: Permission denied",
		 [](auto &d, auto &) { EXPECT_EQ(snap::list(d / "ro"), std::vector<std::string>{}); }, asnobody},
		// A directory anyone may write to would let anyone rename over the file; the file's
		// own rights decide, as they do for the shell's >.
		{"a read-only file in a directory anyone may write to",
		 [](auto &d) {
			 mkdir((d / "all").c_str(), 0777);
			 chmod((d / "all").c_str(), 0777);
			 put(d / "all/a.png", "old", 0444);
		 },
		 {"-o", "D/all/a.png"}, 1, "cannot write D/all/a.png: Permission denied",
		 [](auto &d, auto &) { EXPECT_EQ(slurp(d / "all/a.png"), "old"); }, asnobody},
		// The shell's > could write it; vevo-snap cannot, and says why.
		{"a writable file in a read-only directory",
		 [](auto &d) {
			 mkdir((d / "ro").c_str(), 0755);
			 put(d / "ro/a.png", "old", 0666);
			 chmod((d / "ro").c_str(), 0555);
		 },
		 {"-o", "D/ro/a.png"}, 1,
		 "cannot write D/ro/a.png: Permission denied: the file is replaced whole, through a new file beside it, "
		 "and its directory refuses new files",
		 [](auto &d, auto &) { EXPECT_EQ(slurp(d / "ro/a.png"), "old"); }, asnobody},
		// A name of one of its own descriptors is written through it, as - is: what the file
		// held and what is written around the run stay.
		{"/dev/stdout onto a file opened to append (>>)", [](auto &d) { put(d / "log.txt", "line1\n"); },
		 {"--life", "--csv", "/dev/stdout"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_EQ(slurp(d / "log.txt"), "line1\n" + table(d));
			 EXPECT_EQ(hardlinks(d / "log.txt"), 1u);
		 },
		 [] { dup2(open("log.txt", O_WRONLY | O_APPEND), 1); }},
		{"/dev/stdout between two lines of the same redirection ({ echo; ...; echo; } >)",
		 [](auto &d) {
			 shared = open((d / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			 EXPECT_EQ(write(shared, "header\n", 7), 7);
		 },
		 {"--life", "--csv", "/dev/stdout"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_EQ(write(shared, "footer\n", 7), 7);
			 close(shared);
			 EXPECT_EQ(slurp(d / "out.txt"), "header\n" + table(d) + "footer\n");
		 },
		 [] { dup2(shared, 1); }},
		{"/proc/self/fd/5: the PNG follows what the file held", [](auto &d) { put(d / "log", "x"); },
		 {"-o", "/proc/self/fd/5"}, 0, nullptr,
		 [](auto &d, auto &) {
			 std::string got = slurp(d / "log");
			 ASSERT_FALSE(got.empty());
			 EXPECT_EQ(got[0], 'x');
			 EXPECT_EQ(pngwidthof(got.substr(1), d), 800);
		 },
		 [] { dup2(open("log", O_WRONLY | O_APPEND), 5); }},
		{"a link to /dev/fd/4: the link stays, the descriptor takes the table",
		 [](auto &d) {
			 put(d / "t.log", "old\n");
			 symlink("/dev/fd/4", (d / "t.csv").c_str());
		 },
		 {"--life", "--csv", "D/t.csv"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_EQ(linkto(d / "t.csv"), "/dev/fd/4");
			 EXPECT_EQ(slurp(d / "t.log"), "old\n" + table(d));
		 },
		 [] { dup2(open("t.log", O_WRONLY | O_APPEND), 4); }},
		{"/dev/fd/9, not open", nullptr, {"--life", "--csv", "/dev/fd/9"}, 1, "cannot write /dev/fd/9: Bad file descriptor",
		 [](auto &d, auto &) { EXPECT_EQ(d.list(), std::vector<std::string>{}); }},
		{"/dev/stdin, open only to read", nullptr, {"--life", "--csv", "/dev/stdin"}, 1,
		 "cannot write /dev/stdin: Bad file descriptor",
		 [](auto &d, auto &) { EXPECT_EQ(d.list(), std::vector<std::string>{}); }},
		{"a socket",
		 [](auto &d) {
			 int s = socket(AF_UNIX, SOCK_STREAM, 0);
			 sockaddr_un a = {};
			 a.sun_family = AF_UNIX;
			 snprintf(a.sun_path, sizeof a.sun_path, "%s", (d / "sock").c_str());
			 bind(s, (sockaddr *)&a, sizeof a);
			 close(s);
		 },
		 {"-o", "D/sock"}, 1, "No such device or address",
		 [](auto &d, auto &) { EXPECT_TRUE(S_ISSOCK(lstatof(d / "sock").st_mode)); }},
	};
	runtargets(cases);
}

// Device nodes need root to be made. They are made in the test's own directory, so that a
// fault that replaced them could harm nothing else.
TEST(SnapOutputs, DevicesAreWrittenInPlaceAndOwnersKept)
{
	{
		snap::tmpdir d;
		if (geteuid() != 0 || mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
			GTEST_SKIP() << "device nodes need root: not run";
		int fd = open((d / "null").c_str(), O_WRONLY);
		if (fd < 0)
			GTEST_SKIP() << "this file system does not open device nodes (nodev): not run";
		close(fd);
	}
	auto isdev = [](const std::string &p, bool chr, int major_, int minor_) {
		struct stat st = lstatof(p);
		EXPECT_TRUE(chr ? S_ISCHR(st.st_mode) : S_ISBLK(st.st_mode)) << p;
		EXPECT_EQ((int)major(st.st_rdev), major_);
		EXPECT_EQ((int)minor(st.st_rdev), minor_);
	};
	std::vector<target> cases = {
		{"a null device takes the image and stays a device",
		 [](auto &d) { mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)); }, {"-o", "D/null"}, 0, nullptr,
		 [&](auto &d, auto &) { isdev(d / "null", true, 1, 3); }},
		{"a full device fails as a full disk does, and stays a device",
		 [](auto &d) { mknod((d / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)); }, {"-o", "D/full"}, 1,
		 "cannot write D/full: No space left on device", [&](auto &d, auto &) { isdev(d / "full", true, 1, 7); }},
		{"a link to the null device: the device takes the image, the link stays",
		 [](auto &d) {
			 mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3));
			 symlink("null", (d / "out.png").c_str());
		 },
		 {"-o", "D/out.png"}, 0, nullptr,
		 [&](auto &d, auto &) {
			 isdev(d / "null", true, 1, 3);
			 EXPECT_EQ(linkto(d / "out.png"), "null");
		 }},
		{"the table into the full device", [](auto &d) { mknod((d / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)); },
		 {"--life", "--csv", "D/full"}, 1, "cannot write D/full: No space left on device",
		 [&](auto &d, auto &) { isdev(d / "full", true, 1, 7); }},
		// Major 240 is for local use; nothing is opened there anyway.
		{"a block device is refused",
		 [](auto &d) { mknod((d / "disk").c_str(), S_IFBLK | 0666, makedev(240, 0)); }, {"-o", "D/disk"}, 1,
		 "block device", [&](auto &d, auto &) { isdev(d / "disk", false, 240, 0); }},
		{"a file of another user keeps its owner, group and mode",
		 [](auto &d) {
			 put(d / "theirs.png", "old", 0640);
			 chown((d / "theirs.png").c_str(), 65534, 65534);
		 },
		 {"-o", "D/theirs.png"}, 0, nullptr,
		 [](auto &d, auto &) {
			 struct stat st = lstatof(d / "theirs.png");
			 EXPECT_EQ(st.st_uid, 65534u);
			 EXPECT_EQ(st.st_gid, 65534u);
			 EXPECT_EQ(st.st_mode & 0777, 0640u);
			 EXPECT_EQ(pngwidth(d / "theirs.png"), 800);
		 }},
	};
	runtargets(cases);
}

// An image is not written onto a terminal; a table may be.
TEST(SnapOutputs, ImagesAreNotWrittenOntoATerminal)
{
	int m = posix_openpt(O_RDWR | O_NOCTTY);
	ASSERT_GE(m, 0);
	ASSERT_EQ(grantpt(m), 0);
	ASSERT_EQ(unlockpt(m), 0);
	std::string tty = ptsname(m);
	// The terminal's output is read as it comes, and the test holds it open until the run is over.
	int s = open(tty.c_str(), O_RDWR | O_NOCTTY);
	ASSERT_GE(s, 0);
	static std::atomic<long> shown;
	shown = 0;
	std::thread drain([m] {
		char b[4096];
		for (ssize_t n; (n = read(m, b, sizeof b)) > 0;)
			shown += n;
	});
	snap::how h;
	h.setup = [tty] {
		int t = open(tty.c_str(), O_WRONLY | O_NOCTTY);
		dup2(t, 1);
	};
	for (auto args : {std::vector<std::string>{"-o", "-"}, {"--life", "--gif", "-"}, {"-o", "/dev/stdout"},
			  {"--life", "--gif", "/dev/fd/1"}}) {
		SCOPED_TRACE(args[args.size() - 2] + " " + args.back());
		auto r = snap::run(args, h);
		ended(r, 2, "standard output is a terminal");
	}
	// The terminal by its own name, or by a link to it, whatever standard output is: refused by
	// what the file is, before anything is written.
	snap::tmpdir d;
	symlink(tty.c_str(), (d / "screen.png").c_str());
	for (auto args : {std::vector<std::string>{"-o", tty}, {"--life", "--gif", tty}, {"-o", d / "screen.png"},
			  {"--life", "--csv", d / "t.csv", "--gif", tty}}) {
		SCOPED_TRACE(args[args.size() - 2] + " " + args.back());
		auto r = snap::run(args);
		ended(r, 2, "is a terminal");
		EXPECT_EQ(d.list(), std::vector<std::string>{"screen.png"});
	}
	// What a refused run wrote would be there by now, or soon: give the reader a moment.
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	EXPECT_EQ(shown, 0);
	auto r = snap::run({"--life", "--csv", "-"}, h);
	EXPECT_EQ(r.status, 0) << r.err;
	r = snap::run({"--life", "--csv", tty});
	EXPECT_EQ(r.status, 0) << r.err;
	close(s);
	drain.join();
	close(m);
}

// Two outputs that are one file, by whatever names: refused before anything is written, in one
// line that names both. The same name in two directories, or a file in -o DIR that is no frame
// of this star, is no such pair.
TEST(SnapOutputs, TwoOutputsThatAreOneFileAreRefused)
{
	auto nothing = [](auto &d, auto &) { EXPECT_EQ(d.list(), std::vector<std::string>{}); };
	std::vector<target> cases = {
		{"one name, and the same through ./", nullptr, {"--life", "--gif", "D/a.out", "--csv", "D/./a.out"}, 2,
		 "--gif and --csv name the same file (D/a.out and ", nothing},
		{"a name, and a link to it", [](auto &d) { symlink("c.out", (d / "clink").c_str()); },
		 {"--life", "--gif", "D/c.out", "--csv", "D/clink"}, 2, "--gif and --csv name the same file",
		 [](auto &d, auto &) { EXPECT_EQ(d.list(), std::vector<std::string>{"clink"}); }},
		{"a file, and the same through a directory and ..",
		 [](auto &d) {
			 mkdir((d / "sub").c_str(), 0755);
			 put(d / "t.csv", "old");
		 },
		 {"--life", "--csv", "D/t.csv", "--gif", "D/sub/../t.csv"}, 2, "--gif and --csv name the same file",
		 [](auto &d, auto &) { EXPECT_EQ(slurp(d / "t.csv"), "old"); }},
		{"two hard links of one file",
		 [](auto &d) {
			 put(d / "a.png", "old");
			 link((d / "a.png").c_str(), (d / "b.png").c_str());
		 },
		 {"--life", "--gif", "D/a.png", "--csv", "D/b.png"}, 2, "--gif and --csv name the same file",
		 [](auto &d, auto &) {
			 EXPECT_EQ(slurp(d / "a.png"), "old");
			 EXPECT_EQ(slurp(d / "b.png"), "old");
		 }},
		{"the first frame of a new -o DIR", nullptr, {"--life", "-o", "D/fr", "--gif", "D/fr/vevo-m1.00-s000.png"}, 2,
		 "-o and --gif name the same file (D/fr/vevo-m1.00-s000.png is the frame of step 0 in ", nothing},
		{"the first frame of a new -o DIR/ named with its slash", nullptr,
		 {"--life", "-o", "D/new/", "--csv", "D/new/vevo-m1.00-s000.png"}, 2,
		 "-o and --csv name the same file (D/new/vevo-m1.00-s000.png is the frame of step 0 in ", nothing},
		{"a frame of a new -o DIR named with doubled slashes", nullptr,
		 {"--mass", "8.0", "--life", "-o", "D/new//", "--gif", "D//new//vevo-m8.00-s180.png"}, 2,
		 "-o and --gif name the same file", nothing},
		{"the last frame of an existing -o DIR, reached through ..",
		 [](auto &d) {
			 mkdir((d / "fr").c_str(), 0755);
			 mkdir((d / "sub").c_str(), 0755);
			 put(d / "fr/vevo-m2.50-s189.png", "old");
		 },
		 {"--mass", "2.5", "--life", "-o", "D/fr", "--csv", "D/sub/../fr/vevo-m2.50-s189.png"}, 2,
		 "-o and --csv name the same file",
		 [](auto &d, auto &) {
			 EXPECT_EQ(snap::list(d / "fr"), std::vector<std::string>{"vevo-m2.50-s189.png"});
			 EXPECT_EQ(slurp(d / "fr/vevo-m2.50-s189.png"), "old");
		 }},
		{"- and /dev/stdout", nullptr, {"--life", "--gif", "-", "--csv", "/dev/stdout"}, 2,
		 "--gif and --csv name the same file (- and /dev/stdout)",
		 [](auto &d, auto &r) {
			 EXPECT_EQ(r.out, "");
			 EXPECT_EQ(d.list(), std::vector<std::string>{});
		 },
		 nullptr, true},
		{"- and the file it is redirected to", [](auto &d) { put(d / "log.txt", "old"); },
		 {"--life", "--gif", "-", "--csv", "D/log.txt"}, 2, "--gif and --csv name the same file",
		 [](auto &d, auto &) { EXPECT_EQ(slurp(d / "log.txt"), "old"); },
		 [] { dup2(open("log.txt", O_WRONLY | O_APPEND), 1); }},
		{"two files that exist, on one device",
		 [](auto &d) {
			 put(d / "a.gif", "old");
			 put(d / "a.csv", "old");
		 },
		 {"--life", "--gif", "D/a.gif", "--csv", "D/a.csv"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_FALSE(snap::readgif(d / "a.gif").empty());
			 EXPECT_EQ(slurp(d / "a.csv"), table(d));
		 }},
		{"the same name in two directories", [](auto &d) { mkdir((d / "sub").c_str(), 0755); },
		 {"--life", "--gif", "D/a.out", "--csv", "D/sub/a.out"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_FALSE(snap::readgif(d / "a.out").empty());
			 EXPECT_EQ(slurp(d / "sub/a.out"), table(d));
		 }},
		{"a GIF inside a new -o DIR, named with a doubled slash", nullptr,
		 {"--mass", "8.0", "--life", "-o", "D/fr", "--gif", "D/fr//life.gif"}, 0, nullptr,
		 [](auto &d, auto &) {
			 EXPECT_EQ(snap::list(d / "fr").size(), 182u);
			 EXPECT_FALSE(snap::readgif(d / "fr/life.gif").empty());
		 }},
		// Named like a frame of 2.00 solar masses: inside a new directory, it appears with it.
		{"a GIF inside a new -o DIR", nullptr, {"--life", "-o", "D/fr", "--gif", "D/fr/vevo-m2.00-s000.png"}, 0,
		 nullptr,
		 [](auto &d, auto &) {
			 EXPECT_EQ(snap::list(d / "fr").size(), 191u);
			 EXPECT_EQ(pngwidth(d / "fr/vevo-m1.00-s189.png"), 800);
			 auto frames = snap::readgif(d / "fr/vevo-m2.00-s000.png");
			 ASSERT_FALSE(frames.empty());
			 EXPECT_TRUE(frames.back().im == snap::readpng(d / "fr/vevo-m1.00-s189.png"));
		 }},
	};
	runtargets(cases);
}

// Mesa keeps a cache of compiled shaders under XDG_CACHE_HOME, and says so on standard error
// when it cannot make it there. Whatever that variable holds, a run that succeeds says nothing.
TEST(SnapOutputs, ASuccessfulRunSaysNothingWhateverTheShaderCache)
{
	auto cache = [](const char *under) {
		return [under] {
			for (const char *v : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE",
					      "MESA_GLSL_CACHE_DISABLE"})
				unsetenv(v);
			char here[4096];
			std::string at = !under ? "" : under[0] == '/' ? std::string(getcwd(here, sizeof here)) + under : under;
			setenv("XDG_CACHE_HOME", at.c_str(), 1);
		};
	};
	auto drawn = [](auto &d, auto &) { EXPECT_EQ(pngwidth(d / "all/a.png"), 800); };
	auto plant = [](auto &d) {
		mkdir((d / "all").c_str(), 0777);
		chmod((d / "all").c_str(), 0777);
		put(d / "file", "x");
		mkdir((d / "ro").c_str(), 0555);
	};
	std::vector<target> cases = {
		{"XDG_CACHE_HOME empty", plant, {"-o", "D/all/a.png"}, 0, nullptr, drawn, cache(nullptr)},
		{"XDG_CACHE_HOME under a file", plant, {"-o", "D/all/a.png"}, 0, nullptr, drawn, cache("/file/cache")},
		{"XDG_CACHE_HOME read-only to the user", plant, {"-o", "D/all/a.png"}, 0, nullptr, drawn,
		 [cache] {
			 cache("/ro")();
			 asnobody();
		 }},
		// Relative: not a cache directory at all, as the XDG rules have it; not made here.
		{"XDG_CACHE_HOME relative", plant, {"-o", "D/all/a.png"}, 0, nullptr,
		 [drawn](auto &d, auto &r) {
			 drawn(d, r);
			 EXPECT_EQ(d.list(), (std::vector<std::string>{"all", "file", "ro"}));
		 },
		 cache("rel")},
	};
	runtargets(cases);
}

// ---- signals and limits ----

bool exists(const std::string &p) { return access(p.c_str(), F_OK) == 0; }

// Until path exists or the child has ended, at most a minute.
void waitfor(const std::string &path, pid_t pid)
{
	for (int i = 0; i < 3000 && !exists(path); i++) {
		siginfo_t si = {};
		if (waitid(P_PID, pid, &si, WEXITED | WNOHANG | WNOWAIT) == 0 && si.si_pid == pid)
			return;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}

// The frames under dir, in its subdirectories too (the temporary of a new -o DIR among them).
int framesunder(const std::string &dir)
{
	int n = 0;
	for (auto &e : snap::list(dir)) {
		struct stat st = lstatof(dir + "/" + e);
		if (S_ISDIR(st.st_mode))
			n += framesunder(dir + "/" + e);
		else if (e.compare(0, 6, "vevo-m") == 0)
			n++;
	}
	return n;
}

// Until n frames are written somewhere under dir: false if the child ended first, or after a minute.
bool waitframes(const std::string &dir, int n, pid_t pid)
{
	for (int i = 0; i < 3000; i++) {
		if (framesunder(dir) >= n)
			return true;
		siginfo_t si = {};
		if (waitid(P_PID, pid, &si, WEXITED | WNOHANG | WNOWAIT) == 0 && si.si_pid == pid)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	return false;
}

struct ending {
	const char *what;
	int sig;                 // sent once a few frames are written; 0: none
	int limit;               // an rlimit set in the child, or -1
	rlim_t value;
	int status;
	const char *says;        // our one line, or null for none
	std::vector<std::string> args = {"--life", "-o", "D/f", "--gif", "D/f.gif", "--scale", "2"};
	std::function<void()> also = nullptr; // more set-up in the child
};

// Mid --life, with an old GIF and an old last frame where the run writes (and an old table
// where one is asked for): whatever ends the run, the old files are intact unless the run
// completed, every PNG there decodes, no temporary is left, and the run says at most one line.
// That line says how many frames the existing directory D/f now holds; a new directory D/new
// appears whole or not at all.
TEST(SnapOutputs, SignalsAndLimitsMidLifeLeaveOnlyWholeFiles)
{
	const std::vector<std::string> table = {"--life", "-o", "D/f", "--csv", "D/f.csv"};
	const std::vector<std::string> fresh = {"--life", "-o", "D/new", "--gif", "D/f.gif"};
	std::vector<ending> cases = {
		{"SIGQUIT", SIGQUIT, -1, 0, 128 + SIGQUIT, nullptr},
		{"SIGPIPE", SIGPIPE, -1, 0, 128 + SIGPIPE, nullptr},
		{"SIGUSR1", SIGUSR1, -1, 0, 128 + SIGUSR1, nullptr},
		{"SIGUSR2", SIGUSR2, -1, 0, 128 + SIGUSR2, nullptr},
		{"SIGALRM", SIGALRM, -1, 0, 128 + SIGALRM, nullptr},
		{"SIGVTALRM", SIGVTALRM, -1, 0, 128 + SIGVTALRM, nullptr},
		{"SIGPROF", SIGPROF, -1, 0, 128 + SIGPROF, nullptr},
		{"SIGXCPU", SIGXCPU, -1, 0, 128 + SIGXCPU, nullptr},
		{"SIGTERM", SIGTERM, -1, 0, 128 + SIGTERM, nullptr},
		{"SIGHUP", SIGHUP, -1, 0, 128 + SIGHUP, nullptr},
		{"SIGINT", SIGINT, -1, 0, 128 + SIGINT, nullptr},
#if !defined(__SANITIZE_ADDRESS__) // AddressSanitizer reports a SEGV itself
		{"SIGSEGV sent from outside", SIGSEGV, -1, 0, 128 + SIGSEGV, nullptr},
#endif
		{"SIGHUP ignored from the start, as by nohup", SIGHUP, -1, 0, 0, nullptr,
		 {"--life", "-o", "D/f", "--gif", "D/f.gif"}, [] { signal(SIGHUP, SIG_IGN); }},
		{"SIGTERM into a new directory", SIGTERM, -1, 0, 128 + SIGTERM, nullptr, fresh},
		// No program can catch it: the old files stay whole, and what is left are temporaries by
		// the names the manual gives, which no later run touches.
		{"SIGKILL", SIGKILL, -1, 0, 128 + SIGKILL, nullptr},
		{"SIGKILL into a new directory", SIGKILL, -1, 0, 128 + SIGKILL, nullptr, fresh},
		// The GIF grows past 40 KB some steps into the life, the PNGs stay below.
		{"ulimit -f 40 (KB)", 0, RLIMIT_FSIZE, 40 * 1024, 1, "cannot write D/f.gif: File too large",
		 {"--life", "-o", "D/f", "--gif", "D/f.gif"}},
		{"ulimit -f 40 (KB) into a new directory", 0, RLIMIT_FSIZE, 40 * 1024, 1,
		 "cannot write D/f.gif: File too large", fresh},
		{"ulimit -f 4 (KB): the first frame fails", 0, RLIMIT_FSIZE, 4 * 1024, 1,
		 "cannot write D/new/vevo-m1.00-s000.png: File too large", fresh},
		{"ulimit -f 4 (KB) on the table", 0, RLIMIT_FSIZE, 4 * 1024, 1, "cannot write D/f.csv: File too large", table},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.what);
		snap::tmpdir d;
		mkdir((d / "f").c_str(), 0755);
		const std::string lastpng = d / "f/vevo-m1.00-s189.png";
		put(lastpng, "old png");
		put(d / "f.gif", "old gif");
		put(d / "f.csv", "old csv");
		snap::how h;
		h.setup = [&c] {
			if (c.limit >= 0) {
				struct rlimit l = {c.value, c.value};
				setrlimit(c.limit, &l);
			}
			if (c.also)
				c.also();
		};
		auto ch = snap::spawn(subst(c.args, d), h);
		if (c.sig) {
			// The old last frame is there from the start.
			bool seen = waitframes(d.path, 6, ch.pid);
			kill(ch.pid, c.sig);
			EXPECT_TRUE(seen) << "ended before the signal";
		}
		auto r = ch.wait();
		ended(r, c.status, c.says ? subst(c.says, d).c_str() : nullptr);
		if (c.sig == SIGKILL) {
			// .NAME.XXXXXX beside the file it was to become, or the new directory's
			// .new.XXXXXX with its frames.
			static const std::regex left(R"((/\.new\.[A-Za-z0-9]{6})?(/f)?)"
						     R"(/\.(f\.gif|new|vevo-m1\.00-s\d{3}\.png)\.[A-Za-z0-9]{6})");
			for (auto &h : hidden(d.path)) {
				EXPECT_TRUE(std::regex_match(h.substr(d.path.size()), left)) << h;
			}
		} else {
			EXPECT_EQ(hidden(d.path), std::vector<std::string>{});
		}
		bool done = r.status == 0;
		EXPECT_EQ(slurp(d / "f.gif") == "old gif", !done);
		EXPECT_EQ(slurp(lastpng) == "old png", !done || c.args[2] != "D/f");
		EXPECT_EQ(slurp(d / "f.csv"), "old csv");
		// A new directory appears only with the whole life in it.
		EXPECT_FALSE(exists(d / "new"));
		int scale = c.args.back() == "2" ? 2 : 1;
		for (auto &n : snap::list(d / "f")) {
			SCOPED_TRACE(n);
			if (n[0] != '.' && (d / ("f/" + n) != lastpng || done)) {
				EXPECT_EQ(pngwidth(d / ("f/" + n)), 800 * scale);
			}
		}
		// A message counts the frames that the run wrote into the existing directory.
		size_t wrote = snap::list(d / "f").size() - 1;
		if (c.says && c.args[2] == "D/f" && wrote > 0) {
			EXPECT_NE(r.err.find("; " + std::to_string(wrote) + " of 190 frames written in " + d / "f\n"),
				  std::string::npos)
				<< r.err;
		}
	}
}

// The reader of --gif - leaves mid-life: the process ends by SIGPIPE, as anything in a
// pipeline does, and the PNGs of -o beside it are whole.
TEST(SnapOutputs, ReaderLeavingThePipeEndsTheRunCleanly)
{
	snap::tmpdir d;
	snap::how h;
	h.pipe = true;
	auto ch = snap::spawn({"--life", "--gif", "-", "-o", d / "f", "--scale", "2"}, h);
	char b[100];
	size_t got = 0;
	for (ssize_t n; got < sizeof b && (n = read(ch.out, b + got, sizeof b - got)) > 0;)
		got += n;
	EXPECT_EQ(got, sizeof b);
	EXPECT_EQ(std::string(b, 6), "GIF89a");
	close(ch.out);
	ch.out = -1;
	auto r = ch.wait();
	EXPECT_EQ(r.status, 128 + SIGPIPE);
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(hidden(d.path), std::vector<std::string>{});
	for (auto &n : snap::list(d / "f"))
		EXPECT_EQ(pngwidth(d / ("f/" + n)), 1600) << n;
}

[[maybe_unused]] long vmsize(pid_t pid)
{
	std::ifstream f("/proc/" + std::to_string(pid) + "/status");
	for (std::string l; std::getline(f, l);)
		if (l.compare(0, 7, "VmSize:") == 0)
			return std::stol(l.substr(7)) * 1024;
	return -1;
}

[[maybe_unused]] bool pngends(const std::string &path)
{
	std::string b = slurp(path);
	return b.size() > 12 && b.compare(b.size() - 12, 12, std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)) == 0;
}

// Memory runs out mid-life: the address space is cut below what the process holds once a few
// frames are written (ulimit -v, applied from outside at that moment, since where a limit set
// at the start bites depends on the GL driver's own start). The next allocation that needs
// more fails, wherever it is: one line, status 1, the PNGs written so far whole, no
// temporary, the old GIF intact. The frames go into a directory that exists, where they stay
// and the line counts them (a new one would vanish with them).
TEST(SnapOutputs, OutOfMemoryMidLifeIsOneLineAndLeavesNothingHalfWritten)
{
#if defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "AddressSanitizer's allocator reports running out of memory itself: not run";
#else
	snap::tmpdir d;
	put(d / "g.gif", "old gif");
	mkdir((d / "f").c_str(), 0755);
	auto ch = snap::spawn({"--scale", "10", "--life", "--gif", d / "g.gif", "-o", d / "f"}, {});
	waitfor(d / "f/vevo-m1.00-s003.png", ch.pid);
	long vm = vmsize(ch.pid);
	ASSERT_GT(vm, 64L << 20);
	struct rlimit l = {(rlim_t)(vm - (64L << 20)), (rlim_t)(vm - (64L << 20))};
	EXPECT_EQ(prlimit(ch.pid, RLIMIT_AS, &l, nullptr), 0);
	auto r = ch.wait();
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(hidden(d.path), std::vector<std::string>{});
	EXPECT_EQ(slurp(d / "g.gif"), "old gif");
	auto names = snap::list(d / "f");
	ASSERT_GE(names.size(), 4u);
	EXPECT_EQ(r.err, "vevo-snap: out of memory; " + std::to_string(names.size()) + " of 190 frames written in " +
				 d / "f" + "\n");
	// Each ends as a PNG ends; the last, 8000 x 6000, is decoded whole.
	for (auto &n : names)
		EXPECT_TRUE(pngends(d / ("f/" + n))) << n;
	EXPECT_EQ(pngwidth(d / ("f/" + names.back())), 8000);
#endif
}

// One allocation of a given size fails (a preloaded malloc): in vevo-snap's own frame, in
// libpng's row buffer, in giflib's table of codes. Each is reported as running out of memory,
// in one line of ours, and the file it was writing stays as it was.
TEST(SnapOutputs, FailedAllocationsInTheLibrariesAreOneLine)
{
#if defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "AddressSanitizer must come first among the libraries, before a preloaded one: not run";
#else
	struct {
		const char *what;
		long size;
		std::vector<std::string> args;
		const char *file;
	} cases[] = {
		{"the frame's RGB copy", 800 * 600 * 3, {"-o", "D/a.png"}, "a.png"},
		{"libpng's row buffer (a row of 7 x 800 palette indices and its filter byte)", 800 * 7 + 1,
		 {"--scale", "7", "-o", "D/a.png"}, "a.png"},
		{"giflib's hash table of 8192 codes", 8192 * 4, {"--life", "--gif", "D/a.gif"}, "a.gif"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.what);
		snap::tmpdir d;
		put(d / c.file, "old");
		snap::how h;
		long size = c.size;
		h.setup = [size] {
			setenv("LD_PRELOAD", FAILALLOC, 1);
			setenv("FAILALLOC", std::to_string(size).c_str(), 1);
		};
		auto r = snap::run(subst(c.args, d), h);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, "vevo-snap: out of memory\n");
		EXPECT_EQ(slurp(d / c.file), "old");
		EXPECT_EQ(d.list(), std::vector<std::string>{c.file});
	}
#endif
}

}
