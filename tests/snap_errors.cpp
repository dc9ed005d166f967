// snap_errors.cpp: vevo-snap's refusals: bad options and unwritable outputs get one line and
// their status, and leave no file behind, not even a temporary; so does an interrupted run.
#include <gtest/gtest.h>

#include "snap_run.h"

#include <fcntl.h>
#include <string.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Takes the list by value, so the caller's case table keeps its "D/" placeholders. Only an
// argument that begins with "D/" changes: "D/a.png" becomes a.png inside the directory d, while
// "--mass" or a value such as "1.0x" passes through as it is.
std::vector<std::string> subst(std::vector<std::string> args, const snap::tmpdir &d)
{
	for (auto &a : args)
		if (a.compare(0, 2, "D/") == 0)
			a = d / a.substr(2);
	return args;
}

// The message is one line that starts with the program's name and holds each of want.
void oneline(const snap::result &r, const std::vector<std::string> &want)
{
	// The prefix with its colon and space is 11 characters. An empty message fails here, because
	// comparing an empty string with the prefix is not 0.
	EXPECT_EQ(r.err.compare(0, 11, "vevo-snap: "), 0) << r.err;
	// The first newline has to be the last character, which demands both a closing newline and
	// none before it. With an empty message both sides wrap to npos and agree, so that case rests
	// on the prefix check above.
	EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
	for (auto &w : want)
		EXPECT_NE(r.err.find(w), std::string::npos) << "'" << w << "' not in: " << r.err;
	// A refusal belongs on standard error alone; a script that reads standard output must get
	// nothing from a failed run.
	EXPECT_EQ(r.out, "");
}

