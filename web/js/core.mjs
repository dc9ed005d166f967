// core.mjs: the viewer's core as the page sees it: the one file that calls the WebAssembly
// module (web/web.cpp); it hands the rest of the page numbers, and texts only to show.

let m = null; // the module, once it runs
const decoder = new TextDecoder();

// The core's arrow keys, GLUT's codes, by the names of the browser's keys.
export const ARROWS = { ArrowLeft: 100, ArrowUp: 101, ArrowRight: 102, ArrowDown: 103 };

// What the core fixes, read once at start, so that the page repeats none of it: the picture's
// size; the masses the keys reach (perunit: presses of a mass key per solar mass; digits: the
// decimals of such a mass); the start's mass, step and symbol; play's paces in steps per
// second, slow to fast; the desktop program's key help, line by line; the number of stages.
export const facts = {
	width: 0, height: 0,
	massmin: 0, massmax: 0, massstep: 0, perunit: 0, digits: 0,
	first: { mass: 0, step: 0, style: 0 },
	paces: [],
	keyhelp: [],
	nstages: 0,
};

function text(p) {
	let end = p;
	while (m.HEAPU8[end])
		end++;
	return decoder.decode(m.HEAPU8.subarray(p, end));
}

// The desktop's start-up; the page's language and colours follow (state.mjs's "start").
export function start(module) {
	m = module;
	m._vevo_start();
	facts.width = m._vevo_width();
	facts.height = m._vevo_height();
	facts.massmin = m._vevo_massmin();
	facts.massmax = m._vevo_massmax();
	facts.massstep = m._vevo_massstep();
	facts.perunit = Math.round(1 / facts.massstep);
	facts.digits = Math.round(Math.log10(facts.perunit));
	facts.first = { mass: m._vevo_mass(), step: m._vevo_step(), style: m._vevo_style() };
	for (let k = 0; k < m._vevo_npaces(); k++)
		facts.paces.push(m._vevo_pace(k));
	for (let k = 0; k < m._vevo_nkeyhelp(); k++)
		facts.keyhelp.push(text(m._vevo_keyhelp(k)));
	facts.nstages = m._vevo_nstages();
}

export function running() {
	return m !== null;
}

// ---- the state ----

export function mass() { return m._vevo_mass(); }     // solar masses, whole hundredths once settled
export function step() { return m._vevo_step(); }     // as the keys left it
export function shown() { return m._vevo_shown(); }   // the step the frame shows
export function last() { return m._vevo_last(); }     // the settled track's last step
export function style() { return m._vevo_style(); }   // 0 open circle, 1 filled disc
export function settle() { m._vevo_settle(); }        // mass rounded, its track made, no drawing

// Key actions, as the desktop's callbacks take them: 1 when the frame must be drawn again.
export function arrowkey(code) { return m._vevo_arrowkey(code); }
export function stylekey(key) { return m._vevo_stylekey(key.charCodeAt(0)); }

// Both from the next frame.
export function setlang(en) { m._vevo_setlang(en); }
export function setcolors(contrast) { m._vevo_setcolors(contrast ? 1 : 0); }

// ---- the frame ----

export function frame() { m._vevo_frame(); }

// The frame's RGBA pixels in the module's own memory, row 0 at the top: no copy per frame.
export function pixels() {
	return new Uint8ClampedArray(m.HEAPU8.buffer, m._vevo_buffer(), facts.width * facts.height * 4);
}

// ---- the numbers of the settled track, step by step ----

export function age(s) { return m._vevo_age(s); }   // 10^8 years
export function teff(s) { return m._vevo_teff(s); } // kelvin
export function lum(s) { return m._vevo_lum(s); }   // solar units
export function rad(s) { return m._vevo_rad(s); }   // solar units
export function stageof(s) { return m._vevo_stageof(s); }

// The age as the picture's caption prints it: printf's rounding, not toFixed()'s.
export function agetext() { return text(m._vevo_agetext()); }

// The caption of stage number k, in Japanese (en 0) or English (en 1).
export function stagename(k, en) { return text(m._vevo_stagename(k, en)); }

// The runs of steps that show one stage each, in order: [{ first, last }].
export function runs() {
	const r = [];
	for (let k = 0, n = m._vevo_runs(); k < n; k++)
		r.push({ first: m._vevo_runfirst(k), last: m._vevo_runlast(k) });
	return r;
}

// vevo-snap's table, for the download alone: the header and the row of step s, each a line.
export function csvhead() { return text(m._vevo_csvhead()); }
export function csvrow(s) { return text(m._vevo_csvrow(s)); }
