// output.cpp: vevo-snap's outputs: files replaced whole, pipes and devices written in place, standard output; and how a failed run ends.
//
// A file is written under a temporary name beside it, synced, and renamed onto it, so that a
// failed, interrupted or powered-off run leaves either the old file or the new one, never half
// of one. Whatever is not a plain file (a FIFO, a terminal, /dev/null) is written in place:
// it is not ours to replace, and neither is a file that the caller handed over as one of our
// descriptors (/dev/stdout, /dev/fd/N): that is written through the descriptor, as "-" is. Every
// way out of the process that can be caught removes the temporaries first. SIGKILL and a power
// cut leave them, and no later run removes them: it cannot tell them from those of a run still
// going (stopped, or on another machine sharing the directory), which would then fail; the
// manual page says so instead.
#include "output.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

static struct {
	char tmp[PATH_MAX + 16];       // the temporary, while live
	volatile sig_atomic_t live;    // tmp exists and is ours to remove
	const char *path;              // as given, for messages
	std::string target, dir;       // where the temporary goes when complete
	bool temp;                     // false: standard output, or written in place
	FILE *f;
} outs[nout];

// A new directory of --life -o: made under a temporary name beside it, removed with all it holds
// when the run fails, renamed to its own name when the run is complete.
static char made[PATH_MAX];          // the temporary, while live
static volatile sig_atomic_t madelive;
static std::string madename;         // the directory as given (its name once complete)
static std::string madeplace;        // where that name resolves, for the outputs inside it

// An existing directory of --life -o, which takes each frame as it is complete: a failure
// says how many of the frames it holds.
static const char *framedir;
static int frames, framesdone;

static mode_t umaskbits;

// The descriptors open when the run started: the ones its caller handed over, which a name
// such as /dev/fd/N may denote. Any other is a library's own.
static std::vector<int> handed;

// ---- ending ----

// The signals that end the process by default, whether sent (kill, a terminal, a timer, a
// pipe whose reader left) or raised by a fault. While a temporary is created or renamed they
// wait, so that the handler always knows its name; a real fault in those few calls would end
// the process at once, as it would without a handler.
static const int fatal[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
			    SIGPROF, SIGXCPU,   SIGPOLL, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGSYS};
static struct sigaction before[NSIG];
static sigset_t fatalset;

// The temporary directory and every file in it, which are this run's alone (mkdtemp made the
// directory under a name no one else uses). Async-signal-safe: system calls only, getdents64
// instead of readdir, which allocates; a pass repeats until it removes nothing, since removing
// entries while reading them may skip some.
static void dropmade()
{
	int d = open(made, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	for (bool again = d >= 0; again;) {
		again = false;
		lseek(d, 0, SEEK_SET);
		alignas(dirent64) char buf[4096];
		for (ssize_t n; (n = getdents64(d, buf, sizeof buf)) > 0;)
			for (ssize_t at = 0; at < n; at += ((dirent64 *)(buf + at))->d_reclen) {
				const char *name = ((dirent64 *)(buf + at))->d_name;
				if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && unlinkat(d, name, 0) == 0)
					again = true;
			}
	}
	if (d >= 0)
		close(d);
	rmdir(made);
}

// Async-signal-safe: system calls only.
static void droptmps()
{
	for (auto &o : outs)
		if (o.live) {
			unlink(o.tmp);
			o.live = 0;
		}
	if (madelive) {
		dropmade();
		madelive = 0;
	}
}

// The temporaries go, then the signal takes the course it had before, and the parent sees the
// process end by that signal, as it would have without us. A fault the kernel raised comes back
// by itself when the handler returns; every other signal is raised again.
static pid_t mainthread; // the thread that names and renames the temporaries

static void onsignal(int sig, siginfo_t *si, void *)
{
	int e = errno;
	bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) && si && si->si_code > 0;
	// A signal sent to the process may be taken by any thread that does not block it, such as
	// the GL library's own, even while the main thread blocks it to name a temporary: that
	// thread would miss the name. Handed on to the main thread, it waits there until the name
	// is recorded. A fault stays where it happened.
	if (!fault && syscall(SYS_gettid) != mainthread) {
		syscall(SYS_tgkill, getpid(), mainthread, sig);
		errno = e;
		return;
	}
	droptmps();
	sigaction(sig, &before[sig], nullptr);
	if (!fault)
		raise(sig);
	errno = e;
}

static void block(sigset_t *old) { sigprocmask(SIG_BLOCK, &fatalset, old); }
static void unblock(sigset_t *old) { sigprocmask(SIG_SETMASK, old, nullptr); }

