// link.mjs: links to a state: the address's
// #mass=2.1&step=150&star=open&lang=en&cluster=1&age=3.5e9&keep=1.0,5.0 read at start and when it
// changes, written back whenever the state rests, and Copy link.
//
// Every part is optional and is one row of PARTS, which both reads and writes it. A value that
// cannot be shown is replaced by the nearest that can (or the part's default) and the status line
// says so in the page's words; the page opens whatever the address holds. A part absent takes its
// default, so that a link changed by hand shows exactly what it names.
import * as core from "./core.mjs";
import { tomass, tostep, toage, ageset, years } from "./moves.mjs";
import { readnumber, readmass, linkyears, quoted, linkparts } from "./linkread.mjs";
import { page, on, setlang, news, note, pause, redisplay } from "./state.mjs";
import { real, realnamed, applyreal } from "./real.mjs";
import { words, agewords, keptmass } from "./words.mjs";

// The star's symbols as the address names them, by the core's style number.
const STYLES = ["open", "filled"];

let link = linkparts(location.hash);
let noted = []; // the parts given twice that a note has named since the address was read

// A part of the address by its name: its first value, or null where the address has none. A
// part given more than once is a slip of whoever wrote the link; the first counts, and the note
// says so, once however often the part is read.
function linkpart(name) {
	const all = link.q.getAll(name), w = words();
	if (all.length > 1 && noted.indexOf(name) < 0) {
		noted.push(name);
		note(w.twice(w.part(name), quoted(all[0])));
	}
	return all.length ? all[0] : null;
}

// The keys' masses, in their steps, and the range they reach.
function masses() {
	const f = core.facts;
	return { per: f.perunit, lo: Math.round(f.massmin * f.perunit), hi: Math.round(f.massmax * f.perunit) };
}
const tenths = function (n) { return (n / core.facts.perunit).toFixed(core.facts.digits); };
// A kept track's mass is read to hundredths, the core's rounding of every mass (roundmass), as
// vevo-snap's --keep reads it: the same link and the same options keep the same tracks.
const HUNDREDTHS = 100;