TEST(SnapErrors, BadOptionsNameTheOptionAndItsRangeWithStatus2)
{
	// Fragments shared by many rows. srange stops before its upper end because the last step
	// depends on the mass: 189 below 8.00 solar masses, 180 from 8.00 on. Rows that check the end
	// spell it out themselves.
	const std::string mrange = "0.8 to 10.0", srange = "from 0 to", arange = "from 1e6 to 13.8e9";
	struct {
		// The command line, with "D/" standing for the case's own directory. A row about a bad
		// value also names an output, since without one the refusal could be "nothing to write"
		// instead of the one being tested.
		std::vector<std::string> args;
		// Fragments that must each occur somewhere in the message, in no fixed order. Some show
		// the value after rounding: in "5,1,1.001" the last mass rounds to 1.00, so the message
		// speaks of 1.00 twice although the two spellings differ.
		std::vector<std::string> want;
	} cases[] = {
		{{"--frobnicate", "-o", "D/a.png"}, {"unknown option '--frobnicate'"}},
		{{"-x", "-o", "D/a.png"}, {"unknown option '-x'"}},
		{{"D/a.png"}, {"unexpected argument"}},
		{{"-o", "D/a.png", "--mass"}, {"--mass needs a value", mrange}},
		{{"-o", "D/a.png", "--step"}, {"--step needs a value", srange}},
		{{"-o", "D/a.png", "--style"}, {"--style needs a value", "open or filled"}},
		{{"-o", "D/a.png", "--scale"}, {"--scale needs a value", "1 to 10"}},
		{{"--mass", "1"}, {"nothing to write"}},
		{{"--mass", "1", "-o"}, {"-o needs a value"}},
		{{"--life", "--gif"}, {"--gif needs a value"}},
		{{"--life", "--csv"}, {"--csv needs a value"}},
		{{"--mass", "abc", "-o", "D/a.png"}, {"--mass 'abc'", mrange}},
		{{"--mass", "", "-o", "D/a.png"}, {"--mass ''", mrange}},
		{{"--mass", "1.0x", "-o", "D/a.png"}, {"--mass '1.0x'", mrange}},
		{{"--mass", "0.79", "-o", "D/a.png"}, {"--mass '0.79'", mrange}},
		{{"--mass", "10.01", "-o", "D/a.png"}, {"--mass '10.01'", mrange}},
		{{"--mass", "-5", "-o", "D/a.png"}, {"--mass '-5'", mrange}},
		{{"--mass", "nan", "-o", "D/a.png"}, {"--mass 'nan'", mrange}},
		{{"--mass", "inf", "-o", "D/a.png"}, {"--mass 'inf'", mrange}},
		{{"--mass", "1e999", "-o", "D/a.png"}, {"--mass '1e999'", mrange}},
		{{"--mass=", "-o", "D/a.png"}, {"--mass ''", mrange}},
		{{"--step", "-1", "-o", "D/a.png"}, {"--step '-1'", srange}},
		{{"--step", "1.5", "-o", "D/a.png"}, {"--step '1.5'", srange}},
		{{"--step", "x", "-o", "D/a.png"}, {"--step 'x'", srange}},
		{{"--step", "99999999999999999999", "-o", "D/a.png"}, {"--step '99999999999999999999'", srange}},
		{{"--step", "190", "-o", "D/a.png"}, {"--step '190'", "from 0 to 189", "1.00"}},
		{{"--mass", "7.99", "--step", "190", "-o", "D/a.png"}, {"--step '190'", "from 0 to 189", "7.99"}},
		{{"--mass", "8.0", "--step", "181", "-o", "D/a.png"}, {"--step '181'", "from 0 to 180", "8.00"}},
		{{"--mass", "10", "--step=185", "-o", "D/a.png"}, {"--step '185'", "from 0 to 180", "10.00"}},
		{{"--scale", "0", "-o", "D/a.png"}, {"--scale '0'", "1 to 10"}},
		{{"--scale", "11", "-o", "D/a.png"}, {"--scale '11'", "1 to 10"}},
		{{"--scale", "2.5", "-o", "D/a.png"}, {"--scale '2.5'", "1 to 10"}},
		{{"--scale", "-3", "-o", "D/a.png"}, {"--scale '-3'", "1 to 10"}},
		{{"--style", "dotted", "-o", "D/a.png"}, {"--style 'dotted'", "open or filled"}},
		{{"--style", "Open", "-o", "D/a.png"}, {"--style 'Open'", "open or filled"}},
		{{"--mass", "1", "--mass", "2", "-o", "D/a.png"}, {"--mass given twice"}},
		{{"-o", "D/a.png", "-o", "D/b.png"}, {"-o given twice"}},
		{{"--life", "--life", "-o", "D/x"}, {"--life given twice"}},
		{{"--life=yes", "-o", "D/x"}, {"--life takes no value"}},
		{{"--life", "--step", "3", "-o", "D/x"}, {"--step", "--life"}},
		{{"--gif", "D/a.gif"}, {"--gif", "--life"}},
		{{"--csv", "D/a.csv", "-o", "D/a.png"}, {"--csv", "--life"}},
		{{"--life"}, {"nothing to write"}},
		{{"--life", "--gif", "D/a", "--csv", "D/a"}, {"--gif and --csv name the same file"}},
		{{"--life", "-o", "D/a", "--gif", "D/a"}, {"-o and --gif name the same file"}},
		{{"-o", ""}, {"-o needs a value"}},
		{{"--life", "--gif="}, {"--gif needs a value"}},
		// The cluster, the age and the kept tracks.
		{{"-o", "D/a.png", "--age"}, {"--age needs a value", arange}},
		{{"--age", "", "-o", "D/a.png"}, {"--age ''", arange}},
		{{"--age", "3.5e9x", "-o", "D/a.png"}, {"--age '3.5e9x'", arange}},
		{{"--age", "-1e9", "-o", "D/a.png"}, {"--age '-1e9'", arange}},
		{{"--age", "+1e9", "-o", "D/a.png"}, {"--age '+1e9'", arange}},
		{{"--age", " 3e9", "-o", "D/a.png"}, {"--age ' 3e9'", arange}},
		{{"--age", "1e", "-o", "D/a.png"}, {"--age '1e'", arange}},
		{{"--age", "e9", "-o", "D/a.png"}, {"--age 'e9'", arange}},
		{{"--age", ".e9", "-o", "D/a.png"}, {"--age '.e9'", arange}},
		{{"--age", "1e+", "-o", "D/a.png"}, {"--age '1e+'", arange}},
		{{"--age", "1e9.5", "-o", "D/a.png"}, {"--age '1e9.5'", arange}},
		{{"--age", "0x3B9ACA00", "-o", "D/a.png"}, {"--age '0x3B9ACA00'", arange}},
		{{"--age", "inf", "-o", "D/a.png"}, {"--age 'inf'", arange}},
		{{"--age", "nan", "-o", "D/a.png"}, {"--age 'nan'", arange}},
		{{"--age", "999999", "-o", "D/a.png"}, {"--age '999999'", arange}},
		{{"--age", "13.800001e9", "-o", "D/a.png"}, {"--age '13.800001e9'", arange}},
		{{"--age", "1e99999", "-o", "D/a.png"}, {"--age '1e99999'", arange}},
		{{"--age", "0", "-o", "D/a.png"}, {"--age '0'", arange}},
		{{"--age", "3e9", "--step", "5", "-o", "D/a.png"}, {"--step or --age"}},
		{{"--age", "3e9", "--life", "-o", "D/x"}, {"--age", "--life"}},
		{{"--age", "3e9", "--age", "4e9", "-o", "D/a.png"}, {"--age given twice"}},
		{{"-o", "D/a.png", "--keep"}, {"--keep needs a value", mrange}},
		{{"--keep", "", "-o", "D/a.png"}, {"--keep ''", "'' is not a plain decimal", mrange}},
		{{"--keep", "1.0,,2.0", "-o", "D/a.png"}, {"--keep '1.0,,2.0'", "'' is not a plain decimal"}},
		{{"--keep", "2,", "-o", "D/a.png"}, {"--keep '2,'", "'' is not a plain decimal"}},
		{{"--keep", ",2", "-o", "D/a.png"}, {"--keep ',2'", "'' is not a plain decimal"}},
		{{"--keep", "1e0", "-o", "D/a.png"}, {"--keep '1e0'", "'1e0' is not a plain decimal"}},
		{{"--keep", "1, 2", "-o", "D/a.png"}, {"--keep '1, 2'", "' 2' is not a plain decimal"}},
		{{"--keep", "1;2", "-o", "D/a.png"}, {"--keep '1;2'", "'1;2' is not a plain decimal"}},
		{{"--keep", "0.79", "-o", "D/a.png"}, {"--keep '0.79'", "'0.79' is not", mrange}},
		{{"--keep", "1,10.01", "-o", "D/a.png"}, {"--keep '1,10.01'", "'10.01' is not", mrange}},
		{{"--keep", "1,2,3,4", "-o", "D/a.png"}, {"--keep '1,2,3,4'", "more than 3"}},
		{{"--keep", "1.0,1.00", "-o", "D/a.png"}, {"--keep '1.0,1.00'", "1.00 twice"}},
		{{"--keep", "5,1,1.001", "-o", "D/a.png"}, {"--keep '5,1,1.001'", "1.00 twice"}},
		{{"--keep", "1", "--keep", "2", "-o", "D/a.png"}, {"--keep given twice"}},
		{{"--cluster=1", "-o", "D/a.png"}, {"--cluster takes no value"}},
		{{"--cluster", "--cluster", "-o", "D/a.png"}, {"--cluster given twice"}},
		{{"--cluster"}, {"nothing to write"}},
		{{"--cluster", "--gif", "D/a.gif"}, {"--gif", "--life"}},
		{{"--age", "3e9", "--csv", "D/a.csv"}, {"--csv", "--life"}},
		{{"--cluster", "--life", "--csv", "D/a.csv"}, {"--csv", "--life", "--cluster"}},
		{{"--cluster", "--csv", "D/a", "-o", "D/a"}, {"-o and --csv name the same file"}},
		// The real clusters: a name not known gets the list of those that are.
		{{"--real", "m68", "-o", "D/a.png"}, {"--real 'm68'", "no such cluster", "ic2602, ic2391", "hyades, m67", "--list-real"}},
		{{"--real", "M67", "-o", "D/a.png"}, {"--real 'M67'", "no such cluster", "m67"}},
		{{"--real", "m67 ", "-o", "D/a.png"}, {"--real 'm67 '", "no such cluster"}},
		{{"--real", "", "-o", "D/a.png"}, {"--real ''", "no such cluster", "pleiades"}},
		{{"--real", "m68", "--fit", "D/f.csv"}, {"--real 'm68'", "no such cluster"}},
		{{"-o", "D/a.png", "--real"}, {"--real needs a value", "--list-real", "m67"}},
		{{"--real", "m67", "--real", "m67", "-o", "D/a.png"}, {"--real given twice"}},
		{{"--real", "m67"}, {"nothing to write"}},
		{{"--real", "m67", "--fit"}, {"--fit needs a value"}},
		{{"--real", "m67", "--fit="}, {"--fit needs a value"}},
		{{"--fit", "D/f.csv"}, {"--fit", "add --real"}},
		{{"--fit", "D/f.csv", "--cluster", "-o", "D/a.png"}, {"--fit", "add --real"}},
		{{"--real", "m67", "--life", "--csv", "D/a.csv"}, {"--csv", "--life", "--real"}},
		{{"--real", "m67", "--fit", "D/a", "--csv", "D/a"}, {"--csv and --fit name the same file"}},
		{{"--real", "m67", "--fit", "D/a", "-o", "D/a"}, {"-o and --fit name the same file"}},
		{{"--real", "m67", "--fit", "-", "--csv", "-"}, {"--csv and --fit both name standard output"}},
		{{"--real", "m67", "--life", "-o", "D/x", "--fit", "D/x/vevo-m1.00-s000.png"}, {"-o and --fit name the same file", "step 0"}},
		{{"--real", "m67", "--age", "1e5", "-o", "D/a.png"}, {"--age '1e5'", arange}},
		{{"--list-real=1"}, {"--list-real takes no value"}},
	};
	for (auto &c : cases) {
		// A new directory for each case, so that a file left by one cannot show up in the listing
		// of the next.
		snap::tmpdir d;
		auto args = subst(c.args, d);
		// Built from c.args, not from the substituted args, so a failure names the row as it
		// stands in the table, without the temporary directory's path.
		std::string shown;
		for (auto &a : c.args)
			shown += " " + a;
		SCOPED_TRACE(shown);
		auto r = snap::run(args);
		EXPECT_EQ(r.status, 2);
		oneline(r, c.want);
		// Most rows name an output that could have been written, so an empty listing shows that
		// the refusal left neither that file nor a temporary.
		EXPECT_EQ(d.list(), std::vector<std::string>{});
	}
}

