// sliders.mjs: the mass and step sliders: the keys' state shown and set. Moving one presses
// the keys that reach its value; every frame sets both from the state.
import * as core from "./core.mjs";
import { tomass, tostep } from "./moves.mjs";
import { on, grab, letgo, pause, redisplay } from "./state.mjs";
import { words } from "./words.mjs";

const massslider = document.getElementById("mass-slider"), massout = document.getElementById("mass-out");
const stepslider = document.getElementById("step-slider"), stepout = document.getElementById("step-out");

// Written only when they change: while playing, only the step does. Their numbers beside them
// are plain text, not a live region (an <output> is one, and spoke at every step); their values
// in words (aria-valuetext) follow every change, which a screen reader reads only on the slider
// it is on.
let shownmass = "", shownlast = -1, shownstep = -1;

on("start", function () {
	const f = core.facts;
	massslider.min = String(f.massmin);
	massslider.max = String(f.massmax);
	massslider.step = String(f.massstep);
});

function valuewords() {
	const w = words();
	massslider.setAttribute("aria-valuetext", w.massvalue(shownmass));
	stepslider.setAttribute("aria-valuetext", w.stepvalue(shownstep, shownlast));
}

on("frame", function () {
	const mass = core.mass().toFixed(core.facts.digits), last = core.last(), step = core.shown();
	if (mass === shownmass && last === shownlast && step === shownstep)
		return;
	if (mass !== shownmass) {
		shownmass = mass;
		massslider.value = massout.textContent = mass;
	}
	if (last !== shownlast) {
		shownlast = last;
		stepslider.max = String(last);
	}
	if (step !== shownstep) {
		shownstep = step;
		stepslider.value = stepout.textContent = String(step);
	}
	valuewords();
});
on("lang", function () {
	if (shownlast >= 0)
		valuewords();
});

massslider.addEventListener("input", function () {
	if (!core.running())
		return;
	pause();
	// Its words at once, as the browser says the new value now, not at the next frame.
	massslider.setAttribute("aria-valuetext", words().massvalue(Number(massslider.value).toFixed(core.facts.digits)));
	if (tomass(Math.round(Number(massslider.value) * core.facts.perunit)))
		redisplay();
});
stepslider.addEventListener("input", function () {
	if (!core.running())
		return;
	pause();
	stepslider.setAttribute("aria-valuetext", words().stepvalue(Number(stepslider.value), shownlast));
	if (tostep(Number(stepslider.value)))
		redisplay();
});

// Keys on a slider reached with Tab stay the slider's (keys.mjs); the status line waits for them
// as for any held key, and for a slider dragged until it is let go.
[massslider, stepslider].forEach(function (s) {
	s.addEventListener("pointerdown", function () { grab(s); });
	["pointerup", "pointercancel", "change"].forEach(function (t) {
		s.addEventListener(t, function () { letgo(s); });
	});
});
