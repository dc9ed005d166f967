// core.mjs: the viewer's core as the page sees it: the one file that calls the WebAssembly
// module (web/web.cpp); it hands the rest of the page numbers, and texts only to show.

let m = null; // the module, once it runs
const decoder = new TextDecoder();
// The module counts ages in 10^8 years, the page in years: every age crosses here, and only here.
const YEARS = 1e8;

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
	// The cluster and the kept tracks: the age control's range in years, at most so many tracks
	// kept, the cluster's stars (the masses the keys reach, lightest first).
	agemin: 0, agemax: 0, maxkept: 0, nmasses: 0,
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
	facts.agemin = m._vevo_agemin() * YEARS;
	facts.agemax = m._vevo_agemax() * YEARS;
	facts.maxkept = m._vevo_maxkept();
	facts.nmasses = m._vevo_nmasses();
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
// In the cluster a mass key chooses another of its stars at the same age: the age is set again
// after the mass moved, and the new star stands at its step for it. Here, below every move that
// presses a mass key (the keys, the buttons, the slider, the jumps, a link), so that none of them
// can forget it.
export function arrowkey(code) {
	if (!m._vevo_cluster() || (code !== ARROWS.ArrowUp && code !== ARROWS.ArrowDown))
		return m._vevo_arrowkey(code);
	const a = m._vevo_age0(), changed = m._vevo_arrowkey(code);
	if (changed)
		m._vevo_setage(a);
	return changed;
}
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

// ---- the numbers of any star ----

// The numbers of any mass at step s of its track (the mass rounded as the viewer rounds it, the
// step kept within 0..last), as vevo-snap's table has them before rounding: the age in years,
// and as the table writes it (10^8 years, four decimals, printf's digits: no age has a tie
// there); the surface temperature in kelvin; luminosity and radius in solar units; the stage
// number. The current star is star(mass(), s).
export function star(mass, s) {
	const a = m._vevo_mage(mass, s);
	return { years: a * YEARS, table: a.toFixed(4), teff: m._vevo_mteff(mass, s), lum: m._vevo_mlum(mass, s),
		rad: m._vevo_mrad(mass, s), stage: m._vevo_mstage(mass, s) };
}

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

// ---- the cluster, the picture's age and the kept tracks ----

export function setcluster(on) { m._vevo_setcluster(on ? 1 : 0); }
export function cluster() { return m._vevo_cluster() === 1; }

// The picture's age: set in years (the star goes to its step at that age; a negative age sets
// none), read in years; atage(y): the picture stands at the age y set, as the module reads y.
export function setage(y) { m._vevo_setage(y >= 0 ? y / YEARS : -1); }
export function agenow() { return m._vevo_age0() * YEARS; }
export function atage(y) { return m._vevo_age0() === y / YEARS; }

// Kept tracks, in the order kept: keep gives 1, or 0 when all are taken or the mass is kept
// already; each track's mass and its colour as the frame draws it now (0xRRGGBB).
export function keep(mass) { return m._vevo_keep(mass); }
export function unkeep(k) { return m._vevo_unkeep(k); }
export function nkept() { return m._vevo_nkept(); }
export function keptmass(k) { return m._vevo_kept(k); }
export function keptcolour(k) { return m._vevo_keptcolour(k); }
export function kept() {
	const r = [];
	for (let k = 0, n = nkept(); k < n; k++)
		r.push({ mass: keptmass(k), colour: keptcolour(k) });
	return r;
}

// The cluster at the picture's age: its k-th star's mass; the step of a mass (-1: gone in its
// supernova); the turn-off mass (-1: above the masses shown; 0: none on the main sequence); how
// many stars are in stage k (k = nstages: gone). The module's own age, never one converted to
// years and back, so that the page's numbers are those of the picture.
export function clustermass(k) { return m._vevo_clustermass(k); }
export function clusterstep(mass) { return m._vevo_clusterstep(mass, m._vevo_age0()); }
export function turnoff() { return m._vevo_turnoff(m._vevo_age0()); }
export function clustercount(k) { return m._vevo_clustercount(m._vevo_age0(), k); }

// vevo-snap's cluster table at the picture's age, for the download alone.
export function clusterhead() { return text(m._vevo_clusterhead()); }
export function clusterrow(k) { return text(m._vevo_clusterrow(k, m._vevo_age0())); }

// ---- a real cluster's observed members ----

// Drawn by the core in the frame (memberhot: a hot star, dteff its Teff's uncertainty in K).
export const MEMBERHOT = 1;
export function clearmembers() { m._vevo_clearmembers(); }
export function addmember(teff, lum, dteff, flags) { return m._vevo_addmember(teff, lum, dteff, flags); }
export function nmembers() { return m._vevo_nmembers(); }
export function membersout() { return m._vevo_membersout(); }
// The misfit at position k of the age control (the core's positions), and that position's age
// in years.
export function nagepos() { return m._vevo_nagepos(); }
export function ageposyears(k) { return m._vevo_agepos(k) * YEARS; }
export function misfitat(k, complete) { return m._vevo_misfit(m._vevo_agepos(k), complete ? 1 : 0); }
