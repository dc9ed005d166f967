// clusterlink.mjs: the cluster's parts of a link, #...&cluster=1&age=3.5e9&keep=1.0,5.0: read
// after the star's parts (link.mjs), written after them, replaced values noted as theirs are.
import * as core from "./core.mjs";
import { note } from "./status.mjs";
import { words } from "./words.mjs";

function bad(part, value, now) {
	const w = words();
	note(w.linkbad.replace("%p", w.clusterpart(part)).replace("%v", value.length > 20 ? value.slice(0, 20) + "…" : value).replace("%n", now));
}

// An age in years as the address writes it: the shortest digits that read back to the very same
// number, with a power of ten ("3.5e9", "3.47e9", "1e6"), without the "+" that an address
// would read as a space.
export function linkyears(y) {
	return y.toExponential().replace("+", "");
}

// The kept tracks, the cluster and the age, from the link's parts q (URLSearchParams) and num,
// link.mjs's reader of a number: each part absent is off, none or the star's own age, so that a
// link changed by hand shows exactly what it names. The age comes last: it moves the star.
export function applyclusterlink(q, num) {
	const w = words(), f = core.facts, lo = Math.round(f.massmin * f.perunit), hi = Math.round(f.massmax * f.perunit);
	const tenths = function (n) { return (n / f.perunit).toFixed(f.digits); };
	let s;
	// Only the tracks the link names stay kept.
	for (let k = core.kept().length - 1; k >= 0; k--)
		core.unkeep(k);
	if ((s = q.get("keep")) !== null) {
		// Each mass as the mass part reads it: the nearest the keys reach; what cannot be
		// read, a mass named twice and any beyond the tracks the picture keeps are dropped.
		const want = [];
		let replaced = false;
		s.split(",").forEach(function (part) {
			const v = num(part), n = Math.min(hi, Math.max(lo, Math.round(v * f.perunit)));
			if (!isFinite(v) || want.indexOf(n) >= 0 || want.length >= f.maxkept) {
				replaced = true;
				return;
			}
			if (Math.abs(n / f.perunit - v) >= 1e-9)
				replaced = true;
			want.push(n);
		});
		want.forEach(function (n) { core.keep(n / f.perunit); });
		if (replaced)
			bad("keep", s, want.length ? want.map(tenths).join(",") : w.none);
	}
	s = q.get("cluster");
	if (s !== null && s !== "0" && s !== "1")
		bad("cluster", s, w.linkdefault + " (0)");
	core.setcluster(s === "1");
	if ((s = q.get("age")) === null) {
		core.setyears(-1);
		return;
	}
	// The nearest age of the age control's range; what cannot be read leaves the star's own.
	const v = num(s), y = isFinite(v) ? Math.min(f.agemax, Math.max(f.agemin, v)) : -1;
	if (y !== v)
		bad("age", s, y >= 0 ? linkyears(y) : w.linkownage);
	const before = core.shown();
	core.setyears(y);
	core.settle();
	// A link that names a step and an age shows the star at its step for the age.
	const step = q.get("step");
	if (y >= 0 && step !== null && core.shown() !== before)
		bad("step", step, String(core.shown()));
}

// The parts that differ from a star alone: the cluster, an age set that still holds (else the
// step says the age), the kept tracks.
export function clusterhash() {
	const k = core.kept();
	let h = "";
	if (core.cluster())
		h += "&cluster=1";
	if (core.ageset())
		h += "&age=" + linkyears(core.years());
	if (k.length)
		h += "&keep=" + k.map(function (t) { return t.mass.toFixed(core.facts.digits); }).join(",");
	return h;
}
