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
import { linkpart, readnumber, badlink, rereadlink, linklang, linkbadlang } from "./linkread.mjs";
import { page, on, setlang, news } from "./state.mjs";
import { note } from "./status.mjs";
import { words } from "./words.mjs";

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
	if (linkbadlang())
		badlink("lang", linkbadlang(), page.lang);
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
	applyclusterlink();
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
export { linklang };

// A link typed into the address bar, or followed from another on the page.
window.addEventListener("hashchange", function () {
	rereadlink();
	if (!core.running())
		return;
	pause();
	if (linklang() && linklang() !== page.lang)
		setlang(linklang());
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