// The system's reason, status 1, and nothing left but what was there before.
TEST(SnapErrors, UnwritableOutputGetsTheSystemsReasonWithStatus1)
{
	struct {
		// The path that cannot be written must come last in each row: the check below expects the
		// message to name args.back().
		std::vector<std::string> args;
		std::string reason;
	} cases[] = {
		{{"-o", "D/missing/a.png"}, "No such file or directory"},
		{{"-o", "D/file/a.png"}, "Not a directory"},
		{{"-o", "D/dir"}, "Is a directory"},
		{{"--life", "-o", "D/file"}, "Not a directory"},
		{{"--life", "-o", "D/missing/frames"}, "No such file or directory"},
		{{"--life", "--gif", "D/missing/a.gif"}, "No such file or directory"},
		{{"--life", "--csv", "D/file/a.csv"}, "Not a directory"},
		{{"--life", "--csv", "D/dir"}, "Is a directory"},
	};
	for (auto &c : cases) {
		snap::tmpdir d;
		// Sets up the obstacles the rows run into: "file" is a regular file, so a path through it
		// is not a directory; "dir" is a directory, so it cannot be replaced by an output file;
		// "missing" is not made at all. The unnamed stream closes at the end of the statement, so
		// the file is complete before the program starts.
		std::ofstream(d / "file") << "x";
		mkdir((d / "dir").c_str(), 0755);
		auto args = subst(c.args, d);
		SCOPED_TRACE(args.back());
		auto r = snap::run(args);
		EXPECT_EQ(r.status, 1);
		oneline(r, {"cannot write " + args.back(), c.reason});
		EXPECT_EQ(d.list(), (std::vector<std::string>{"dir", "file"}));
		// The listing above compares only the names at the top, so something left inside dir needs
		// this second look.
		EXPECT_EQ(snap::list(d / "dir"), std::vector<std::string>{});
	}
}

