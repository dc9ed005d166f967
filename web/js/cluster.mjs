// cluster.mjs: the cluster at one age: its switch, the age control that stands in the step
// slider's place while it is on, and the cluster in words for the status line.
//
// The age is the current star's (core.mjs): the step keys move the star and the cluster with it,
// the mass keys choose another star at the same age, and the age control sets the age, the star
// going to its step at that age.
import * as core from "./core.mjs";
import { redisplay } from "./frame.mjs";
import { pause } from "./play.mjs";
import { page, on, grab, letgo } from "./state.mjs";
import { words } from "./words.mjs";

const button = document.getElementById("cluster");
const ageblock = document.getElementById("age-block"), stepblock = document.getElementById("step-block");
const slider = document.getElementById("age-slider"), out = document.getElementById("age-out");

// The age control is logarithmic, 50 positions a decade from the youngest age to the oldest: a
// step of 4.7 %, finer than a key step of the lightest stars' ages yet few enough to reach every
// position with the arrow keys. Each position but the last is a round age of three significant
// digits, which the address then writes plainly ("3.47e9"); the last is the oldest age itself.
const PERDECADE = 50;
let positions = 0; // the last position

function position(y) {
	const k = Math.round(PERDECADE * Math.log10(y / core.facts.agemin));
	return Math.min(positions, Math.max(0, k));
}
function ageat(k) {
	if (k >= positions)
		return core.facts.agemax;
	return Number((core.facts.agemin * Math.pow(10, k / PERDECADE)).toPrecision(3));
}

// An age in years in the page's words, three significant digits (the status line, the control).
export function agewords(y) {
	return words().years(y, new Intl.NumberFormat(page.lang, { maximumSignificantDigits: 3 }));
}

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
	positions = Math.ceil(PERDECADE * Math.log10(core.facts.agemax / core.facts.agemin) - 1e-9);
	slider.min = "0";
	slider.max = String(positions);
	slider.step = "1";
	showcluster();
});

// The control follows the picture's age; the picture's age is also published for the tests, in
// years, beside the state.
let shownage = -1;
on("frame", function () {
	const y = core.years();
	document.body.dataset.age = String(y);
	showcluster();
	if (y !== shownage) {
		shownage = y;
		slider.value = String(position(y));
		out.value = agewords(y);
	}
});
on("rest", function () {
	slider.setAttribute("aria-valuetext", words().agevalue(agewords(shownage)));
});
on("lang", function () {
	if (shownage >= 0)
		out.value = agewords(shownage);
});

// The cluster in words, for the status line: its age, the turn-off, the stars in each stage and
// those gone, then the star itself, its stage by the short name that the counts use (the
// picture's caption has its whole name), so that the line stays short on a phone. Null outside
// the cluster.
export function clusterline(star) {
	if (!core.running() || !core.cluster())
		return null;
	const w = words(), f = core.facts, t = core.turnoff(), counts = [];
	for (let k = 0; k <= f.nstages; k++) {
		const n = core.clustercount(k);
		if (n > 0)
			counts.push([k < f.nstages ? w.stageshort[k] : w.gone, n]);
	}
	return w.clusterstatus({
		age: agewords(core.years()), massmax: f.massmax.toFixed(2), counts: counts,
		turnoff: t > 0 ? t.toFixed(2) : t < 0 ? "" : null,
		mass: core.mass().toFixed(2), step: core.shown(), last: core.last(), stage: w.stageshort[star.stage],
	});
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
	core.setyears(ageat(Number(slider.value)));
	redisplay();
});
slider.addEventListener("pointerdown", function () { grab(slider); });
["pointerup", "pointercancel", "change"].forEach(function (t) {
	slider.addEventListener(t, function () { letgo(slider); });
});
