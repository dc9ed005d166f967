// link.mjs: links to a state: the address's #mass=2.1&step=150&star=open&lang=en read at start
// and when it changes, written back whenever the state rests, and Copy link.
//
// Every part is optional. A value that cannot be shown is replaced by the nearest that can (or
// the start value) and the status line says so; the page opens whatever the address holds.
import * as core from "./core.mjs";
import { redisplay } from "./frame.mjs";
import { tomass, tostep } from "./moves.mjs";
import { pause } from "./play.mjs";
import { page, on, setlang, news } from "./state.mjs";
import { note } from "./status.mjs";
import { words, LANGS } from "./words.mjs";

// The address's state, its language apart: null where it names none, badlang where it names one
// the page does not have. A part given twice counts by its first value, as every part does.
function readlink() {
	const q = new URLSearchParams(location.hash.replace(/^#/, "")), l = q.getAll("lang")[0] || null;
	const known = LANGS.indexOf(l) >= 0;
	return { q: q, lang: known ? l : null, badlang: l !== null && !known ? l : null };
}
let link = readlink();

// A value as the note quotes it: a long one cut short.
function quoted(value) {
	return value.length > 20 ? value.slice(0, 20) + "…" : value;
}

function badlink(part, value, now) {
	const w = words();
	note(w.linkbad.replace("%p", w.part(part)).replace("%v", quoted(value)).replace("%n", now));
}

// A part of the address by its name: its first value, or null where the address has none. A
// part given more than once is a slip of whoever wrote the link; the first counts, and the note
// says so. Every part the page reads goes through here (the cluster's too).
export function linkpart(name) {
	const all = link.q.getAll(name), w = words();
	if (all.length > 1)
		note(w.twice(w.part(name), quoted(all[0])));
	return all.length ? all[0] : null;
}

// A number as a person may write it in a link, or NaN where it is none: a plain decimal with a
// sign and an exponent if any ("2.1", "-3", "1e309"), Infinity with its sign, full-width digits and
// signs as their plain forms (NFKC: "２．５" is 2.5, as a Japanese keyboard may type it), the
// minus sign as a hyphen, and one comma as a decimal point where there is no point ("2,5", as
// much of Europe writes it; a list of values is split before it comes here). Number() alone would
// read "" and " " as 0 and "0x10" as 16. An infinity or a huge number is still a number, whose
// nearest valid value the caller takes.
export function readnumber(s) {
	let t = s.normalize("NFKC").trim().replace(/\u2212/g, "-");
	if (/^[-+]?infinity$/i.test(t))
		return t[0] === "-" ? -Infinity : Infinity;
	if (t.indexOf(".") < 0 && /^[^,]*,[^,]*$/.test(t))
		t = t.replace(",", ".");
	return /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(t) ? Number(t) : NaN;
}

// The star's symbols as the address names them, by the core's style number.
const STYLES = ["open", "filled"];

// The link's state from the start state, by the keys that reach it: the mass, then the step on
// the settled track, then the star. Any number is replaced by the nearest value that can be
// shown, infinities included; what is not a number by the start's value.
export function applylink() {
	const w = words(), f = core.facts, first = f.first;
	const lo = Math.round(f.massmin * f.perunit), hi = Math.round(f.massmax * f.perunit);
	let n = Math.round(first.mass * f.perunit), step = first.step, style = first.style, s;
	linkpart("lang");
	if (link.badlang)
		badlink("lang", link.badlang, page.lang);
	if ((s = linkpart("mass")) !== null) {
		const v = readnumber(s), known = !isNaN(v);
		n = known ? Math.min(hi, Math.max(lo, Math.round(v * f.perunit))) : n;
		if (!(known && Math.abs(n / f.perunit - v) < 1e-9))
			badlink("mass", s, known ? (n / f.perunit).toFixed(f.digits) : w.default(first.mass.toFixed(f.digits)));
	}
	tomass(n);
	core.settle();
	const last = core.last();
	if ((s = linkpart("step")) !== null) {
		const x = readnumber(s), known = !isNaN(x);
		step = known ? Math.min(last, Math.max(0, Math.round(x))) : first.step;
		if (!(known && x === step))
			badlink("step", s, known ? String(step) : w.default(first.step));
	}
	// The step stays where it is when it is already past the track's end (7.9 -> 8.0 late in
	// life) and the link names no other.
	if (s !== null || core.step() <= last)
		tostep(step);
	if ((s = linkpart("star")) !== null) {
		if (STYLES.indexOf(s) >= 0)
			style = STYLES.indexOf(s);
		else
			badlink("star", s, w.default(STYLES[first.style]));
	}
	core.stylekey(String(style));
}

// The address follows each resting state, without a history entry of its own.
function writelink() {
	const h = "#mass=" + core.mass().toFixed(core.facts.digits) + "&step=" + core.shown() +
		"&star=" + STYLES[core.style()] + "&lang=" + page.lang;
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
	link = readlink();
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
