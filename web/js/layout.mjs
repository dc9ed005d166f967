// layout.mjs: the picture's size on the screen: Fit, the fixed zooms and full screen, in whole
// device pixels, and the reduced copy below half a device pixel per frame pixel; the captions as
// text above a small picture, and the controls behind "More" where they have no room.
import { showcaption } from "./caption.mjs";
import * as core from "./core.mjs";
import { shrink, setreduced } from "./frame.mjs";
import { roomy } from "./more.mjs";
import { overlayroom, placeoverlay } from "./overlay.mjs";
import { page, on } from "./state.mjs";

const app = document.getElementById("app");
const view = document.getElementById("view");
const canvas = document.getElementById("screen");
const small = document.getElementById("small");
const side = document.getElementById("side");
const more = document.getElementById("more");
let zoom = "fit"; // "fit", 1, 2 or 3
let laidscale = 1;  // device pixels per frame pixel, as last laid out
let laidroom = "";  // the room the picture was last fitted to, as "width height"

// The largest size at which the picture (w x h frame pixels) fits a room of rw x rh CSS pixels.
// Where a whole number of device pixels per frame pixel reaches 90 % of that, it is used, so
// that every pixel of the frame is an exact square block; otherwise the largest size in whole
// device pixels. Returned in CSS pixels, with the device pixels per frame pixel.
function fitsize(w, h, rw, rh, dpr) {
	let s = Math.min(rw / w, rh / h) * dpr;
	const n = Math.floor(s + 1e-9);
	if (n >= 1 && n >= 0.9 * s)
		s = n;
	return { w: Math.floor(w * s + 1e-6) / dpr, h: Math.floor(h * s + 1e-6) / dpr, scale: s };
}

function fullscreen() {
	return (document.fullscreenElement || document.webkitFullscreenElement) === view;
}

// A CSS length that lands on a whole device pixel.
function snap(x, dpr) {
	return Math.round(x * dpr) / dpr;
}

// The picture's captions are 16 frame pixels high: below this CSS width they would be under
// 12 CSS px, too small to read, and the page writes them above the picture.
const CAPTIONED = 600;

// The picture's size is the canvas's: until the module runs, its attributes (which the tests
// hold to the core's) stand in for the core's.
function size() {
	const dpr = window.devicePixelRatio || 1, W = canvas.width, H = canvas.height;
	app.classList.remove("zoomed");
	view.style.width = view.style.height = "";
	// The room's own size, not clientWidth's whole pixels, which may round it up.
	const room = view.getBoundingClientRect();
	let rw = room.width, rh = room.height, x0 = 0;
	laidroom = rw + " " + rh;
	// In full screen its controls take a room of their own: a band below the picture, or a column
	// at its right (with as much kept free at its left, so that the picture stays in the middle),
	// whichever leaves the larger picture: beside on a screen much wider than 4:3, below on a
	// 4:3 one or upright.
	const o = fullscreen() ? overlayroom() : null;
	if (o) {
		const below = fitsize(W, H, rw, Math.max(0, rh - o.below), dpr);
		const beside = fitsize(W, H, Math.max(0, rw - 2 * o.beside), rh, dpr);
		const right = o.tall <= rh && beside.scale > below.scale;
		placeoverlay(right);
		if (right) {
			rw = Math.max(0, rw - 2 * o.beside);
			x0 = o.beside;
		} else {
			rh = Math.max(0, rh - o.below);
		}
	}
	let w, h, scale;
	if (zoom === "fit" || fullscreen()) {
		const f = fitsize(W, H, rw, rh, dpr);
		w = f.w;
		h = f.h;
		scale = f.scale;
	} else {
		w = W * zoom;
		h = H * zoom;
		scale = zoom * dpr;
		// Larger than the room: the page scrolls to it, the controls below.
		if (w > rw || h > rh) {
			app.classList.add("zoomed");
			view.style.width = w + "px";
			view.style.height = h + "px";
			rw = w;
			rh = h;
		}
	}
	canvas.style.width = w + "px";
	canvas.style.height = h + "px";
	canvas.style.left = snap(x0 + (rw - w) / 2, dpr) + "px";
	canvas.style.top = fullscreen() ? snap((rh - h) / 2, dpr) + "px" : "0px";
	// Reduced below one device pixel per frame pixel, dropping pixels would lose one-pixel lines
	// and strokes of the captions; smoothing keeps them (see docs/web.md).
	canvas.classList.toggle("smooth", scale < 1);
	laidscale = scale;
	const reduced = scale < 0.5 && core.running();
	setreduced(reduced);
	small.hidden = !reduced;
	canvas.style.visibility = reduced ? "hidden" : "";
	if (reduced) {
		small.width = Math.round(w * dpr);
		small.height = Math.round(h * dpr);
		small.style.cssText = canvas.style.cssText.replace(/visibility:[^;]*;?/, "");
		if (page.frames > 0)
			shrink();
	}
	return w;
}

