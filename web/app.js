// app.js: the page's side of the browser edition: keys and buttons into the core's key
// actions, one frame per animation frame put on the canvas, zoom, saving and the status line.
// Everything inside one function: a global named "status" would be the window's own.
(function () {
"use strict";

var KEYS = { ArrowLeft: 100, ArrowUp: 101, ArrowRight: 102, ArrowDown: 103 }; // the core's codes

var canvas = document.getElementById("screen");
var ctx = canvas.getContext("2d");
var status = document.getElementById("status");
var m = null;        // the module, once it runs
var image = null;    // ImageData over the module's pixel buffer: no copy per frame
var frames = 0;
var pending = false; // a frame is requested; keys until then coalesce into it
var japanese = false;
var zoom = 1;        // 1, 2, 3 or "fit"
// The picture's size is the core's; until the module runs, the canvas's own attributes (which
// the tests hold to the module's) stand in for it.
var W = canvas.width, H = canvas.height;
var decoder = new TextDecoder();

function text(p) {
	var end = p;
	while (m.HEAPU8[end])
		end++;
	return decoder.decode(m.HEAPU8.subarray(p, end));
}

function mass2() {
	return m._vevo_mass().toFixed(2);
}

function showstatus() {
	var age = text(m._vevo_agetext());
	var stage = text(m._vevo_caption(japanese ? 0 : 1));
	if (japanese) {
		status.lang = "ja";
		status.textContent = "質量: " + mass2() + " · 年齢: " + age + " 億年 · " + stage;
	} else {
		status.lang = "en";
		status.textContent = "Mass " + mass2() + " solar masses · age " + age +
			" × 10^8 years · " + stage;
	}
}

// The core's whole frame into its buffer, then onto the canvas.
function draw() {
	performance.mark("vevo-frame-start");
	m._vevo_frame();
	ctx.putImageData(image, 0, 0);
	performance.measure("vevo-frame", "vevo-frame-start");
	performance.clearMarks("vevo-frame-start");
	frames++;
	if (frames === 1)
		performance.mark("vevo-first-frame");
	document.body.dataset.frames = String(frames);
	document.body.dataset.state = mass2() + " " + m._vevo_step() + " " + m._vevo_style();
	showstatus();
}

function redisplay() {
	if (pending)
		return;
	pending = true;
	requestAnimationFrame(function () {
		pending = false;
		draw();
	});
}

// One key action, as the desktop's callbacks take it: the state changes at once and a
// frame follows when the core says the picture changed.
function act(key) {
	if (!m)
		return;
	var changed = key in KEYS ? m._vevo_arrowkey(KEYS[key]) : m._vevo_stylekey(key.charCodeAt(0));
	if (changed)
		redisplay();
}

// ESC, q and Q quit the desktop program; a page cannot close its tab, so they do nothing.
document.addEventListener("keydown", function (e) {
	if (e.ctrlKey || e.altKey || e.metaKey)
		return;
	if (e.key in KEYS) {
		e.preventDefault(); // no scrolling
		act(e.key);
	} else if (e.key === "0" || e.key === "1") {
		act(e.key);
	}
});

// Holding a button repeats like a held key: a pause, then a steady rate. Only the button that
// started a repeat stops it: pressing another one blurs the last, which must not end the new one.
var hold = null, holder = null;
function stophold() {
	if (hold !== null) {
		clearTimeout(hold);
		clearInterval(hold);
		hold = null;
		holder = null;
	}
}
document.querySelectorAll("button[data-key]").forEach(function (b) {
	var key = b.dataset.key;
	b.addEventListener("pointerdown", function (e) {
		if (e.button !== 0)
			return;
		stophold();
		act(key);
		holder = b;
		hold = setTimeout(function () {
			hold = setInterval(function () { act(key); }, 50);
		}, 500);
	});
	["pointerup", "pointerleave", "pointercancel", "blur"].forEach(function (t) {
		b.addEventListener(t, function () {
			if (holder === b)
				stophold();
		});
	});
	// Enter or Space on a focused button: a click with no pointer behind it.
	b.addEventListener("click", function (e) {
		if (e.detail === 0)
			act(key);
	});
	b.addEventListener("contextmenu", function (e) { e.preventDefault(); });
});

// Whole multiples of the frame only, so every pixel of the picture stays a square block.
function applyzoom() {
	var k = zoom;
	if (k === "fit") {
		// The body's padding on both sides stays free, so that no scroll bar appears.
		var w = document.documentElement.clientWidth - 16, h = window.innerHeight - 16;
		k = Math.max(1, Math.min(Math.floor(w / W), Math.floor(h / H)));
	}
	canvas.style.width = W * k + "px";
	canvas.style.height = H * k + "px";
	document.querySelectorAll("button[data-zoom]").forEach(function (b) {
		b.setAttribute("aria-pressed", String(b.dataset.zoom === String(zoom)));
	});
}
document.querySelectorAll("button[data-zoom]").forEach(function (b) {
	b.addEventListener("click", function () {
		zoom = b.dataset.zoom === "fit" ? "fit" : Number(b.dataset.zoom);
		applyzoom();
	});
});
window.addEventListener("resize", function () {
	if (zoom === "fit")
		applyzoom();
});

document.getElementById("save").addEventListener("click", function () {
	if (!m || frames === 0)
		return;
	var name = "vevo-m" + mass2() + "-s" + String(m._vevo_step()).padStart(3, "0") + ".png";
	canvas.toBlob(function (blob) {
		var a = document.createElement("a");
		a.href = URL.createObjectURL(blob);
		a.download = name;
		a.click();
		setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
	}, "image/png");
});

var langbutton = document.getElementById("lang");
langbutton.addEventListener("click", function () {
	japanese = !japanese;
	langbutton.textContent = japanese ? "English" : "日本語";
	langbutton.lang = japanese ? "en" : "ja";
	langbutton.setAttribute("aria-label", japanese ? "Status line in English" : "Status line in Japanese");
	if (m && frames > 0)
		showstatus();
});

// load.js has the module downloading and compiling meanwhile, without blocking the page;
// vevoload is its promise.
function run() {
	vevoload.then(function (module) {
		m = module;
		m._vevo_start();
		W = canvas.width = m._vevo_width();
		H = canvas.height = m._vevo_height();
		applyzoom();
		image = new ImageData(new Uint8ClampedArray(m.HEAPU8.buffer, m._vevo_buffer(), W * H * 4), W, H);
		// The first frame at once, as the desktop draws on its window's first expose.
		draw();
	}, function (e) {
		status.textContent = "The viewer could not start: " + e.message + ". Reload the page, or open it in a recent browser.";
	});
}

applyzoom();
// load.js loads asynchronously: it may come before or after this file.
if (typeof vevoload === "object") {
	run();
} else {
	var loading = document.getElementById("vevo-load");
	loading.addEventListener("load", run);
	loading.addEventListener("error", function () {
		status.textContent = "The viewer could not start: load.js could not be loaded. Reload the page.";
	});
}
})();
