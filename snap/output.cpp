// output.cpp: vevo-snap's outputs: files replaced whole, pipes and devices written in place, standard output; and how a failed run ends.
//
// A file is written under a temporary name beside it, synced, and renamed onto it, so that a
// failed, interrupted or powered-off run leaves either the old file or the new one, never half
// of one. Whatever is not a plain file (a FIFO, a terminal, /dev/null) is written in place:
// it is not ours to replace. Every way out of the process that can be caught removes the
// temporaries first.
#include "output.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

static struct {
	char tmp[PATH_MAX + 16];       // the temporary, while live
	volatile sig_atomic_t live;    // tmp exists and is ours to remove
	const char *path;              // as given, for messages
	std::string target, dir;       // where the temporary goes when complete
	bool temp;                     // false: standard output, or written in place
	FILE *f;
} outs[nout];

// The directory of --life -o when this run made it: removed again if it is still empty when the
// run fails, so that a failed first frame leaves nothing behind.
static char made[PATH_MAX];
static volatile sig_atomic_t madelive;

static mode_t umaskbits;

// ---- ending ----

// The signals that end the process by default, whether sent (kill, a terminal, a timer, a
// pipe whose reader left) or raised by a fault. While a temporary is created or renamed they
// wait, so that the handler always knows its name; a real fault in those few calls would end
// the process at once, as it would without a handler.
static const int fatal[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
			    SIGPROF, SIGXCPU,   SIGPOLL, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT, SIGSYS};
static struct sigaction before[NSIG];
static sigset_t fatalset;

// Async-signal-safe: unlink and rmdir only.
static void droptmps()
{
	for (auto &o : outs)
		if (o.live) {
			unlink(o.tmp);
			o.live = 0;
		}
	// Fails, as it should, once the run has written a frame into it.
	if (madelive) {
		rmdir(made);
		madelive = 0;
	}
}

// The temporaries go, then the signal takes the course it had before, and the parent sees the
// process end by that signal, as it would have without us. A fault the kernel raised comes back
// by itself when the handler returns; every other signal is raised again.
static void onsignal(int sig, siginfo_t *si, void *)
{
	int e = errno;
	droptmps();
	sigaction(sig, &before[sig], nullptr);
	bool fault = (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL) && si && si->si_code > 0;
	if (!fault)
		raise(sig);
	errno = e;
}

static void block(sigset_t *old) { sigprocmask(SIG_BLOCK, &fatalset, old); }
static void unblock(sigset_t *old) { sigprocmask(SIG_SETMASK, old, nullptr); }

const char *outname(const char *path) { return strcmp(path, "-") == 0 ? "to standard output" : path; }

// A name or value may hold a newline or a terminal's control codes; shown escaped, the
// message stays one line and the terminal stays as it was.
void vsay(const char *fmt, va_list ap)
{
	// Static: this also reports running out of memory.
	static char text[3 * PATH_MAX], line[4 * sizeof text + 16];
	vsnprintf(text, sizeof text, fmt, ap);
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

[[noreturn]] static void vquit(const char *fmt, va_list ap)
{
	sigset_t old;
	block(&old);
	droptmps();
	vsay(fmt, ap);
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
	umaskbits = umask(0);
	umask(umaskbits);
	// Past ulimit -f a write then fails with EFBIG, which is reported, instead of the signal
	// ending the process with a truncated temporary.
	signal(SIGXFSZ, SIG_IGN);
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

// ---- files ----

// The file a chain of symbolic links ends in, existing or not: the file is replaced there and
// the link stays a link, as writing through it would leave it. Empty, with err, on a loop.
static std::string follow(const char *path, int *err)
{
	std::string p = path;
	for (int hops = 0; hops < 40; hops++) {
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

// A temporary beside target, ".NAME.XXXXXX", with the rights the file will have. old is the
// file it replaces, or null for a new one.
static int maketemp(int slot, const std::string &target, const struct stat *old)
{
	auto &o = outs[slot];
	size_t slash = target.rfind('/');
	o.dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
	std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
	// A name that is legal by itself must stay so with the 8 bytes the temporary adds: the
	// temporary keeps as much of it as fits, cut at a character boundary.
	long namemax = pathconf(o.dir.empty() ? "." : o.dir.c_str(), _PC_NAME_MAX);
	if (namemax <= 0)
		namemax = NAME_MAX;
	long room = std::min(namemax, (long)PATH_MAX - 1 - (long)o.dir.size()) - 8;
	if (room < 1)
		ioerror(o.path, ENAMETOOLONG);
	size_t keep = base.size();
	if ((long)keep > room) {
		keep = room;
		while (keep > 0 && ((unsigned char)base[keep] & 0xc0) == 0x80)
			keep--;
	}
	std::string t = o.dir + "." + base.substr(0, keep) + ".XXXXXX";
	// Signals wait until the name is recorded, so that the handler always knows it.
	sigset_t old_mask;
	block(&old_mask);
	memcpy(o.tmp, t.c_str(), t.size() + 1);
	int fd = mkstemp(o.tmp);
	int err = errno;
	o.live = fd >= 0;
	unblock(&old_mask);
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

// What path names decides how it is written:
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
	int fd;
	if (strcmp(path, "-") == 0) {
		fd = dup(1);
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
		} else {
			int err = 0;
			std::string target = follow(path, &err);
			if (err)
				ioerror(path, err);
			// As the shell's > would: a file we may not write is not ours to replace,
			// even where the directory would let us.
			if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
				ioerror(path, errno);
			fd = maketemp(slot, target, exists ? &st : nullptr);
		}
	}
	o.f = fdopen(fd, "wb");
	if (!o.f) {
		int err = errno;
		close(fd);
		ioerror(path, err);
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

void outclose(int slot, bool dirsync)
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
	if (dirsync)
		syncdir(o.path, o.dir.c_str());
}

void outsyncdir(const char *dir) { syncdir(dir, dir); }

void outdir(const char *path)
{
	sigset_t old;
	block(&old);
	int r = mkdir(path, 0777);
	int err = errno;
	if (r == 0 && strlen(path) < sizeof made) {
		strcpy(made, path);
		madelive = 1;
	}
	unblock(&old);
	if (r != 0 && err != EEXIST)
		ioerror(path, err);
	struct stat st;
	if (stat(path, &st) != 0)
		ioerror(path, errno);
	if (!S_ISDIR(st.st_mode))
		ioerror(path, ENOTDIR);
}
