// play.mjs: Play and Pause: the star stepping on by itself at the chosen pace until the end of
// its track (or its age moving on: agepace.mjs), and stopped by anything else that moves it.
import * as core from "./core.mjs";
import { byage, ended, restart, agestart, ageadvance } from "./agepace.mjs";
import { presses, JUMPS } from "./moves.mjs";
import { showbar } from "./playbar.mjs";
import { page, on, setplaying, rest, redisplay } from "./state.mjs";
import { words } from "./words.mjs";

const pace = document.getElementById("pace"); // its options, slow to fast, are the core's paces
const button = document.getElementById("play");
let since = null; // the time of the first animation frame since play began or the pace changed
let done = 0;     // steps pressed since then
// Asked for less motion, the slowest pace; nothing plays by itself either way.
if (matchMedia("(prefers-reduced-motion: reduce)").matches)
	pace.selectedIndex = 0;
// The pace "By age" plays as many years a second as the normal pace plays a life in steps.
const normal = Array.prototype.findIndex.call(pace.options, function (o) { return o.value === "normal"; });

function stepsasecond() {
	return core.facts.paces[pace.value === "age" ? normal : pace.selectedIndex];
}

// Every play button (this one, and those marked data-play: full screen's) says what a press does.
const buttons = [button].concat(Array.prototype.slice.call(document.querySelectorAll("button[data-play]")));
function showplay() {
	const w = words();
	buttons.forEach(function (b) {
		b.setAttribute("aria-pressed", String(page.playing));
		b.querySelector(".word").textContent = page.playing ? w.pause : w.play;
		b.querySelector(".sym").textContent = page.playing ? "⏸" : "▶";
	});
	document.body.dataset.playing = page.playing ? "1" : "0";
	showbar(page.playing);
}

// The steps due since play began are pressed once per animation frame, and one frame drawn:
// the pace holds whatever the display's rate, and a slow frame is caught up, not queued.
// It stops in the frame after the last step's: that frame is drawn first, so the button says
// "Play" again only once the last step shows.
function tick(t) {
	if (!page.playing)
		return;
	if (ended()) {
		pause();
		return;
	}
	if (since === null) {
		since = t;
		done = 0;
		if (byage(pace.value))
			agestart(stepsasecond());
	}
	if (byage(pace.value)) {
		if (ageadvance(t - since))
			redisplay();
		requestAnimationFrame(tick);
		return;
	}
	const due = Math.floor((t - since) * stepsasecond() / 1000) - done;
	if (due > 0) {
		done += due;
		if (presses(core.ARROWS.ArrowRight, due))
			redisplay();
	}
	requestAnimationFrame(tick);
}

export function toggleplay() {
	if (!core.running())
		return;
	if (page.playing) {
		pause();
		return;
	}
	core.settle();
	// At the end of the track, play starts the life again; at the oldest age, the cluster's
	// youngest.
	if (ended() && (restart() || JUMPS.Home()))
		redisplay();
	setplaying(true);
	since = null;
	showplay();
	requestAnimationFrame(tick);
}

// Whoever takes over is never chased by the motion: every other key, button or slider pauses
// (through state.mjs's pause()). A button marked data-play, full screen's, plays and pauses as
// this one does.
function pause() {
	if (!page.playing)
		return;
	setplaying(false);
	showplay();
	rest();
}
on("pause", pause);

// The control that chooses the pace, the one thing that may change while it plays.
export function pacing(e) {
	return e === pace;
}

button.addEventListener("click", toggleplay);
document.addEventListener("click", function (e) {
	const b = e.target.closest && e.target.closest("button");
	if (b && b !== button && !("play" in b.dataset))
		pause();
}, true);
// A new pace counts from now, so the star neither jumps nor waits.
pace.addEventListener("change", function () {
	since = null;
});
on("lang", showplay);
