// status.mjs: the status line: what the picture shows, in words, said once the state rests,
// with the notes that came meanwhile (a link's replaced values, Copy link); while playing, the
// stage the star comes to.
//
// It is the page's one live region (polite): a screen reader reads each new text. So it changes
// only when the state rests: not while a key or a repeating button is held down, nor at each
// step of play, but once at the state where it stops. While playing it says only each new stage,
// in a short sentence: a whole life is then six or seven announcements, not one per step. In the
// cluster it speaks of the cluster (cluster.mjs).
//
// While the cluster plays, a class reads its age and turn-off as the picture moves, but a screen
// reader would not keep up with a line that changes at every frame: the words the class reads
// then stand in a twin line hidden from a screen reader (#playline), written when the picture
// changes, and the status line, out of sight, says the turn-off each time it comes to another
// mass, at most once a second; at rest it is the whole line again, said once.
import { clusterline, turnoffline } from "./cluster.mjs";
import * as core from "./core.mjs";
import { star } from "./numbers.mjs";
import { kept } from "./pagewords.mjs";
import { page, on, takenotes } from "./state.mjs";
import { words, agewords, figures } from "./words.mjs";

const status = document.getElementById("status"), twin = document.getElementById("playline");
let spoken = -1;   // the stage the line last named: at rest, the state's; while playing, the last announced
// The turn-off last said while playing, when (ms), and the timer that says a newer one after GAP.
let turnsaid = "", turnat = -Infinity, turntimer = 0;
let twinline = ""; // the twin line's words
const GAP = 1000;  // ms between two turn-offs said while playing: one sentence has time to be heard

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

// The cluster playing: the twin line follows the picture (a frame is drawn only when it changes);
// the turn-off is said when it has moved, or as soon as a second has passed since the last.
function clusterplay() {
	const line = clusterline(star(core.shown(), words().caption));
	if (twin.hidden) {
		twin.hidden = false;
		status.classList.add("aside");
	}
	if (line !== twinline || twin.lang !== page.lang) {
		twinline = line;
		twin.lang = page.lang;
		twin.replaceChildren.apply(twin, kept(line));
	}
	sayturnoff();
}
function sayturnoff() {
	const t = turnoffline();
	if (!page.playing || t === null || t === turnsaid)
		return;
	const wait = turnat + GAP - performance.now();
	if (wait > 0) {
		if (!turntimer)
			turntimer = setTimeout(function () { turntimer = 0; sayturnoff(); }, wait);
		return;
	}
	turnsaid = t;
	turnat = performance.now();
	say(t);
}
function endplay() {
	clearTimeout(turntimer);
	turntimer = 0;
	turnsaid = "";
	turnat = -Infinity;
	if (!twin.hidden) {
		twin.hidden = true;
		status.classList.remove("aside");
	}
}

// While playing: a new stage, and nothing else; in the cluster, the twin line and the turn-off.
on("frame", function () {
	if (!page.playing)
		return;
	if (core.cluster()) {
		clusterplay();
		return;
	}
	endplay(); // the cluster switched off while playing
	const k = star(core.shown(), 0).stage;
	if (k === spoken)
		return;
	spoken = k;
	say(words().stagenow(core.stagename(k, words().caption)));
});

on("rest", function () {
	endplay();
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