// Stopped in the middle of a life, it leaves only whole images and no temporaries: in a
// directory that was there, the frames written so far; a new directory not at all.
TEST(SnapErrors, InterruptedLifeLeavesOnlyWholeFiles)
{
	for (bool existing : {true, false})
		for (int sig : {SIGINT, SIGTERM}) {
			SCOPED_TRACE(std::string(existing ? "into an existing directory, " : "into a new directory, ") +
				     strsignal(sig));
			snap::tmpdir d;
			if (existing)
				mkdir((d / "f").c_str(), 0755);
			// Forked here because the test needs the process id, and has to watch the directory
			// while the program is still running in order to signal it midway.
			pid_t p = fork();
			if (p == 0) {
				// A runner that ignores them (a background job) would hand that on.
				signal(SIGINT, SIG_DFL);
				signal(SIGTERM, SIG_DFL);
				// Both output streams go to the null device, which keeps the program's text out of
				// the test's own output.
				int nul = open("/dev/null", O_RDWR);
				dup2(nul, 1);
				dup2(nul, 2);
				// Scale 2 makes each picture 1600 pixels wide, the width checked on the remaining
				// files below.
				execl(SNAP_BIN, SNAP_BIN, "--life", "-o", (d / "f").c_str(), "--gif", (d / "f.gif").c_str(),
				      "--scale", "2", (char *)nullptr);
				// Reached only if execl fails. _exit skips exit handlers and destructors, so the
				// child does not remove the temporary directory that its copy of d stands for. The
				// parent then sees a normal exit and fails the WIFSIGNALED check.
				_exit(127);
			}
			// Wait for a few frames, so that the GIF is open and a PNG is being written; a new
			// directory is made under another name, hidden, until it is complete.
			auto frames = [&d] {
				// Adds up the entries of whatever lies at the top of d, so the count works without
				// knowing the hidden name a new directory has while it is being filled.
				size_t n = 0;
				for (auto &e : d.list())
					n += snap::list(d / e).size();
				return n;
			};
			// Polls every 20 ms, at most 600 times, so about 12 seconds. If fewer than six entries
			// have appeared by then, the signal is sent anyway and the checks below decide.
			for (int i = 0; i < 600 && frames() < 6; i++)
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			kill(p, sig);
			int st = 0;
			// The listings below are final only once the process is gone, so it has to be reaped
			// first.
			waitpid(p, &st, 0);
			// The program must die of the signal itself. Catching it, cleaning up and then calling
			// exit would count as a normal end and fail here, as would a life that was complete
			// before the signal came.
			ASSERT_TRUE(WIFSIGNALED(st)) << "finished before the signal";
			EXPECT_EQ(WTERMSIG(st), sig);
			if (!existing) {
				// Neither the half-filled directory under its hidden name nor the unfinished GIF
				// may remain.
				EXPECT_EQ(d.list(), std::vector<std::string>{});
				continue;
			}
			// The GIF is whole only after the last step, so it must be gone, while the directory
			// that was there before stays.
			EXPECT_EQ(d.list(), std::vector<std::string>{"f"});
			auto names = snap::list(d / "f");
			// Without this, a run that deleted its finished frames would pass, because the loop
			// below would have nothing to check.
			EXPECT_FALSE(names.empty());
			for (auto &n : names) {
				SCOPED_TRACE(n);
				EXPECT_NE(n[0], '.');
				EXPECT_EQ(snap::readpng(d / ("f/" + n)).w, 1600);
			}
		}
}

