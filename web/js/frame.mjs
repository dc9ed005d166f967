// frame.mjs: the picture: the core's frame put on the canvas once per animation frame, at
// most, whoever asks for it (state.mjs's redisplay()).
import * as core from "./core.mjs";
import { page, on, drawn, asked, redisplay } from "./state.mjs";
import { words } from "./words.mjs";

const canvas = document.getElementById("screen");
const ctx = canvas.getContext("2d");
const small = document.getElementById("small"); // the reduced copy, when in use
const sctx = small.getContext("2d");
let reduced = false; // the picture shows through the reduced copy (layout.mjs decides)
let image = null;    // ImageData over the module's pixel buffer

// Below half a device pixel per frame pixel the compositor's bilinear filter skips pixels of the
// frame, and with them pieces of one-pixel lines; the canvas's own high-quality reduction weighs
// them all (see docs/web.md).
export function shrink() {
	sctx.imageSmoothingEnabled = true;
	sctx.imageSmoothingQuality = "high";
	sctx.drawImage(canvas, 0, 0, small.width, small.height);
}

export function setreduced(on) {
	reduced = on;
}

// The measures below start at a time rather than at a mark where the browser takes one: a mark
// made and cleared at every frame costs a tenth of the frame's own work. Older browsers take marks.
const fromtime = (function () {
	try {
		performance.measure("vevo-probe", { start: 0 });
		performance.clearMeasures("vevo-probe");
		return true;
	} catch (e) {
		return false;
	}
})();

function measure(name, t) {
	if (fromtime)
		performance.measure(name, { start: t });
	else
		performance.measure(name, "vevo-frame-start");
}

// The core's whole frame into its buffer, then onto the canvas.
export function draw() {
	const t = performance.now();
	if (!fromtime)
		performance.mark("vevo-frame-start");
	core.frame();
	ctx.putImageData(image, 0, 0);
	if (reduced)
		shrink();
	measure("vevo-frame", t);
	drawn();
	// The whole of the frame's work, the status line and the buttons' states included.
	measure("vevo-draw", t);
	if (!fromtime)
		performance.clearMarks("vevo-frame-start");
}

// A frame asked for (state.mjs's redisplay()): one per animation frame, however many ask.
on("redraw", function () {
	if (page.pending || !core.running())
		return;
	asked();
	requestAnimationFrame(draw);
});

// The picture takes the core's size, and the page's language for its captions.
on("start", function () {
	canvas.width = core.facts.width;
	canvas.height = core.facts.height;
	image = new ImageData(core.pixels(), core.facts.width, core.facts.height);
	core.setlang(words().caption);
});

on("lang", function () {
	if (core.running()) {
		core.setlang(words().caption);
		redisplay();
	}
});

// What the tests and the benchmarks watch: the frames drawn and the state they show.
on("frame", function () {
	if (page.frames === 1)
		performance.mark("vevo-first-frame");
	document.body.dataset.frames = String(page.frames);
	document.body.dataset.state = core.mass().toFixed(2) + " " + core.step() + " " + core.style();
});