const char *outname(const char *path) { return strcmp(path, "-") == 0 ? "to standard output" : path; }

// Static: a message also reports running out of memory.
static char text[3 * PATH_MAX];

// A name or value may hold a newline or a terminal's control codes; shown escaped, the
// message stays one line and the terminal stays as it was.
static void sayline()
{
	static char line[4 * sizeof text + 16];
	char *o = line + sprintf(line, "vevo-snap: ");
	for (const char *c = text; *c; c++) {
		unsigned char u = *c;
		if (u >= 0x20 && u != 0x7f)
			*o++ = *c;
		else if (u == '\n' || u == '\t')
			*o++ = '\\', *o++ = u == '\n' ? 'n' : 't';
		else
			o += sprintf(o, "\\x%02x", u);
	}
	*o++ = '\n';
	fwrite(line, 1, o - line, stderr);
}

void vsay(const char *fmt, va_list ap)
{
	vsnprintf(text, sizeof text, fmt, ap);
	sayline();
}

[[noreturn]] static void vquit(const char *fmt, va_list ap)
{
	sigset_t old;
	block(&old);
	droptmps();
	vsnprintf(text, sizeof text, fmt, ap);
	// The frames already in an existing directory stay there: the user learns that the set
	// is partial, and how far it got. (A new directory is gone with all of its frames.)
	if (framedir && framesdone > 0) {
		size_t n = strlen(text);
		snprintf(text + n, sizeof text - n, "; %d of %d frames written in %s", framesdone, frames, framedir);
	}
	sayline();
	// _exit: after a failure nothing buffered is worth writing, and the GL library's exit
	// handlers need not run, least of all when memory has run out.
	_exit(1);
}

void failed(const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	vquit(fmt, ap);
}

void ioerror(const char *path, int err) { failed("cannot write %s: %s", outname(path), strerror(err)); }

void nomemory() { failed("out of memory"); }

void outstart()
{
	// A standard stream that was closed is opened on /dev/null, the wrong way round: nothing
	// we open later takes its number (a message would land in a PNG), and writing to it fails.
	for (int fd = 0; fd < 3; fd++)
		if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && open("/dev/null", fd ? O_RDONLY : O_WRONLY) != fd)
			_exit(1);
	if (DIR *d = opendir("/proc/self/fd")) {
		while (dirent *e = readdir(d))
			if (e->d_name[0] >= '0' && e->d_name[0] <= '9' && atoi(e->d_name) != dirfd(d))
				handed.push_back(atoi(e->d_name));
		closedir(d);
	}
	umaskbits = umask(0);
	umask(umaskbits);
	// Past ulimit -f a write then fails with EFBIG, which is reported, instead of the signal
	// ending the process with a truncated temporary.
	signal(SIGXFSZ, SIG_IGN);
	mainthread = (pid_t)syscall(SYS_gettid);
	sigemptyset(&fatalset);
	for (int s : fatal)
		sigaddset(&fatalset, s);
	struct sigaction sa = {};
	sa.sa_sigaction = onsignal;
	sa.sa_flags = SA_SIGINFO;
	sa.sa_mask = fatalset;
	for (int s : fatal) {
		sigaction(s, nullptr, &before[s]);
		// A signal ignored from the start (nohup, a background job) stays ignored.
		if (before[s].sa_handler != SIG_IGN)
			sigaction(s, &sa, nullptr);
	}
}

// ---- names ----

// The directory part of a name ("." for none, "/" for the root) and its last part. "a//b" is
// "a/b" to the system, so its directory is "a", as it is for "a/b": one place has one name.
static std::string dirof(const std::string &p)
{
	size_t slash = p.rfind('/');
	if (slash == std::string::npos)
		return ".";
	size_t end = p.find_last_not_of('/', slash);
	return end == std::string::npos ? "/" : p.substr(0, end + 1);
}

static std::string baseof(const std::string &p) { return p.substr(p.rfind('/') + 1); }

// The descriptor of this process that a name in /proc/self/fd stands for (reached as
// /dev/stdout, /dev/fd/N, /proc/self/fd/N or /proc/PID/task/TID/fd/N), or -1.
static int fdof(const std::string &p)
{
	std::string base = baseof(p);
	if (base.empty() || base.size() > 9 || base.find_first_not_of("0123456789") != std::string::npos)
		return -1;
	char real[PATH_MAX];
	if (!realpath(dirof(p).c_str(), real))
		return -1;
	char mine[32];
	int n = snprintf(mine, sizeof mine, "/proc/%d/", (int)getpid());
	if (strncmp(real, mine, n) != 0)
		return -1;
	const char *rest = real + n;
	if (strncmp(rest, "task/", 5) == 0) {
		rest += 5 + strspn(rest + 5, "0123456789");
		if (*rest++ != '/')
			return -1;
	}
	return strcmp(rest, "fd") == 0 ? atoi(base.c_str()) : -1;
}

