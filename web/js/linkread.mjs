// linkread.mjs: the reading of a link's values, apart from any page: numbers as people write
// them, masses to the nearest the page shows, ages as the address writes them, and the address's
// parts by name. link.mjs applies them; nothing here touches the page or the module.
import { LANGS } from "./words.mjs";

// A number as a person may write it in a link, or NaN where it is none: a plain decimal with a
// sign and an exponent if any ("2.1", "-3", "1e309"), Infinity with its sign, full-width digits and
// signs as their plain forms (NFKC: "２．５" is 2.5, as a Japanese keyboard may type it), the
// minus sign as a hyphen, and one comma as a decimal point where there is no point ("2,5", as
// much of Europe writes it; a list of values is split before it comes here). Number() alone would
// read "" and " " as 0 and "0x10" as 16. An infinity or a huge number is still a number, whose
// nearest valid value the caller takes.
// Each pattern reads a digit run one way only (the fraction's digits come after its point), so a
// long run is read in one pass: "\d+\.?\d*" could split a run of n digits n ways, each tried.
export function readnumber(s) {
	let t = s.normalize("NFKC").trim().replace(/\u2212/g, "-");
	if (/^[-+]?infinity$/i.test(t))
		return t[0] === "-" ? -Infinity : Infinity;
	if (t.indexOf(".") < 0 && /^[^,]*,[^,]*$/.test(t))
		t = t.replace(",", ".");
	return /^[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?$/.test(t) ? Number(t) : NaN;
}

// A mass in units of 1/per solar mass (per: 10 for the keys' tenths, 100 for a kept track's
// hundredths), the nearest within lo..hi: { n, exact } (exact: the value is that mass itself), or
// null where the text is no number. An infinity or a huge number goes to its end of the range.
export function readmass(s, per, lo, hi) {
	const v = readnumber(s);
	if (isNaN(v))
		return null;
	const n = Math.min(hi, Math.max(lo, Math.round(v * per)));
	return { n: n, exact: Math.abs(n / per - v) < 1e-9 };
}

// An age in years as the address writes it: the shortest digits that read back to the very same
// number, with a power of ten ("3.5e9", "3.47e9", "1e6"), without the "+" that an address
// would read as a space.
export function linkyears(y) {
	return y.toExponential().replace("+", "");
}

// A value as a note quotes it: a long one cut short.
export function quoted(value) {
	return value.length > 20 ? value.slice(0, 20) + "…" : value;
}

// The parts of an address's hash ("#mass=2.1&lang=en"), each by its name: all its values, in order.
// The language is the page's where it names one the page has (lang), else null; one it lacks is
// badlang.
export function linkparts(hash) {
	const q = new URLSearchParams(hash.replace(/^#/, "")), l = q.getAll("lang")[0] || null;
	const known = LANGS.indexOf(l) >= 0;
	return { q: q, lang: known ? l : null, badlang: l !== null && !known ? l : null };
}
