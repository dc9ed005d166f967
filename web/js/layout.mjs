// layout.mjs: the picture's size on the screen: Fit, the fixed zooms and full screen, in whole
// device pixels, and the reduced copy below half a device pixel per frame pixel.
import * as core from "./core.mjs";
import { shrink, setreduced } from "./frame.mjs";
import { page, on } from "./state.mjs";

const app = document.getElementById("app");
const view = document.getElementById("view");
const canvas = document.getElementById("screen");
const small = document.getElementById("small");
let zoom = "fit"; // "fit", 1, 2 or 3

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

// The picture's size is the canvas's: until the module runs, its attributes (which the tests
// hold to the core's) stand in for the core's.
export function layout() {
	const dpr = window.devicePixelRatio || 1, W = canvas.width, H = canvas.height;
	app.classList.remove("zoomed");
	view.style.width = view.style.height = "";
	// The room's own size, not clientWidth's whole pixels, which may round it up.
	const room = view.getBoundingClientRect();
	let rw = room.width, rh = room.height;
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
	canvas.style.left = snap((rw - w) / 2, dpr) + "px";
	canvas.style.top = fullscreen() ? snap((rh - h) / 2, dpr) + "px" : "0px";
	// Reduced below one device pixel per frame pixel, dropping pixels would lose one-pixel lines
	// and strokes of the captions; smoothing keeps them (see docs/web.md).
	canvas.classList.toggle("smooth", scale < 1);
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
	document.querySelectorAll("button[data-zoom]").forEach(function (b) {
		b.setAttribute("aria-pressed", String(b.dataset.zoom === String(zoom)));
	});
}

// The core's picture, in the proportions of its size.
on("start", function () {
	app.style.setProperty("--aspect", String(canvas.width / canvas.height));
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
