// cluster.mjs: the cluster at one age: its switch, the age control that stands in the step
// slider's place while it is on, and the cluster in words for the status line.
//
// The age is the current star's (moves.mjs): the step keys move the star and the cluster with it,
// the mass keys choose another star at the same age, and the age control sets the age, the star
// going to its step at that age; its positions are agescale.mjs's.
import * as core from "./core.mjs";
import { position, ageat, npositions } from "./agescale.mjs";
import { toage, years } from "./moves.mjs";
import { on, grab, letgo, pause, redisplay } from "./state.mjs";
import { words, agewords } from "./words.mjs";

const button = document.getElementById("cluster");
const ageblock = document.getElementById("age-block"), stepblock = document.getElementById("step-block");
const slider = document.getElementById("age-slider"), out = document.getElementById("age-out");
// The turn-off beside the age: the two facts a class reads off the cluster stay in view with the
// control on every screen, whatever the status line's place (a screen reader has them there).
const turnout = document.getElementById("turnoff-out");

// The switch and the controls it shows: the age control in the cluster, the step slider without.
let shownon = null;
function showcluster() {
	const on = core.running() && core.cluster();
	if (on === shownon)
		return;
	shownon = on;
	button.setAttribute("aria-pressed", String(on));
	ageblock.hidden = !on;
	stepblock.hidden = on;
}

export function setcluster(on) {
	core.setcluster(on);
	showcluster();
	redisplay();
}

on("start", function () {
	slider.min = "0";
	slider.max = String(npositions(core.facts.agemin, core.facts.agemax));
	slider.step = "1";
	showcluster();
});

// The control follows the picture's age; the picture's age is also published for the tests, in
// years, beside the state.
let shownage = -1;
on("frame", function () {
	const y = years();
	document.body.dataset.age = String(y);
	showcluster();
	// Hidden outside the cluster, the control waits until it is shown: playing a star's life
	// changes the age at every frame.
	if (!shownon) {
		shownage = -1;
		return;
	}
	if (y !== shownage) {
		shownage = y;
		slider.value = String(position(y, core.facts.agemin, core.facts.agemax));
		out.textContent = agewords(y);
		turnout.textContent = turnoffshort();
	}
});
on("rest", function () {
	if (shownage >= 0)
		slider.setAttribute("aria-valuetext", words().agevalue(agewords(shownage)));
});
on("lang", function () {
	if (shownage >= 0) {
		out.textContent = agewords(shownage);
		turnout.textContent = turnoffshort();
	}
});

// The cluster in words, for the status line: its age, the turn-off, the count of each kind of star
// (by the stage's number, those gone in their supernova last), then the star itself, its stage by
// a short name (the picture's caption has its whole name), so that the line stays short on a
// phone. Null outside the cluster.
export function clusterline(star) {
	if (!core.running() || !core.cluster())
		return null;
	const w = words(), f = core.facts, counts = [];
	for (let k = 0; k <= f.nstages; k++) {
		const n = core.clustercount(k);
		if (n > 0)
			counts.push([k, n]);
	}
	return w.clusterstatus(Object.assign(turnofffacts(), {
		age: agewords(years()), counts: counts,
		mass: core.mass().toFixed(2), step: w.stepof(core.shown(), core.last()), stage: w.stageshort[star.stage],
	}));
}

// The turn-off as the words take it: its mass written ("" above the masses shown, null for none),
// and the heaviest mass shown.
function turnofffacts() {
	const t = core.turnoff();
	return { turnoff: t > 0 ? t.toFixed(2) : t < 0 ? "" : null, massmax: core.facts.massmax.toFixed(2) };
}

// The turn-off alone: its sentence (what a screen reader hears when it moves while playing), and
// the short form written by the age control; null outside the cluster.
export function turnoffline() {
	return core.running() && core.cluster() ? words().turnoffwords(turnofffacts()) : null;
}
export function turnoffshort() {
	return core.running() && core.cluster() ? words().turnoffshort(turnofffacts()) : null;
}

button.addEventListener("click", function () {
	if (core.running())
		setcluster(!core.cluster());
});

// Each position sets its age; redisplay() draws at most one frame per animation frame however
// fast the control moves.
slider.addEventListener("input", function () {
	if (!core.running())
		return;
	pause();
	toage(ageat(Number(slider.value), core.facts.agemin, core.facts.agemax));
	redisplay();
});
slider.addEventListener("pointerdown", function () { grab(slider); });
["pointerup", "pointercancel", "change"].forEach(function (t) {
	slider.addEventListener(t, function () { letgo(slider); });
});
