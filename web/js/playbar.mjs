// playbar.mjs: play's stopwatch: while play runs, a bar of the star's stages, each as long as it
// lasts, with a mark at the picture's age, so that the time each stage takes is seen as it goes.
import * as core from "./core.mjs";
import { stages, years } from "./moves.mjs";
import { page, on } from "./state.mjs";

const bar = document.getElementById("playbar");
const segs = bar.querySelector(".segs"), mark = bar.querySelector(".mark");
let built = -1; // the mass whose stages the bar shows
let life = 1;   // the age of its track's last step, years

// A stage reaches from the age of its first step to the first step of the next, so that the mark
// is in the segment of the stage the picture names; the last one ends at the track's last step.
function build() {
	const r = stages();
	built = core.mass();
	const age = function (s) { return core.star(built, s).years; };
	life = age(core.last());
	segs.replaceChildren.apply(segs, r.map(function (run, k) {
		const seg = document.createElement("div"), a = age(run.first);
		const b = k + 1 < r.length ? age(r[k + 1].first) : life;
		seg.className = "seg c" + run.stage;
		seg.style.left = (100 * a / life) + "%";
		seg.style.width = (100 * (b - a) / life) + "%";
		return seg;
	}));
}

// After a frame the state is settled; before play's first, showbar() settles it.
function follow() {
	if (core.mass() !== built)
		build();
	// A cluster older than the star's life leaves the mark at the end.
	mark.style.left = Math.min(100, 100 * years() / life) + "%";
}

// Shown while play runs (play.mjs says when), following every frame; invisible otherwise, in a
// room of its own that stays (style.css), so that Play does not move away under the finger.
export function showbar(on) {
	bar.classList.toggle("off", !on);
	if (on && core.running()) {
		core.settle();
		follow();
	}
}

on("frame", function () {
	if (page.playing)
		follow();
});
