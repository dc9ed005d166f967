// playbar.mjs: play's stopwatch: while play runs, a bar of the star's stages, each as long as it
// lasts, with a mark at the picture's age, so that the time each stage takes is seen as it goes.
// In the cluster, which plays each decade of age in the same time, the bar is the age itself on
// that scale, its decades marked and named: one star's stages would say little of a cluster.
import * as core from "./core.mjs";
import { stages, years } from "./moves.mjs";
import { page, on } from "./state.mjs";
import { agewords, agecompact } from "./words.mjs";

const bar = document.getElementById("playbar");
const segs = bar.querySelector(".segs"), mark = bar.querySelector(".mark");
let built = -1; // the mass whose stages the bar shows; in the cluster, its language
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

// The cluster's ages from the youngest to the oldest, at a place proportional to the logarithm:
// a band per decade, the bands alternating, each named by the age where it begins.
function logplace(y) {
	const f = core.facts;
	return 100 * Math.log(Math.max(f.agemin, Math.min(f.agemax, y)) / f.agemin) / Math.log(f.agemax / f.agemin);
}
function buildages() {
	const f = core.facts, bands = [], ages = [];
	built = "cluster " + page.lang;
	for (let y = f.agemin; y < f.agemax; y *= 10) {
		const seg = document.createElement("div"), a = logplace(y), b = logplace(y * 10);
		seg.className = "decade";
		seg.style.left = a + "%";
		seg.style.width = (b - a) + "%";
		seg.textContent = agewords(y);
		bands.push(seg);
		ages.push(y);
	}
	segs.replaceChildren.apply(segs, bands);
	// Where a whole decade's band is too narrow for its words (a column 200 px wide), every band
	// takes the short form; a band too narrow even for that (the last, 10 to 13.8 billion years,
	// is a seventh of a decade) stays unnamed, its edge marked: no name is cut off in a word.
	const fits = function (s) { return s.scrollWidth <= s.clientWidth; };
	if (!bands.every(function (s, i) { return ages[i] * 10 > f.agemax || fits(s); }))
		bands.forEach(function (s, i) { s.textContent = agecompact(ages[i]); });
	bands.forEach(function (s) {
		if (!fits(s))
			s.textContent = "";
	});
}

// After a frame the state is settled; before play's first, showbar() settles it.
function follow() {
	if (core.cluster()) {
		if (built !== "cluster " + page.lang)
			buildages();
		mark.style.left = logplace(years()) + "%";
		return;
	}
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
