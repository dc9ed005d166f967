// numbers.mjs: the star at a step of the settled track, its numbers written as vevo-snap's
// table writes them (printf's %.4f, %.0f and %.6g), for the status line and the data panel.
import * as core from "./core.mjs";

// toFixed() and toPrecision() round an exact tie up where printf rounds it to even; no number of
// any state the keys reach falls on such a tie, so the two agree at every step of every mass.

// %.6g: six significant digits, no trailing zeros.
function g6(v) {
	return String(Number(v.toPrecision(6)));
}

// The step s as the table's columns: step, age (10^8 years), Teff (K), L and R (solar), and
// the stage's number and caption (en: 0 Japanese, 1 English); years, the age as a number.
export function star(s, en) {
	const stage = core.stageof(s), age = core.age(s);
	return {
		step: s,
		years: age * 1e8,
		age: age.toFixed(4),
		teff: core.teff(s).toFixed(0),
		lum: g6(core.lum(s)),
		rad: g6(core.rad(s)),
		stage: stage,
		name: core.stagename(stage, en),
	};
}

// The same columns for any mass at its step s (the cluster's table).
export function mstar(mass, s, en) {
	const stage = core.mstage(mass, s), age = core.mage(mass, s);
	return {
		step: s,
		years: age * 1e8,
		age: age.toFixed(4),
		teff: core.mteff(mass, s).toFixed(0),
		lum: g6(core.mlum(mass, s)),
		rad: g6(core.mrad(mass, s)),
		stage: stage,
		name: core.stagename(stage, en),
	};
}