// Numbers are digits with at most one point: whatever else strtod or strtol would take (signs,
// spaces, hex, exponents, inf, nan) is refused, naming the value.
TEST(SnapErrors, NumbersArePlainDecimals)
{
	struct {
		// A null shown means the value appears as typed. Control characters have to appear
		// escaped: a raw newline in "1.0\n" would break the message in two and fail the one-line
		// check.
		const char *option, *value, *shown = nullptr; // shown: as the one line shows it
	} refused[] = {
		{"--mass", " 1.0"}, {"--mass", "1.0 "}, {"--mass", "+1.5"}, {"--mass", "0x1p0"}, {"--mass", "0x1.8p1"},
		{"--mass", "1e0"},  {"--mass", "1E0"},  {"--mass", "inf"},  {"--mass", "nan"},   {"--mass", "1,5"},
		{"--mass", "1..0"}, {"--mass", "."},    {"--mass", "1.0\n", "1.0\\n"}, {"--mass", "\t2", "\\t2"},
		{"--mass", "\x1b[31m1", "\\x1b[31m1"},
		{"--step", " 5"},   {"--step", "5 "},   {"--step", "+5"},   {"--step", "0x5"},   {"--step", "5e0"},
		{"--step", "5.0"},  {"--scale", "+2"},  {"--scale", " 2"},  {"--scale", "0x2"},  {"--scale", "2.0"},
	};
	for (auto &c : refused) {
		std::string shown = std::string(c.option) + " '" + (c.shown ? c.shown : c.value) + "'";
		SCOPED_TRACE(shown);
		snap::tmpdir d;
		auto r = snap::run({c.option, c.value, "-o", d / "a.png"});
		EXPECT_EQ(r.status, 2);
		oneline(r, {shown});
		EXPECT_EQ(d.list(), std::vector<std::string>{});
	}

	// Accepted, each the same number as its plain form: the table of a life shows the mass.
	struct {
		// args is the spelling under test and same its plain form. The mass must be the second
		// element of args, which names the case in a failure.
		std::vector<std::string> args, same;
	} accepted[] = {
		{{"--mass", "1"}, {"--mass", "1.0"}},
		{{"--mass", "01.000"}, {"--mass", "1.0"}},
		{{"--mass", ".9"}, {"--mass", "0.9"}},
		{{"--mass", "0.85", "--"}, {"--mass=0.85"}},
		{{"--mass", "10"}, {"--mass", "10.0"}},
	};
	for (auto &c : accepted) {
		SCOPED_TRACE(c.args[1]);
		snap::tmpdir d;
		auto run = [&](std::vector<std::string> args, const char *name) {
			// These go in front because one case ends in "--"; options added after it would be
			// taken as plain arguments.
			args.insert(args.begin(), {"--life", "--csv", d / name});
			auto r = snap::run(args);
			EXPECT_EQ(r.status, 0) << r.err;
			std::ifstream f(d / name);
			std::stringstream text;
			text << f.rdbuf();
			return text.str();
		};
		std::string a = run(c.args, "a.csv"), b = run(c.same, "b.csv");
		// Two empty tables would be equal as well, so the size shows that a real one was written.
		EXPECT_GT(a.size(), 1000u);
		EXPECT_EQ(a, b);
	}
	// A whole step with leading zeros is that step.
	snap::tmpdir d;
	// This pair also compares other spellings: "--scale 1" with no scale given, "--step 7" with
	// "--step=7", and "-o" with "--output". Neither run gives a mass, so both use the same
	// default.
	auto a = snap::run({"--step", "007", "--scale", "1", "-o", d / "a.png", "--"});
	auto b = snap::run({"--step=7", "--output", d / "b.png"});
	ASSERT_EQ(a.status, 0) << a.err;
	ASSERT_EQ(b.status, 0) << b.err;
	EXPECT_TRUE(snap::readpng(d / "a.png") == snap::readpng(d / "b.png"));
}

