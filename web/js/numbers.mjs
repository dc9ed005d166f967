// numbers.mjs: a star at a step, its numbers written as vevo-snap's table writes them (printf's
// %.4f, %.0f and %.6g): the temperature, age and stage that the status line, the data panel and
// the cluster's table show (which give luminosity and radius to three figures, words.mjs).
import * as core from "./core.mjs";

// toFixed() and toPrecision() round an exact tie up where printf rounds it to even; no number of
// any state the keys reach falls on such a tie, so the two agree at every step of every mass.

// %.6g: six significant digits, no trailing zeros.
function g6(v) {
	return String(Number(v.toPrecision(6)));
}

// Any mass at its step s as the table's columns: step, age (10^8 years), Teff (K), L and R
// (solar), and the stage's number and caption (en: 0 Japanese, 1 English); years, luminosity and
// radius also as numbers (years, lumv, radv).
export function mstar(mass, s, en) {
	const v = core.star(mass, s);
	return {
		step: s,
		years: v.years,
		age: v.table,
		teff: v.teff.toFixed(0),
		lum: g6(v.lum),
		rad: g6(v.rad),
		lumv: v.lum,
		radv: v.rad,
		stage: v.stage,
		name: core.stagename(v.stage, en),
	};
}

// The current star at step s of its settled track.
export function star(s, en) {
	return mstar(core.mass(), s, en);
}
