// caption.mjs: the picture's captions (mass, age, stage) as the page's own text above it, for
// a picture too small for its captions to be read; layout.mjs says when it shows.
//
// The status line already says the same to a screen reader, so this line is hidden from one
// (aria-hidden in index.html). It follows every frame, also while playing: it is written only
// when its words change.
import { turnoffshort } from "./cluster.mjs";
import * as core from "./core.mjs";
import { years } from "./moves.mjs";
import { star } from "./numbers.mjs";
import { kept } from "./pagewords.mjs";
import { page, on } from "./state.mjs";
import { words, agewords } from "./words.mjs";

const line = document.getElementById("caption");
let written = ""; // the words shown, with their language

// The words of the picture's captions in the page's language, with the age as the status line
// says it: "Mass: 1.00 · Age: 0 years · Stage: Hydrogen burning (H->He) [main-sequence star]";
// in the cluster the turn-off after the age, as the picture shows it above the diagram.
export function captiontext() {
	const w = words(), s = core.shown(), turn = turnoffshort();
	const sep = page.lang === "ja" ? "　" : " · ";
	// Each name stays on the line of its value (a no-break space), the line breaking between the
	// parts and inside the stage's name.
	const age = agewords(years()), is = ":\u00a0";
	return w.mass + is + core.mass().toFixed(2) + sep + w.thage + is + age + sep + (turn ? turn + sep : "") +
		w.stage + is + star(s, w.caption).name;
}

function update() {
	if (line.hidden || !core.running() || page.frames === 0)
		return;
	const t = captiontext();
	if (t === written)
		return;
	written = t;
	line.lang = page.lang;
	line.replaceChildren.apply(line, kept(t));
}

// Shown or hidden by the picture's size; written at once when it shows.
export function showcaption(on) {
	if (line.hidden === !on)
		return;
	line.hidden = !on;
	update();
}

on("frame", update);
on("lang", update);
