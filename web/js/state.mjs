// state.mjs: the page state (the language, play, what is held down, the frames drawn) and the
// hooks by which each subsystem follows it without knowing the others.
//
// The star itself (mass, step, symbol) is the core's and is read from core.mjs: a copy here
// could only fall behind it. Everything else that more than one subsystem reads is in `page`,
// which the others read and change through the functions below.
//
// Hooks, each a list of functions run in the order they were added (a module's after those of
// every module it imports, as modules run in that order):
//   "start"  the module runs: the core's facts (core.mjs) can be read, no frame is drawn yet
//   "frame"  after a frame: the picture shows the core's state
//   "rest"   the state rests: a frame (or a note) came since the last rest, nothing is held
//            down, nothing plays, no frame is due; the moment for words a screen reader reads
//            and for the address, once per resting state and not at every step
//   "lang"   the language changed (pagewords.mjs has put the page's own words in it by then)
//   "pause"  play is to stop (pause()): whatever moves the star itself stops play first
//   "redraw" a frame is asked for (redisplay()): frame.mjs draws it at the next animation frame
// The last two let a module stop play or ask for a frame without importing play.mjs or frame.mjs,
// so that each module stands above only what it reads.

export const page = {
	lang: "en",     // the page's language, a key of words.mjs's tables
	playing: false, // play steps the star on by itself
	frames: 0,      // frames drawn since the page opened
	pending: false, // a frame is asked for; key actions until then go into it
	holder: null,   // the button or slider held down, if any
	// The age set (the age control, a link, play by age), in years; -1 for none. It holds while
	// the star stands at its step for it (moves.mjs): the address then writes this very number,
	// whatever a division by 10^8 and back would round.
	age: -1,
};

let behind = false;    // something came that the resting state has not yet shown
const keys = new Set(); // the keys held down, by code

let notes = [];        // sentences said before the state once it rests (status.mjs)

const hooks = { start: [], frame: [], rest: [], lang: [], pause: [], redraw: [] };

export function on(name, fn) {
	hooks[name].push(fn);
}

function run(name) {
	hooks[name].forEach(function (fn) { fn(); });
}

// The state comes to rest when nothing moves it any longer: then the "rest" hook, once.
export function rest() {
	if (page.frames === 0 || !behind)
		return;
	if (page.playing || page.holder !== null || keys.size > 0 || page.pending)
		return;
	behind = false;
	run("rest");
}

// Something new to say once the state rests (a note on the status line), even without a frame.
export function news() {
	behind = true;
	rest();
}

// A sentence said with the next resting state (a link's replaced value, Copy link), and the
// sentences that came since they were last taken.
export function note(t) {
	notes.push(t);
}
export function takenotes() {
	const t = notes;
	notes = [];
	return t;
}

export function pause() {
	run("pause");
}
export function redisplay() {
	run("redraw");
}

export function started() {
	run("start");
}

export function drawn() {
	page.pending = false;
	page.frames++;
	run("frame");
	news();
}

export function asked() {
	page.pending = true;
}

export function setlang(lang) {
	page.lang = lang;
	run("lang");
}

// Play's own rest comes from play.mjs, after its button says so.
export function setplaying(on) {
	page.playing = on;
}

// Keys are held from keydown to keyup; a window that loses the focus never hears the keyup, so
// losing it lets them all go.
export function keydown(code) {
	keys.add(code);
}
export function keyup(code) {
	keys.delete(code);
	rest();
}
export function keysup() {
	keys.clear();
	rest();
}

// One button or slider is held at a time: pressing another takes over, and only the one held
// lets go.
export function grab(what) {
	page.holder = what;
}
export function letgo(what) {
	if (page.holder === what)
		page.holder = null;
	rest();
}