// Every control of the side is in the window and inside the side's own box (which scrolls when
// it is longer), and the controls under a picture as wide as its room stay below it.
function fits() {
	const bottom = Math.min(window.innerHeight, side.getBoundingClientRect().bottom) + 0.5;
	const pic = canvas.getBoundingClientRect();
	const controls = side.querySelectorAll("button, select, input");
	for (let i = 0; i < controls.length; i++) {
		const r = controls[i].getBoundingClientRect();
		if (r.width > 0 && (r.bottom > bottom || r.top < -0.5))
			return false;
	}
	const m = more.getBoundingClientRect();
	return m.height === 0 || m.right <= pic.left || m.left >= pic.right || m.top >= pic.bottom || m.bottom <= pic.top;
}

let laid = false; // the page's first layout is done (firstlayout)

export function layout() {
	if (!laid)
		return;
	// The captions' line first, as it takes room from the picture: shown only where the picture
	// without it would be too small for its own (so it is then smaller still).
	// Measured as it would be with room for everything, a control may be hidden for a moment
	// ("More", or one behind it), and a browser then moves the focus away; it comes back.
	const focused = document.activeElement;
	showcaption(false);
	app.classList.remove("dense", "compact");
	let w = size();
	if (w < CAPTIONED && zoom === "fit" && !fullscreen()) {
		showcaption(true);
		w = size();
	}
	// With every control placed: closer together where they do not all fit, and the rest behind
	// "More" where even then they do not. The room depends on the window alone, so the picture
	// keeps its size; only a scroll bar that the controls' length brought may have narrowed it.
	if (!app.classList.contains("zoomed") && !fullscreen() && !fits()) {
		app.classList.add("dense");
		if (!fits())
			app.classList.add("compact");
		size();
	}
	if (!app.classList.contains("compact"))
		roomy();
	// A scroll bar that the first measures brought and the last took away (or the other way
	// round) changes the room without a resize event.
	const room = view.getBoundingClientRect();
	if (!app.classList.contains("zoomed") && room.width + " " + room.height !== laidroom)
		size();
	if (focused && focused !== document.activeElement && focused.isConnected && focused.getClientRects().length)
		focused.focus({ preventScroll: true });
	document.querySelectorAll("button[data-zoom]").forEach(function (b) {
		b.setAttribute("aria-pressed", String(b.dataset.zoom === String(zoom)));
	});
	// What was shown or hidden before is laid out now, this layout's own changes included.
	shown.takeRecords();
}

// The page's first layout, once its words are in place (main.mjs); until then it is not laid
// out at all (start.js), and whatever would lay it out waits for this.
export function firstlayout() {
	laid = true;
	layout();
}

// The core's picture, in the proportions of its size: the page is laid out for the canvas's
// size in index.html before the module runs, and again when the module starts only where its
// size differs or where the picture is so small that the reduced copy takes over, so that the
// first frame does not wait for a layout that changes nothing.
let aspect = canvas.width / canvas.height;
app.style.setProperty("--aspect", String(aspect));
on("start", function () {
	const a = canvas.width / canvas.height;
	if (a === aspect && laidscale >= 0.5)
		return;
	aspect = a;
	app.style.setProperty("--aspect", String(a));
	layout();
});

document.querySelectorAll("button[data-zoom]").forEach(function (b) {
	b.addEventListener("click", function () {
		zoom = b.dataset.zoom === "fit" ? "fit" : Number(b.dataset.zoom);
		layout();
	});
});
window.addEventListener("resize", layout);
document.addEventListener("fullscreenchange", layout);
document.addEventListener("webkitfullscreenchange", layout);
// The controls' room changes also with what they show: the words of another language, a kept
// track in the legend, the cluster's controls shown or hidden. (Not a watch of their sizes:
// "More" moving them into its dialog changes those; nor of every text: the status line and the
// sliders' numbers change at every step of play.)
on("lang", layout);
// A font that arrives late widens the words it draws.
if (document.fonts)
	document.fonts.addEventListener("loadingdone", layout);
// Once per animation frame, however many changes came before it; and only for a change: the
// page sets "hidden" again where it already stands at every start and language.
let due = false;
const shown = new MutationObserver(function (records) {
	if (due || !records.some(function (r) { return r.type === "childList" || (r.oldValue !== null) !== r.target.hidden; }))
		return;
	due = true;
	requestAnimationFrame(function () {
		due = false;
		layout();
	});
});
[side, more].forEach(function (e) {
	shown.observe(e, { subtree: true, attributes: true, attributeFilter: ["hidden"], attributeOldValue: true });
});
shown.observe(document.getElementById("legend"), { childList: true });
// Moving the window to a screen of another pixel density changes no size but the pixels.
(function watchdpr() {
	const q = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
	q.addEventListener("change", function once() {
		q.removeEventListener("change", once);
		layout();
		watchdpr();
	});
})();

const full = document.getElementById("full");
if (!(document.fullscreenEnabled || document.webkitFullscreenEnabled))
	full.hidden = true;
full.addEventListener("click", function () {
	if (view.requestFullscreen)
		view.requestFullscreen().catch(function () {});
	else if (view.webkitRequestFullscreen)
		view.webkitRequestFullscreen();
});
