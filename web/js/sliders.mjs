// sliders.mjs: the mass and step sliders: the keys' state shown and set. Moving one presses
// the keys that reach its value; every frame sets both from the state.
import * as core from "./core.mjs";
import { redisplay } from "./frame.mjs";
import { tomass, tostep } from "./moves.mjs";
import { pause } from "./play.mjs";
import { on, grab, letgo } from "./state.mjs";
import { words } from "./words.mjs";

const massslider = document.getElementById("mass-slider"), massout = document.getElementById("mass-out");
const stepslider = document.getElementById("step-slider"), stepout = document.getElementById("step-out");

// Written only when they change: while playing, only the step does. Their values in words are
// for a screen reader, which hears them once the state rests.
let shownmass = "", shownlast = -1, shownstep = -1;

on("start", function () {
	const f = core.facts;
	massslider.min = String(f.massmin);
	massslider.max = String(f.massmax);
	massslider.step = String(f.massstep);
});

on("frame", function () {
	const mass = core.mass().toFixed(core.facts.digits), last = core.last(), step = core.shown();
	if (mass !== shownmass) {
		shownmass = mass;
		massslider.value = massout.value = mass;
	}
	if (last !== shownlast) {
		shownlast = last;
		stepslider.max = String(last);
	}
	if (step !== shownstep) {
		shownstep = step;
		stepslider.value = stepout.value = String(step);
	}
});

function valuewords() {
	const w = words();
	massslider.setAttribute("aria-valuetext", w.massvalue(shownmass));
	stepslider.setAttribute("aria-valuetext", w.stepvalue(shownstep, shownlast));
}
on("rest", valuewords);

massslider.addEventListener("input", function () {
	if (!core.running())
		return;
	pause();
	if (tomass(Math.round(Number(massslider.value) * core.facts.perunit)))
		redisplay();
});
stepslider.addEventListener("input", function () {
	if (!core.running())
		return;
	pause();
	if (tostep(Number(stepslider.value)))
		redisplay();
});

// Keys on a slider stay the slider's; the status line waits for them as for any held key, and
// for a slider dragged until it is let go.
[massslider, stepslider].forEach(function (s) {
	s.addEventListener("pointerdown", function () { grab(s); });
	["pointerup", "pointercancel", "change"].forEach(function (t) {
		s.addEventListener(t, function () { letgo(s); });
	});
});
