// linkread.mjs: reading a link: the address's #name=value parts, each by its first value (a part
// given twice is noted), numbers as people write them, and the note of a value replaced by the
// nearest that the page can show. link.mjs reads the star's parts with it, clusterlink.mjs the
// cluster's.
import { note } from "./status.mjs";
import { words, LANGS } from "./words.mjs";

// The address's state, its language apart: null where it names none, badlang where it names one
// the page does not have. A part given twice counts by its first value, as every part does.
function readlink() {
	const q = new URLSearchParams(location.hash.replace(/^#/, "")), l = q.getAll("lang")[0] || null;
	const known = LANGS.indexOf(l) >= 0;
	return { q: q, lang: known ? l : null, badlang: l !== null && !known ? l : null };
}
let link = readlink();
let noted = []; // the parts given twice that a note has named since the address was read

// The address again, after it changed.
export function rereadlink() {
	link = readlink();
	noted = [];
}

// The language the address names (null: none or one the page lacks), and one it lacks.
export function linklang() {
	return link.lang;
}
export function linkbadlang() {
	return link.badlang;
}

// A value as the note quotes it: a long one cut short.
function quoted(value) {
	return value.length > 20 ? value.slice(0, 20) + "…" : value;
}

// The note of a part's value replaced by what the page shows now.
export function badlink(part, value, now) {
	const w = words();
	note(w.linkbad.replace("%p", w.part(part)).replace("%v", quoted(value)).replace("%n", now));
}

// A part of the address by its name: its first value, or null where the address has none. A
// part given more than once is a slip of whoever wrote the link; the first counts, and the note
// says so, once however often the part is read. Every part the page reads goes through here (the
// cluster's too, clusterlink.mjs).
export function linkpart(name) {
	const all = link.q.getAll(name), w = words();
	if (all.length > 1 && noted.indexOf(name) < 0) {
		noted.push(name);
		note(w.twice(w.part(name), quoted(all[0])));
	}
	return all.length ? all[0] : null;
}

// A number as a person may write it in a link, or NaN where it is none: a plain decimal with a
// sign and an exponent if any ("2.1", "-3", "1e309"), Infinity with its sign, full-width digits and
// signs as their plain forms (NFKC: "２．５" is 2.5, as a Japanese keyboard may type it), the
// minus sign as a hyphen, and one comma as a decimal point where there is no point ("2,5", as
// much of Europe writes it; a list of values is split before it comes here). Number() alone would
// read "" and " " as 0 and "0x10" as 16. An infinity or a huge number is still a number, whose
// nearest valid value the caller takes.
export function readnumber(s) {
	let t = s.normalize("NFKC").trim().replace(/\u2212/g, "-");
	if (/^[-+]?infinity$/i.test(t))
		return t[0] === "-" ? -Infinity : Infinity;
	if (t.indexOf(".") < 0 && /^[^,]*,[^,]*$/.test(t))
		t = t.replace(",", ".");
	return /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(t) ? Number(t) : NaN;
}