// Each part: its name; read(s), the value the text names as { v, exact } (exact: v is what the
// text says; otherwise v is the nearest the page shows), or null where it names none; def(), the
// value of a part absent or unreadable; apply(v, given), the value put into the state (given: the
// link names the part); write(), the value the address writes, or null for none; said(v), the
// value in the page's words, as the note says what the page shows instead; unread(v), the same
// for a value that could not be read (the default, said as such). Read in this order,
// the order the address writes them: the mass first, as its keys come first, the age last, as it
// moves the star.
const PARTS = [
	{
		name: "mass",
		read: function (s) {
			const m = masses(), r = readmass(s, m.per, m.lo, m.hi);
			return r && { v: r.n, exact: r.exact };
		},
		def: function () { return Math.round(core.facts.first.mass * core.facts.perunit); },
		apply: function (n) {
			tomass(n);
			core.settle();
		},
		write: function () { return core.mass().toFixed(core.facts.digits); },
		said: tenths,
		unread: function (n) { return words().default(tenths(n)); },
	},
	{
		name: "step",
		read: function (s) {
			const x = readnumber(s), step = Math.min(core.last(), Math.max(0, Math.round(x)));
			return isNaN(x) ? null : { v: step, exact: x === step };
		},
		def: function () { return core.facts.first.step; },
		// The step stays where it is when it is already past the track's end (7.9 -> 8.0 late in
		// life) and the link names no other.
		apply: function (step, given) {
			if (given || core.step() <= core.last())
				tostep(step);
		},
		write: function () { return String(core.shown()); },
		said: String,
		unread: function (step) { return words().default(step); },
	},
	{
		name: "star",
		read: function (s) { return STYLES.indexOf(s) >= 0 ? { v: STYLES.indexOf(s), exact: true } : null; },
		def: function () { return core.facts.first.style; },
		apply: function (style) { core.stylekey(String(style)); },
		write: function () { return STYLES[core.style()]; },
		said: function (style) { return STYLES[style]; },
		unread: function (style) { return words().default(STYLES[style]); },
	},
	{
		// The language comes before every other choice (main.mjs, the hashchange below); here
		// only a language the page lacks is noted.
		name: "lang",
		read: function (s) { return { v: page.lang, exact: link.badlang === null }; },
		def: function () { return page.lang; },
		apply: function () {},
		write: function () { return page.lang; },
		said: String,
	},
	{
		name: "cluster",
		// On or off, as 1 or 0 in any digits ("１").
		read: function (s) {
			const x = readnumber(s);
			return x === 0 || x === 1 ? { v: x, exact: true } : null;
		},
		def: function () { return 0; },
		apply: function (on) { core.setcluster(on === 1); },
		write: function () { return core.cluster() ? "1" : null; },
		said: String,
		unread: function (on) { return words().default(String(on)); },
	},
	{
		// A real cluster by its name (data/clusters/index.csv); its members arrive later, and
		// turn the cluster on.
		name: "real",
		read: function (s) {
			const e = realnamed(s);
			return e && { v: e, exact: true };
		},
		def: function () { return null; },
		apply: applyreal,
		write: function () { return real.wanted ? real.wanted.name : null; },
		said: function () { return words().none; },
		unread: function () { return words().none; },
	},
	{
		name: "age",
		// The nearest age of the age control's range.
		read: function (s) {
			const x = readnumber(s), f = core.facts, y = Math.min(f.agemax, Math.max(f.agemin, x));
			return isNaN(x) ? null : { v: y, exact: x === y };
		},
		// None: the star's own age, that of its step; but within the age control's range, so
		// that a link whose age cannot be read never shows a cluster of 0 years, below the
		// youngest the control sets.
		def: function () {
			toage(-1);
			const f = core.facts, own = years();
			return own < f.agemin ? f.agemin : own > f.agemax ? f.agemax : -1;
		},
		// A link that names a step and an age shows the star at its step for the age, and says so.
		apply: function (y, given) {
			const before = core.shown();
			toage(given ? y : -1);
			core.settle();
			const step = linkpart("step");
			if (given && y >= 0 && step !== null && core.shown() !== before)
				badlink("step", step, String(core.shown()));
		},
		write: function () { return ageset() ? linkyears(years()) : null; },
		said: function (y) { return y >= 0 ? agewords(y) : words().linkownage; },
	},
	{
		// Kept tracks, each mass to hundredths as vevo-snap's --keep keeps it; what cannot be read,
		// a mass named twice and any beyond the tracks the picture keeps are dropped. The list is
		// split at its commas, full-width ones too, so that no comma here is a decimal one.
		name: "keep",
		read: function (s) {
			const f = core.facts, want = [];
			let exact = true;
			s.normalize("NFKC").split(",").forEach(function (part) {
				const r = readmass(part, HUNDREDTHS, Math.round(f.massmin * HUNDREDTHS), Math.round(f.massmax * HUNDREDTHS));
				if (!r || want.indexOf(r.n) >= 0 || want.length >= f.maxkept) {
					exact = false;
					return;
				}
				exact = exact && r.exact;
				want.push(r.n);
			});
			return { v: want, exact: exact };
		},
		def: function () { return []; },
		apply: function (want) {
			for (let k = core.nkept() - 1; k >= 0; k--)
				core.unkeep(k);
			want.forEach(function (n) { core.keep(n / HUNDREDTHS); });
		},
		write: function () {
			const k = core.kept();
			return k.length ? k.map(function (t) { return keptmass(t.mass); }).join(",") : null;
		},
		said: function (want) {
			return want.length ? want.map(function (n) { return keptmass(n / HUNDREDTHS); }).join(",") : words().none;
		},
	},
];

// The note of a part's value replaced by what the page shows now.
function badlink(part, value, now) {
	const w = words();
	note(w.linkbad.replace("%p", w.part(part)).replace("%v", quoted(value)).replace("%n", now));
}

// The link's state from the start state, part by part, as the keys reach it.
export function applylink() {
	PARTS.forEach(function (p) {
		const s = linkpart(p.name), r = s === null ? null : p.read(s), v = r ? r.v : p.def();
		if (s !== null && !(r && r.exact))
			badlink(p.name, s, r || !p.unread ? p.said(v) : p.unread(v));
		p.apply(v, s !== null);
	});
}

// The address follows each resting state, without a history entry of its own.
function writelink() {
	let h = "";
	PARTS.forEach(function (p) {
		const v = p.write();
		if (v !== null)
			h += (h ? "&" : "#") + p.name + "=" + v;
	});
	if (location.hash !== h)
		history.replaceState(history.state, "", h);
}
on("rest", writelink);

// The language the address names, if any: it comes before every other choice.
export function linklang() {
	return link.lang;
}

// A link typed into the address bar, or followed from another on the page.
window.addEventListener("hashchange", function () {
	link = linkparts(location.hash);
	noted = [];
	if (!core.running())
		return;
	pause();
	if (link.lang && link.lang !== page.lang)
		setlang(link.lang);
	applylink();
	redisplay();
});

document.getElementById("copy-link").addEventListener("click", function () {
	const w = words();
	function said(t) {
		note(t);
		news();
	}
	if (core.running())
		writelink();
	const href = location.href;
	if (navigator.clipboard && navigator.clipboard.writeText)
		navigator.clipboard.writeText(href).then(function () { said(w.copied); }, function () { said(w.nocopy + " " + href); });
	else
		said(w.nocopy + " " + href);
});
