// clusterlink.mjs: the cluster's parts of a link, #...&cluster=1&age=3.5e9&keep=1.0,5.0: read
// after the star's parts (link.mjs), written after them, replaced values noted as theirs are.
import * as core from "./core.mjs";
import { linkpart, readnumber, badlink } from "./linkread.mjs";
import { applyreallink, realhash } from "./real.mjs";
import { words } from "./words.mjs";

// An age in years as the address writes it: the shortest digits that read back to the very same
// number, with a power of ten ("3.5e9", "3.47e9", "1e6"), without the "+" that an address
// would read as a space.
export function linkyears(y) {
	return y.toExponential().replace("+", "");
}

// The kept tracks, the cluster and the age, from the link's parts, each read as the star's are
// (linkread.mjs: the first of a part given twice, numbers as people write them, infinities and
// huge numbers to the nearest end of the range): each part absent is off, none or the star's own
// age, so that a link changed by hand shows exactly what it names. The age comes last: it moves
// the star.
export function applyclusterlink() {
	const w = words(), f = core.facts, lo = Math.round(f.massmin * f.perunit), hi = Math.round(f.massmax * f.perunit);
	const tenths = function (n) { return (n / f.perunit).toFixed(f.digits); };
	let s;
	// Only the tracks the link names stay kept.
	for (let k = core.kept().length - 1; k >= 0; k--)
		core.unkeep(k);
	if ((s = linkpart("keep")) !== null) {
		// Each mass as the mass part reads it: the nearest the keys reach; what cannot be
		// read, a mass named twice and any beyond the tracks the picture keeps are dropped. The
		// list is split at its commas, full-width ones too, so that no comma here is a decimal one.
		const want = [];
		let replaced = false;
		s.normalize("NFKC").split(",").forEach(function (part) {
			const v = readnumber(part), n = Math.min(hi, Math.max(lo, Math.round(v * f.perunit)));
			if (isNaN(v) || want.indexOf(n) >= 0 || want.length >= f.maxkept) {
				replaced = true;
				return;
			}
			if (Math.abs(n / f.perunit - v) >= 1e-9)
				replaced = true;
			want.push(n);
		});
		want.forEach(function (n) { core.keep(n / f.perunit); });
		if (replaced)
			badlink("keep", s, want.length ? want.map(tenths).join(",") : w.none);
	}
	s = linkpart("cluster");
	if (s !== null && s !== "0" && s !== "1")
		badlink("cluster", s, w.default("0"));
	core.setcluster(s === "1");
	// A real cluster turns the cluster on once its members are in.
	applyreallink(linkpart("real"));
	if ((s = linkpart("age")) === null) {
		core.setyears(-1);
		return;
	}
	// The nearest age of the age control's range; what cannot be read leaves the star's own.
	const v = readnumber(s), y = isNaN(v) ? -1 : Math.min(f.agemax, Math.max(f.agemin, v));
	if (y !== v)
		badlink("age", s, y >= 0 ? linkyears(y) : w.linkownage);
	const before = core.shown();
	core.setyears(y);
	core.settle();
	// A link that names a step and an age shows the star at its step for the age.
	const step = linkpart("step");
	if (y >= 0 && step !== null && core.shown() !== before)
		badlink("step", step, String(core.shown()));
}

// The parts that differ from a star alone: the cluster, an age set that still holds (else the
// step says the age), the kept tracks.
export function clusterhash() {
	const k = core.kept();
	let h = "";
	if (core.cluster())
		h += "&cluster=1";
	h += realhash();
	if (core.ageset())
		h += "&age=" + linkyears(core.years());
	if (k.length)
		h += "&keep=" + k.map(function (t) { return t.mass.toFixed(core.facts.digits); }).join(",");
	return h;
}