// The file a chain of symbolic links ends in, existing or not: the file is replaced there and
// the link stays a link, as writing through it would leave it. Empty, with err, on a loop.
// The chain stops at a name of one of this process's descriptors (own): opened anew, it would
// reach the file behind the descriptor from its start, or replace it, and lose what the shell
// appended or writes around the run.
static std::string follow(const char *path, int *err, int *own)
{
	std::string p = path;
	for (int hops = 0; hops < 40; hops++) {
		if ((*own = fdof(p)) >= 0)
			return p;
		struct stat st;
		if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
			return p;
		char to[PATH_MAX];
		ssize_t n = readlink(p.c_str(), to, sizeof to - 1);
		if (n <= 0) {
			*err = n < 0 ? errno : ENOENT;
			return "";
		}
		size_t slash = p.rfind('/');
		p = to[0] == '/' || slash == std::string::npos ? std::string(to, n) : p.substr(0, slash + 1) + std::string(to, n);
	}
	*err = ELOOP;
	return "";
}

// Where a name that does not exist (yet) would be: the real path of its directory and its
// last part. A directory that does not exist either (the new one of --life -o) is placed the
// same way.
static std::string resolved(const std::string &p, int depth = 0)
{
	std::string dir = dirof(p), base = baseof(p);
	char real[PATH_MAX];
	if (realpath(dir.c_str(), real))
		return std::string(strcmp(real, "/") == 0 ? "" : real) + "/" + base;
	if (errno != ENOENT || depth >= 40 || dir == p)
		return p;
	return resolved(dir, depth + 1) + "/" + base;
}

// "frames/" is the directory "frames".
static std::string trimmed(const char *path)
{
	std::string p = path;
	while (p.size() > 1 && p.back() == '/')
		p.pop_back();
	return p;
}

// The descriptor that path names, "-" standing for standard output; -1 for a file.
static int ownfd(const char *path, std::string *target, int *err)
{
	int own = -1;
	if (strcmp(path, "-") == 0)
		return 1;
	std::string t = follow(path, err, &own);
	if (target)
		*target = t;
	return own;
}

int outfd(const char *path)
{
	int err = 0;
	return ownfd(path, nullptr, &err);
}

bool outtty(const char *path)
{
	int own = outfd(path);
	if (own >= 0)
		return isatty(own);
	struct stat st;
	if (stat(path, &st) != 0 || !S_ISCHR(st.st_mode))
		return false;
	// Opened only to ask: without blocking (a modem line waits for its carrier) and without
	// becoming the process's controlling terminal.
	int fd = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return false;
	bool tty = isatty(fd);
	close(fd);
	return tty;
}

// Two outputs are one file when they are the same file, as device and inode say, which also
// holds for two names of one descriptor, a file and the descriptor open on it, or two hard
// links; or, where neither exists yet, when both names lead to the same place.
bool outsame(const char *a, const char *b)
{
	struct {
		bool found;
		struct stat st;
		std::string place;
	} w[2];
	const char *path[2] = {a, b};
	for (int k = 0; k < 2; k++) {
		std::string t;
		int err = 0, own = ownfd(path[k], &t, &err);
		w[k].found = own >= 0 ? fstat(own, &w[k].st) == 0 : stat(path[k], &w[k].st) == 0;
		if (!w[k].found)
			w[k].place = resolved(trimmed(err ? path[k] : t.c_str()));
	}
	if (w[0].found != w[1].found)
		return false;
	if (w[0].found)
		return w[0].st.st_dev == w[1].st.st_dev && w[0].st.st_ino == w[1].st.st_ino;
	return w[0].place == w[1].place;
}

// ---- files ----

