// moves.mjs: every move of the star: one key press, the moves larger than one (jumps, sliders,
// links, play) as the desktop's key presses they stand for, the age set, and the stage runs that
// the stage jumps go by.
//
// Each move is pressed at once and drawn as one frame, so that it reaches exactly the state
// (and the frame) those presses reach. A press at a bound changes nothing, as the desktop's
// does; the step's bound is the settled track's, as after a frame.
import * as core from "./core.mjs";
import { page, redisplay } from "./state.mjs";

const A = core.ARROWS;

// ---- the age ----

// Sets the age in years (the star goes to its step at that age); a negative age sets none.
export function toage(y) {
	page.age = y >= 0 ? y : -1;
	core.setage(page.age);
}
// The age set still holds: the star stands at its step for it (a step key moves it off).
export function ageset() {
	return page.age >= 0 && core.atage(page.age);
}
// The picture's age in years: the age set while it holds, else the age of the step shown.
export function years() {
	return ageset() ? page.age : core.agenow();
}

// One press of the arrow key with this code; 1 when it changed the state. In the cluster a mass
// key chooses another of its stars at the same age (core.mjs keeps the module's); the page's age
// set becomes that age, so that the address names it and reads back to the very same number.
export function arrow(code) {
	if (!core.cluster() || (code !== A.ArrowUp && code !== A.ArrowDown))
		return core.arrowkey(code);
	const y = years(), changed = core.arrowkey(code);
	if (changed)
		toage(y);
	return changed;
}

// n presses of the key with this code; 1 when any changed the state.
export function presses(code, n) {
	let changed = 0;
	for (let i = 0; i < n; i++) {
		if (!arrow(code))
			break;
		changed = 1;
	}
	return changed;
}

// d presses of the key more (d > 0) or of the key less (d < 0).
function move(d, more, less) {
	return presses(d > 0 ? more : less, Math.abs(d));
}

// Presses toward a mass of n mass steps (n / perunit solar masses); toward step s of the
// settled track.
export function tomass(n) {
	return move(n - Math.round(core.mass() * core.facts.perunit), A.ArrowUp, A.ArrowDown);
}
export function tostep(s) {
	core.settle();
	return move(s - core.step(), A.ArrowRight, A.ArrowLeft);
}

// The stage runs of the settled track, [{ first, last, stage }], kept until the mass changes.
let runs = null, runsmass = -1;
export function stages() {
	core.settle();
	if (runs && runsmass === core.mass())
		return runs;
	runsmass = core.mass();
	runs = core.runs().map(function (r) {
		return { first: r.first, last: r.last, stage: core.star(core.mass(), r.first).stage };
	});
	return runs;
}

// The run that holds the step the frame shows.
function runof(r, step) {
	let k = 0;
	while (k + 1 < r.length && r[k + 1].first <= step)
		k++;
	return k;
}

// The jumps, by the names of their keys (data-jump of their buttons).
export const JUMPS = {
	Home: function () { return presses(A.ArrowLeft, core.step()); },
	End: function () { core.settle(); return presses(A.ArrowRight, core.last() - core.step()); },
	PageUp: function () { return presses(A.ArrowUp, core.facts.perunit); },
	PageDown: function () { return presses(A.ArrowDown, core.facts.perunit); },
	// The first step of the next stage; nothing in the last one.
	n: function () {
		const r = stages(), step = core.step(), k = runof(r, core.shown());
		return k + 1 < r.length ? presses(A.ArrowRight, r[k + 1].first - step) : 0;
	},
	// The first step of the stage before; in the first stage its first step.
	p: function () {
		const r = stages(), step = core.step(), k = runof(r, core.shown());
		return presses(A.ArrowLeft, step - (k > 0 ? r[k - 1].first : 0));
	},
};

export function jump(k) {
	if (core.running() && JUMPS[k]())
		redisplay();
}

// One key action, as the desktop's callbacks take it: the state changes at once and a frame
// follows when the core says the picture changed.
export function act(key) {
	if (!core.running())
		return;
	const changed = key in A ? arrow(A[key]) : core.stylekey(key);
	if (changed)
		redisplay();
}
