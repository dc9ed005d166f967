// status.mjs: the status line: what the picture shows, in words, said once the state rests,
// with the notes that came meanwhile (a link's replaced values, Copy link); while playing, the
// stage the star comes to.
//
// It is the page's one live region (polite): a screen reader reads each new text. So it changes
// only when the state rests: not while a key or a repeating button is held down, nor at each
// step of play, but once at the state where it stops. While playing it says only each new stage,
// in a short sentence: a whole life is then six or seven announcements, not one per step. In the
// cluster it speaks of the cluster (cluster.mjs).
import { clusterline } from "./cluster.mjs";
import * as core from "./core.mjs";
import { star } from "./numbers.mjs";
import { kept } from "./pagewords.mjs";
import { page, on, takenotes } from "./state.mjs";
import { words, agewords, figures } from "./words.mjs";

const status = document.getElementById("status");
let spoken = -1;   // the stage the line last named: at rest, the state's; while playing, the last announced

function statustext() {
	const s = core.shown(), w = words(), v = star(s, w.caption);
	return clusterline(v) || w.status({ step: s, last: core.last(), mass: core.mass().toFixed(2), age: agewords(v.years),
		teff: v.teff, lum: figures(v.lumv), rad: figures(v.radv), stage: v.name });
}

function say(line) {
	status.lang = page.lang;
	status.replaceChildren.apply(status, kept(line));
}

// Until the module runs the line says "Loading…" in the page's language; from then on it is
// the state's.
on("start", function () {
	delete status.dataset.t;
});

// While playing: a new stage, and nothing else.
on("frame", function () {
	if (!page.playing)
		return;
	const k = star(core.shown(), 0).stage;
	if (k === spoken)
		return;
	spoken = k;
	say(words().stagenow(core.stagename(k, words().caption)));
});

on("rest", function () {
	let line = statustext();
	spoken = star(core.shown(), 0).stage;
	const notes = takenotes();
	if (notes.length)
		line = notes.join(" ") + " " + line;
	// The same words again would be read out again: a frame that changes nothing the line says
	// (the star's symbol) leaves it alone.
	if (line === status.textContent && status.lang === page.lang)
		return;
	say(line);
});
