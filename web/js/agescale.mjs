// agescale.mjs: the age control's positions: a logarithmic scale of 50 positions a decade from the
// youngest age to the oldest (lo and hi, years), apart from any page so that it can be tried alone.
//
// A step of 4.7 %, finer than a key step of the lightest stars' ages yet few enough to reach every
// position with the arrow keys. Each position but the last is a round age of three significant
// digits, which the address then writes plainly ("3.47e9"); the last is the oldest age itself.
const PERDECADE = 50;

// The last position: the first at or past the oldest age (a hair's tolerance, so that a range of
// whole decades ends on its own position rather than one past it).
export function npositions(lo, hi) {
	return Math.ceil(PERDECADE * Math.log10(hi / lo) - 1e-9);
}

// The position nearest an age, within the scale: an age below the youngest at the first, above the
// oldest at the last.
export function position(y, lo, hi) {
	const k = Math.round(PERDECADE * Math.log10(y / lo));
	return Math.min(npositions(lo, hi), Math.max(0, k));
}

// The age of position k.
export function ageat(k, lo, hi) {
	if (k >= npositions(lo, hi))
		return hi;
	return Number((lo * Math.pow(10, k / PERDECADE)).toPrecision(3));
}