// A temporary's name beside target, ".NAME.XXXXXX", in dir (with its slash, or empty).
static std::string tempname(const char *path, const std::string &target, std::string *dir)
{
	size_t slash = target.rfind('/');
	*dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
	std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
	// A name that is legal by itself must stay so with the 8 bytes the temporary adds: the
	// temporary keeps as much of it as fits, cut at a character boundary.
	long namemax = pathconf(dir->empty() ? "." : dir->c_str(), _PC_NAME_MAX);
	if (namemax <= 0)
		namemax = NAME_MAX;
	long room = std::min(namemax, (long)PATH_MAX - 1 - (long)dir->size()) - 8;
	if (room < 1)
		ioerror(path, ENAMETOOLONG);
	size_t keep = base.size();
	if ((long)keep > room) {
		keep = room;
		while (keep > 0 && ((unsigned char)base[keep] & 0xc0) == 0x80)
			keep--;
	}
	return *dir + "." + base.substr(0, keep) + ".XXXXXX";
}

// A temporary beside target, with the rights the file will have. old is the file it
// replaces, or null for a new one.
static int maketemp(int slot, const std::string &target, const struct stat *old)
{
	auto &o = outs[slot];
	std::string t = tempname(o.path, target, &o.dir);
	// Signals wait until the name is recorded, so that the handler always knows it.
	sigset_t old_mask;
	block(&old_mask);
	memcpy(o.tmp, t.c_str(), t.size() + 1);
	int fd = mkstemp(o.tmp);
	int err = errno;
	o.live = fd >= 0;
	unblock(&old_mask);
	// The shell's > could write such a file in place; say why this cannot.
	if (fd < 0 && old && err == EACCES)
		failed("cannot write %s: %s: the file is replaced whole, through a new file beside it, and its "
		       "directory refuses new files",
		       o.path, strerror(err));
	if (fd < 0)
		ioerror(o.path, err);

	mode_t mode = 0666 & ~umaskbits;
	if (old) {
		mode = old->st_mode & 0777;
		// The rights mean the same only for the same owner and group. Only root can give a
		// file away; if even the group cannot be kept, the new group gets no more than others.
		struct stat now;
		if (fstat(fd, &now) != 0)
			ioerror(o.path, errno);
		if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) && fchown(fd, old->st_uid, old->st_gid) != 0 &&
		    fchown(fd, -1, old->st_gid) != 0) {
			if (errno != EPERM)
				ioerror(o.path, errno);
			mode = (mode & 0707) | (mode & (mode << 3) & 0070);
		}
	}
	if (fchmod(fd, mode) != 0) {
		// A file system without rights of its own (FAT) refuses a change; what it gives every
		// file is fine as long as it lets no one read or write more than intended.
		int e = errno;
		struct stat now;
		if (fstat(fd, &now) != 0 || (now.st_mode & 0666 & ~mode) != 0)
			ioerror(o.path, e);
	}
	o.target = target;
	o.temp = true;
	return fd;
}

// A file inside the new directory of --life -o goes into its temporary, and appears with it.
static std::string intomade(const std::string &target)
{
	if (!madelive || resolved(dirof(target)) != madeplace)
		return target;
	return std::string(made) + "/" + baseof(target);
}

// What path names decides how it is written:
// - "-" or a name of one of the descriptors the run was handed (/dev/stdout, /dev/stderr,
//   /dev/fd/N, /proc/self/fd/N, or a link to one): written through that descriptor, so that
//   what the file held before (>>) and what is written around the run stays.
// - nothing yet, or a plain file: a temporary renamed onto it when complete. A file with other
//   hard links is replaced under the name given, and the other names keep the old content:
//   writing into the shared file instead would give up "old or new, never half", and would
//   let a planted link steer the write to a file elsewhere.
// - a symbolic link: the same, at the file it ends in.
// - a FIFO, a character device or a socket: written in place (open fails for a socket).
// - a directory or a block device: refused.
FILE *outopen(int slot, const char *path)
{
	auto &o = outs[slot];
	o.path = path;
	o.temp = false;
	int fd, err = 0;
	std::string target;
	int own = ownfd(path, &target, &err);
	if (own >= 0) {
		// Only a descriptor the run was handed, any other being a library's; and one open for
		// writing, which the system would report as an invalid argument.
		bool given = own == 1 || std::find(handed.begin(), handed.end(), own) != handed.end();
		int fl = given ? fcntl(own, F_GETFL) : -1;
		if (fl < 0 || (fl & O_ACCMODE) == O_RDONLY)
			ioerror(path, EBADF);
		fd = fcntl(own, F_DUPFD_CLOEXEC, 3);
		if (fd < 0)
			ioerror(path, errno);
	} else {
		size_t n = strlen(path);
		if (n > 0 && path[n - 1] == '/')
			ioerror(path, EISDIR);
		struct stat st;
		bool exists = stat(path, &st) == 0;
		if (!exists && errno != ENOENT)
			ioerror(path, errno);
		if (exists && S_ISDIR(st.st_mode))
			ioerror(path, EISDIR);
		// A PNG written over the start of a disk would destroy what is on it.
		if (exists && S_ISBLK(st.st_mode))
			failed("will not write %s: it is a disk (a block device)", path);
		if (exists && !S_ISREG(st.st_mode)) {
			fd = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
			if (fd < 0)
				ioerror(path, errno);
			// Known by what it is, whichever name or link reached it (the run checks
			// before it writes anything; this holds should the name change meanwhile).
			if (slot != ocsv && isatty(fd))
				failed("will not write %s: it is a terminal, which cannot show a %s", path,
				       slot == ogif ? "GIF" : "PNG");
		} else {
			if (err)
				ioerror(path, err);
			// As the shell's > would: a file we may not write is not ours to replace,
			// even where the directory would let us.
			if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
				ioerror(path, errno);
			fd = maketemp(slot, exists ? target : intomade(target), exists ? &st : nullptr);
		}
	}
	o.f = fdopen(fd, "wb");
	if (!o.f) {
		int e = errno;
		close(fd);
		ioerror(path, e);
	}
	return o.f;
}