// "--" ends the options: what follows is an argument, which vevo-snap takes none of.
TEST(SnapErrors, DoubleDashEndsTheOptions)
{
	snap::tmpdir d;
	// "--mass" would be a valid option before the "--". After it, the first leftover argument is
	// the one named, and the table that was asked for is not written.
	auto r = snap::run({"--life", "--csv", d / "a.csv", "--", "--mass", "2"});
	EXPECT_EQ(r.status, 2);
	oneline(r, {"unexpected argument '--mass'"});
	EXPECT_EQ(d.list(), std::vector<std::string>{});
}

TEST(SnapErrors, HelpAndVersion)
{
	for (const char *h : {"--help", "-h"}) {
		auto r = snap::run({h});
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.out.compare(0, 16, "usage: vevo-snap"), 0) << r.out;
		EXPECT_EQ(r.err, "");
		// What the options do is in the text.
		for (const char *o : {"-o, --output FILE", "-h, --help", "--version", "--scale N", "--gif FILE", "  --  ", "--cluster",
				      "--age YEARS", "--keep M,M,M", "--real NAME", "--fit FILE", "--list-real", "ESA/Gaia/DPAC"})
			EXPECT_NE(r.out.find(o), std::string::npos) << o;
	}
	auto v = snap::run({"--version"});
	EXPECT_EQ(v.status, 0);
	// The whole output is compared, so nothing may surround the version. VEVO_VERSION must be a
	// string literal, since it is joined to its neighbours by being placed between them.
	EXPECT_EQ(v.out, "vevo-snap " VEVO_VERSION "\n");
	EXPECT_EQ(v.err, "");
}

// Help and version that cannot be written are a failure like any other output's.
TEST(SnapErrors, HelpAndVersionSayWhenTheyCannotBeWritten)
{
	struct {
		// A null stdout_ means that the program starts with descriptor 1 closed. /dev/full opens
		// normally and refuses each write, so an error on a short buffered text may come only when
		// it is flushed; the program has to check that too.
		const char *arg, *stdout_, *reason;
	} cases[] = {
		{"--help", "/dev/full", "No space left on device"},
		{"--version", "/dev/full", "No space left on device"},
		{"--version", nullptr, "Bad file descriptor"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.arg) + " >" + (c.stdout_ ? c.stdout_ : "&-"));
		snap::how h;
		// A plain copy of the pointer, which the lambda captures by value.
		const char *to = c.stdout_;
		h.setup = [to] {
			if (to)
				dup2(open(to, O_WRONLY), 1);
			else
				close(1);
		};
		auto r = snap::run({c.arg}, h);
		EXPECT_EQ(r.status, 1);
		oneline(r, {"cannot write to standard output", c.reason});
	}
}

}
