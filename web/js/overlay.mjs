// overlay.mjs: full screen's own controls in a band below the picture (Play/Pause, back, on, a
// way out) for a tablet or a whiteboard without keys, fading while nobody uses them; a tap on
// the picture plays or pauses.
//
// The buttons are the page's: back and on are keys.mjs's key buttons (data-key), play is
// play.mjs's toggle (data-play: play.mjs also keeps its words), so they do exactly what the
// page's own buttons do.
import { toggleplay } from "./play.mjs";

const view = document.getElementById("view");
const overlay = document.getElementById("overlay");
const play = document.getElementById("fs-play");
const IDLE = 3000; // ms without a pointer, a touch or a key before the controls fade
let timer = null;

function fullscreen() {
	return (document.fullscreenElement || document.webkitFullscreenElement) === view;
}

// Shown again on any use, and faded after IDLE ms of none; faded, they take no taps, which
// then go to the picture.
function wake() {
	if (overlay.hidden)
		return;
	overlay.classList.remove("faded");
	clearTimeout(timer);
	timer = setTimeout(function () {
		overlay.classList.add("faded");
	}, IDLE);
}

// The room the controls take in full screen, so that the picture is fitted beside them and
// they never hide its bottom axis: the height of their band along the bottom of the screen, and
// the width and height of their column at the right (.beside); null outside full screen. Faded,
// they keep their room, and the picture keeps its size. layout.mjs chooses the arrangement.
export function overlayroom() {
	if (overlay.hidden)
		return null;
	overlay.classList.add("beside");
	const c = overlay.getBoundingClientRect();
	overlay.classList.remove("beside");
	return { below: overlay.getBoundingClientRect().height, beside: c.width, tall: c.height };
}
export function placeoverlay(beside) {
	overlay.classList.toggle("beside", beside);
}

// Shown on entering full screen before layout.mjs fits the picture: layout.mjs imports this
// module, so this listener is the earlier one, and the band is in place when it measures.
function entered() {
	overlay.hidden = !fullscreen();
	clearTimeout(timer);
	if (!overlay.hidden)
		wake();
	else
		overlay.classList.remove("faded");
}
document.addEventListener("fullscreenchange", entered);
document.addEventListener("webkitfullscreenchange", entered);
["pointerdown", "pointermove", "keydown", "touchstart"].forEach(function (t) {
	document.addEventListener(t, wake, { passive: true, capture: true });
});

// A tap on the picture (anywhere in full screen but the buttons) plays or pauses.
view.addEventListener("click", function (e) {
	if (fullscreen() && !(e.target.closest && e.target.closest("button")))
		toggleplay();
});

play.addEventListener("click", toggleplay);
document.getElementById("fs-exit").addEventListener("click", function () {
	if (document.exitFullscreen)
		document.exitFullscreen().catch(function () {});
	else if (document.webkitExitFullscreen)
		document.webkitExitFullscreen();
});
