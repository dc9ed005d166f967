// status.mjs: the status line: what the picture shows, in words, said once the state rests,
// with the notes that came meanwhile (a link's replaced values, Copy link).
//
// It is a polite live region: a screen reader reads each new text. So it changes only when the
// state rests: not while a key or a repeating button is held down, nor during play, but once at
// the state where it stops.
import { clusterline } from "./cluster.mjs";
import * as core from "./core.mjs";
import { star } from "./numbers.mjs";
import { page, on } from "./state.mjs";
import { words, kept } from "./words.mjs";

const status = document.getElementById("status");
let notes = []; // said before the state, once

// A sentence said with the next resting state.
export function note(t) {
	notes.push(t);
}

function statustext() {
	const s = core.shown(), v = star(s, words().caption);
	return clusterline(v) || words().status({ step: s, last: core.last(), mass: core.mass().toFixed(2), age: core.agetext(),
		teff: v.teff, lum: v.lum, rad: v.rad, stage: v.name });
}

// Until the module runs the line says "Loading…" in the page's language; from then on it is
// the state's.
on("start", function () {
	delete status.dataset.t;
});

on("rest", function () {
	let line = statustext();
	if (notes.length) {
		line = notes.join(" ") + " " + line;
		notes = [];
	}
	// The same words again would be read out again: a frame that changes nothing the line says
	// (the star's symbol) leaves it alone.
	if (line === status.textContent && status.lang === page.lang)
		return;
	status.lang = page.lang;
	status.replaceChildren.apply(status, kept(line));
});
