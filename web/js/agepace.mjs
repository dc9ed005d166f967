// agepace.mjs: play by age: the picture's age moved on with the time, the star standing at its
// step for each age, instead of the star pressed on step by step.
//
// In the cluster play always goes by age, evenly in its logarithm: its stars leave the main
// sequence at every age from a few million years to billions, and each decade deserves its
// share of the time. Outside it the pace "By age" moves the age by the same span of years every
// second, so that each stage takes its share of the star's life: the main sequence most of a Sun's.
import * as core from "./core.mjs";
import { presses, toage, years } from "./moves.mjs";

// Play goes by age in the cluster, whatever the pace, and with the pace "By age".
export function byage(pace) {
	return core.cluster() || pace === "age";
}

// Play has nothing more to show: the oldest age in the cluster, the track's end outside it.
export function ended() {
	return core.cluster() ? years() >= core.facts.agemax : core.step() >= core.last();
}

// Where play starts again once it has ended: the youngest age of the cluster; outside it the
// first step, which the step paces' restart gives.
export function restart() {
	if (!core.cluster())
		return 0;
	toage(core.facts.agemin);
	return 1;
}

let from = 0;  // the age play counts from, years
let rate = 0;  // in the cluster: natural logarithm of the age per ms; else years per ms
let life = 0;  // outside the cluster: the age of the track's last step, years

// Counting starts from the picture's age now (at play's start and at a change of pace). A pace
// of so many steps a second plays the whole range of ages in the time it plays the star's whole
// track: the cluster's range in about 10 s at the normal pace, a life in as long by age.
export function agestart(stepsasecond) {
	const f = core.facts, ms = core.last() / stepsasecond * 1000;
	from = years();
	if (core.cluster()) {
		// A star at its first steps may be younger than the range, and a logarithm cannot
		// grow from an age of 0.
		from = Math.max(f.agemin, from);
		rate = Math.log(f.agemax / f.agemin) / ms;
	} else {
		life = core.star(core.mass(), core.last()).years;
		rate = life / ms;
	}
}

// The age ms after counting started; 1 when the picture changed. At the end of the range it
// stops exactly there: the oldest age itself, or the track's last step with its own age.
export function ageadvance(ms) {
	if (core.cluster()) {
		const y = Math.min(core.facts.agemax, from * Math.exp(rate * ms));
		if (y === years())
			return 0;
		toage(y);
		return 1;
	}
	const y = from + rate * ms;
	if (y >= life) {
		toage(-1);
		return presses(core.ARROWS.ArrowRight, core.last() - core.step());
	}
	if (y === years())
		return 0;
	toage(y);
	return 1;
}