static void syncdir(const char *path, const char *dir)
{
	// The new name on disk too. A directory that cannot be opened for reading, or a file
	// system that cannot sync one (EINVAL), leaves that to the system.
	int d = open(*dir ? dir : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (d < 0)
		return;
	int r = fsync(d);
	int err = errno;
	close(d);
	if (r != 0 && err != EINVAL)
		ioerror(path, err);
}

void outclose(int slot, bool frame)
{
	auto &o = outs[slot];
	FILE *f = o.f;
	o.f = nullptr;
	int err = 0;
	errno = 0;
	if (fflush(f) != 0 || ferror(f))
		err = errno ? errno : EIO;
	// On disk before it takes the name, so that a power cut cannot leave a renamed file
	// whose blocks were never written. A file system that cannot sync (EINVAL) leaves that
	// to the system.
	if (!err && o.temp && fsync(fileno(f)) != 0 && errno != EINVAL)
		err = errno;
	if (fclose(f) != 0 && !err)
		err = errno;
	if (err)
		ioerror(o.path, err);
	if (!o.temp)
		return;
	sigset_t old;
	block(&old);
	int r = rename(o.tmp, o.target.c_str());
	err = errno;
	if (r == 0)
		o.live = 0;
	unblock(&old);
	if (r != 0)
		ioerror(o.path, err);
	// The frames' names on disk all at once: a sync of their directory per frame costs about
	// as much again as the frames' own syncs. Each frame's data is synced before its rename,
	// so even a run cut short by a power failure leaves only whole frames.
	if (frame)
		framesdone++;
	else
		syncdir(o.path, o.dir.c_str());
}

void outdir(const char *path, int n)
{
	frames = n;
	std::string p = trimmed(path);
	struct stat st;
	if (stat(p.c_str(), &st) == 0) {
		if (!S_ISDIR(st.st_mode))
			ioerror(path, ENOTDIR);
		framedir = path;
		return;
	}
	if (errno != ENOENT)
		ioerror(path, errno);
	// A link that leads nowhere is not a place to make a directory.
	if (lstat(p.c_str(), &st) == 0)
		ioerror(path, ENOENT);
	std::string dir;
	std::string t = tempname(path, p, &dir);
	if (t.size() >= sizeof made)
		ioerror(path, ENAMETOOLONG);
	madename = p;
	madeplace = resolved(p);
	sigset_t old;
	block(&old);
	memcpy(made, t.c_str(), t.size() + 1);
	bool ok = mkdtemp(made) != nullptr;
	int err = errno;
	madelive = ok;
	unblock(&old);
	if (!ok)
		ioerror(path, err);
	// The rights a directory made with mkdir would have; a set-group-ID bit inherited from
	// the parent stays, as it would.
	if (stat(made, &st) != 0 || chmod(made, (st.st_mode & S_ISGID) | (0777 & ~umaskbits)) != 0)
		ioerror(path, errno);
}

void outdirdone()
{
	if (!madelive) {
		syncdir(framedir, framedir);
		framedir = nullptr;
		return;
	}
	syncdir(madename.c_str(), made);
	sigset_t old;
	block(&old);
	int r = rename(made, madename.c_str());
	int err = errno;
	if (r == 0)
		madelive = 0;
	unblock(&old);
	if (r != 0)
		ioerror(madename.c_str(), err);
	std::string parent = dirof(madename);
	syncdir(madename.c_str(), parent.c_str());
}
