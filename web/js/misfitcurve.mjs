// misfitcurve.mjs: under the age control, the misfit of a real cluster's members against the
// model at each of the control's positions, as a small curve marked at the picture's age; for a
// list that lacks the cluster's brightest members, or has too few of them to score an age, words instead.
//
// The curve is the core's misfit() at the core's positions of the age control, which vevo-snap's
// --fit writes too. It takes about a second for the largest cluster, so it is worked out a few
// positions at a time between frames, once per cluster, and drawn when whole.
import * as core from "./core.mjs";
import { years } from "./moves.mjs";
import { real } from "./real.mjs";
import { on } from "./state.mjs";
import { words } from "./words.mjs";

const box = document.getElementById("fit"), svg = document.getElementById("fit-curve");
const line = document.getElementById("fit-line"), mark = document.getElementById("fit-mark");
const said = document.getElementById("fit-words");
// What the curve is, in words a student reads under it; hidden from screen readers, which read
// the image by its title, so that it is not said twice.
const caption = document.getElementById("fit-caption");
const W = 200, H = 40; // the viewBox

let forname = null;   // the cluster the curve is for
let values = null;    // its misfit at each position, when whole
let job = 0;

function work(e, id) {
	const n = core.nagepos(), v = [];
	function chunk() {
		if (id !== job)
			return;
		for (let k = v.length; k < n && k < v.length + 12; k++)
			v.push(core.misfitat(k, true));
		if (v.length < n) {
			setTimeout(chunk, 0);
			return;
		}
		values = v;
		drawcurve();
		placemark();
		show();
	}
	setTimeout(chunk, 0);
}

function drawcurve() {
	const n = values.length, top = Math.max.apply(null, values) || 1;
	line.setAttribute("points", values.map(function (m, k) {
		return (k / (n - 1) * W).toFixed(1) + "," + (H - 1 - m / top * (H - 2)).toFixed(1);
	}).join(" "));
}

// The picture's age on the curve, at its place on the log scale of the control.
function placemark() {
	const n = core.nagepos(), lo = Math.log(core.ageposyears(0)), hi = Math.log(core.ageposyears(n - 1));
	const x = (Math.log(Math.max(1, years())) - lo) / (hi - lo) * W;
	const c = Math.min(W, Math.max(0, x)).toFixed(1);
	mark.setAttribute("x1", c);
	mark.setAttribute("x2", c);
}

function show() {
	const e = real.shown, w = words();
	box.hidden = !e;
	if (!e)
		return;
	if (!e.complete) {
		caption.hidden = true;
		svg.toggleAttribute("hidden", true);
		said.hidden = false;
		said.textContent = w.fitincomplete;
		return;
	}
	// An SVG element has no hidden property of its own: the attribute, which style.css hides.
	svg.toggleAttribute("hidden", !values);
	caption.hidden = !values;
	said.hidden = !!values;
	said.textContent = values ? "" : w.fitworking;
	box.dataset.ready = values ? "1" : "";
}

on("frame", function () {
	const e = real.shown;
	if (e !== forname) {
		forname = e;
		values = null;
		job++;
		if (e && e.complete)
			work(e, job);
		show();
	}
	if (e && values)
		placemark();
});
on("lang", show);
