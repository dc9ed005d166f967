// main.mjs: the page's start-up: each subsystem in place, the page in its language, then the
// core started as soon as load.js has the module running, the address's state, the first frame.
//
// The page is the viewer's window in a browser: keys and buttons become the core's key actions
// (keys.mjs), larger moves their presses (moves.mjs: jumps, sliders, links, play), and each
// change is drawn as one frame per animation frame (frame.mjs). Every subsystem follows the
// page state's hooks (state.mjs) and imports only what lies below it, never one beside it;
// core.mjs alone calls the module, and words.mjs holds every word.

// The bundle is a classic script; this keeps it as strict as the modules it is made of.
"use strict";

// First: its "lang" hook puts the page's own words in place before any other module's runs.
import "./pagewords.mjs";
import * as core from "./core.mjs";
import { draw } from "./frame.mjs";
import { firstlang } from "./lang.mjs";
import { firstlayout } from "./layout.mjs";
import { applylink, linklang } from "./link.mjs";
import { setlang, started } from "./state.mjs";
import { words, LANGS } from "./words.mjs";
import "./data.mjs";
import "./misfitcurve.mjs";
import "./realtable.mjs";
import "./help.mjs";
import "./kept.mjs";
import "./keys.mjs";
import "./overlay.mjs";
import "./picture.mjs";
import "./sliders.mjs";
import "./status.mjs";
import "./update.mjs";

// What is missing and what to try, in every language: the reader's choice may not be known yet.
function problem(kind, detail) {
	const box = document.getElementById("problem");
	box.replaceChildren();
	LANGS.forEach(function (l) {
		const p = document.createElement("p");
		p.lang = l;
		p.textContent = words(l)[kind];
		box.appendChild(p);
	});
	if (detail) {
		const d = document.createElement("p");
		d.textContent = String(detail);
		box.appendChild(d);
	}
	box.hidden = false;
	document.getElementById("app").classList.add("failed");
	document.querySelectorAll(".needs-script").forEach(function (e) { e.hidden = true; });
	shown();
}

// The page's parts that wait for the module, seen (start.js).
function shown() {
	if (typeof vevowaiting === "function")
		vevowaiting();
}

// load.js has the module downloading and compiling meanwhile, without blocking the page;
// vevoload is its promise.
function run() {
	vevoload.then(function (module) {
		// In a task of its own: where the module was ready before this script ran, the start would
		// otherwise lengthen this script's own task, in which the page is laid out, to one that
		// holds the page up for as long as both. The first frame follows at once, as the desktop
		// draws on its window's first expose, in one more: together they made a task long enough
		// to hold up a slow phone's taps.
		later(function () {
			core.start(module);
			started();
			applylink();
			later(function () {
				draw();
				shown();
			});
		});
	}, function (e) {
		problem(e.kind || "failed", e.message);
	});
}

// fn in a new task, ahead of the page's other work where the browser can be told so (the page
// waits for this one), otherwise as soon as it takes one: a message comes without a timer's delay.
function later(fn) {
	if (typeof scheduler === "object" && scheduler.postTask) {
		scheduler.postTask(fn, { priority: "user-blocking" });
		return;
	}
	const c = new MessageChannel();
	c.port1.onmessage = function () {
		c.port1.close();
		fn();
	};
	c.port2.postMessage(null);
}

// The page's words in its language, then, in a task of its own, its first layout, then the
// module awaited. In one task with this script, they made one that held the page up for as long
// as both (docs/performance.md). Until its layout the page is neither laid out nor seen
// (start.js's "laying").
setlang(firstlang(linklang()));
later(function () {
	if (typeof vevolaying === "function")
		vevolaying();
	firstlayout();
	// load.js loads asynchronously: it may come before or after this file.
	if (typeof vevoload === "object") {
		run();
	} else {
		const loading = document.getElementById("vevo-load");
		loading.addEventListener("load", run);
		loading.addEventListener("error", function () { problem("failed", "load.js could not be loaded"); });
	}
});
