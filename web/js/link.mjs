// link.mjs: links to a state: the address's #mass=2.1&step=150&star=open&lang=en read at start
// and when it changes, written back whenever the state rests, and Copy link.
//
// Every part is optional. A value that cannot be shown is replaced by the nearest that can (or
// the start value) and the status line says so; the page opens whatever the address holds.
import { applyclusterlink, clusterhash } from "./clusterlink.mjs";
import * as core from "./core.mjs";
import { redisplay } from "./frame.mjs";
import { tomass, tostep } from "./moves.mjs";
import { pause } from "./play.mjs";
import { page, on, setlang, news } from "./state.mjs";
import { note } from "./status.mjs";
import { words, LANGS } from "./words.mjs";

// The address's state, its language apart: null where it names none, badlang where it names one
// the page does not have.
function readlink() {
	const q = new URLSearchParams(location.hash.replace(/^#/, "")), l = q.get("lang");
	const known = LANGS.indexOf(l) >= 0;
	return { q: q, lang: known ? l : null, badlang: l !== null && !known ? l : null };
}
let link = readlink();

function badlink(part, value, now) {
	const w = words();
	note(w.linkbad.replace("%p", w.part(part)).replace("%v", value.length > 20 ? value.slice(0, 20) + "…" : value).replace("%n", now));
}

// The star's symbols as the address names them, by the core's style number.
const STYLES = ["open", "filled"];

// A number as a link writes it, or NaN: Number() alone would read "" and " " as 0.
function num(s) {
	return /^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$/.test(s) ? Number(s) : NaN;
}

// The link's state from the start state, by the keys that reach it: the mass, then the step on
// the settled track, then the star.
export function applylink() {
	const q = link.q, w = words(), f = core.facts, first = f.first;
	const lo = Math.round(f.massmin * f.perunit), hi = Math.round(f.massmax * f.perunit);
	let n = Math.round(first.mass * f.perunit), step = first.step, style = first.style, s;
	if (link.badlang)
		badlink("lang", link.badlang, page.lang);
	if ((s = q.get("mass")) !== null) {
		const v = num(s);
		n = isFinite(v) ? Math.min(hi, Math.max(lo, Math.round(v * f.perunit))) : n;
		if (!(isFinite(v) && Math.abs(n / f.perunit - v) < 1e-9))
			badlink("mass", s, isFinite(v) ? (n / f.perunit).toFixed(f.digits) : w.linkdefault + " (" + first.mass.toFixed(f.digits) + ")");
	}
	tomass(n);
	core.settle();
	const last = core.last();
	if ((s = q.get("step")) !== null) {
		const x = num(s);
		step = isFinite(x) ? Math.min(last, Math.max(0, Math.round(x))) : first.step;
		if (!(isFinite(x) && x === step))
			badlink("step", s, isFinite(x) ? String(step) : w.linkdefault + " (" + first.step + ")");
	}
	// The step stays where it is when it is already past the track's end (7.9 -> 8.0 late in
	// life) and the link names no other.
	if (s !== null || core.step() <= last)
		tostep(step);
	if ((s = q.get("star")) !== null) {
		if (STYLES.indexOf(s) >= 0)
			style = STYLES.indexOf(s);
		else
			badlink("star", s, w.linkdefault + " (" + STYLES[first.style] + ")");
	}
	core.stylekey(String(style));
	applyclusterlink(q, num);
}

// The address follows each resting state, without a history entry of its own.
function writelink() {
	const h = "#mass=" + core.mass().toFixed(core.facts.digits) + "&step=" + core.shown() +
		"&star=" + STYLES[core.style()] + "&lang=" + page.lang + clusterhash();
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
