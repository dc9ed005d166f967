// realdata.mjs: a real cluster's members: their file loaded (clusters/NAME.js), checked whole against the index, and read.
//
// Nothing here touches the picture: a file that is missing, cut short or damaged is refused as a
// whole, so that the page never draws part of a cluster as if it were all of it.

// The members files' checksum, FNV-1a of 32 bits over the text's UTF-16 code units, as 8 hex
// digits; the build (realsite.mjs) writes it into the index. Not SHA-256 through crypto.subtle: a
// classroom server on plain http is no secure context, and there crypto.subtle is missing. 32
// bits find a truncated or damaged file; nobody forges these.
export function checksum(text) {
	let h = 0x811c9dc5;
	for (let i = 0; i < text.length; i++) {
		h ^= text.charCodeAt(i);
		h = Math.imul(h, 0x01000193) >>> 0;
	}
	return ("0000000" + h.toString(16)).slice(-8);
}

const COLS = ["source_id", "gaia_release", "g_mag", "bp_rp", "teff", "lum", "dteff", "flags"];
const NUMBER = /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/;

// The members of index entry e from the text of its file: [{ source, release, g, bprp, teff, lum,
// dteff, flags }], the numbers' texts kept as the file has them for the table and the CSV, and
// teff, lum and dteff also as numbers for the core (a white dwarf has none). null when the
// text is not the whole file the index names: another length or checksum, another header,
// another count of rows, or a row that is not a member's.
export function readmembers(text, e) {
	if (typeof text !== "string" || text.length !== e.length || checksum(text) !== e.sum)
		return null;
	const lines = text.split("\n");
	if (lines.pop() !== "" || lines[0] !== COLS.join(",") || lines.length - 1 !== e.members)
		return null;
	const out = [];
	for (let k = 1; k < lines.length; k++) {
		const f = lines[k].split(",");
		if (f.length !== COLS.length)
			return null;
		const r = { source: f[0], release: f[1], g: f[2], bprp: f[3], teff: f[4], lum: f[5], dteff: f[6], flags: f[7] };
		r.wd = r.flags === "wd";
		r.hot = r.flags === "hot";
		if (!r.wd) {
			if (!NUMBER.test(r.teff) || !NUMBER.test(r.lum) || (r.dteff !== "" && !NUMBER.test(r.dteff)))
				return null;
			r.t = Number(r.teff);
			r.l = Number(r.lum);
			r.dt = r.dteff === "" ? 0 : Number(r.dteff);
		}
		out.push(r);
	}
	return out;
}

// The members of index entry e, loaded once: a promise of readmembers()'s list, rejected with
// "missing" (no such file: not in the site, or offline before it was ever fetched) or "damaged"
// (a file that is not the whole one). Its file is a script that calls vevomembers(name, text),
// since a page from file:// may load a script but not fetch() a file; a truncated script is a
// syntax error and never calls it.
const texts = {}, loaded = {};
export function loadmembers(e) {
	if (loaded[e.name])
		return loaded[e.name];
	window.vevomembers = function (name, text) { texts[name] = text; };
	const p = new Promise(function (resolve, reject) {
		const s = document.createElement("script");
		s.src = "clusters/" + e.name + ".js";
		s.onload = function () {
			s.remove();
			const m = readmembers(texts[e.name], e);
			delete texts[e.name];
			if (m)
				resolve(m);
			else
				reject("damaged");
		};
		s.onerror = function () {
			s.remove();
			reject("missing");
		};
		document.head.appendChild(s);
	});
	loaded[e.name] = p;
	// A failed load is tried again at the next choice: the network may be back.
	p.catch(function () { delete loaded[e.name]; });
	return p;
}
