// real.mjs: the real cluster: its chooser, its members handed to the core, the published age on
// request, the credit line, and its part of a link (real=NAME).
//
// Choosing one turns the cluster on and leaves the age where it is: finding the age is the
// student's task. The members arrive with the first choice of their cluster (realdata.mjs); until
// they are all there and checked, the picture stays as it was.
import * as core from "./core.mjs";
import { setcluster } from "./cluster.mjs";
import { loadmembers } from "./realdata.mjs";
import { page, on, note, redisplay } from "./state.mjs";
import { words, agewords } from "./words.mjs";

// The clusters, youngest first, as the build wrote them from data/clusters/index.csv (esbuild
// puts the index in the page's script: it is small, and the chooser needs it at once).
/* global vevorealindex */
export const REAL = typeof vevorealindex === "object" ? vevorealindex : [];

const chooser = document.getElementById("real");
const agebox = document.getElementById("real-age"), agelabel = document.getElementById("real-age-label");
const ageout = document.getElementById("real-age-out"), credit = document.getElementById("real-credit");

// The cluster shown (an index entry) and its members; the one asked for, whose members may still
// be on their way (a link's is written back at once, so that the address keeps it meanwhile).
export const real = { shown: null, members: null, wanted: null };
let asks = 0; // the latest choice: an earlier one that arrives later is dropped

export function realnamed(name) {
	return REAL.find(function (e) { return e.name === name; }) || null;
}

// The name of entry e in the page's language.
export function realname(e, lang) {
	return (lang || page.lang) === "ja" ? e.japanese : e.common;
}

function fillchooser() {
	const w = words();
	const opts = REAL.map(function (e) {
		const o = document.createElement("option");
		o.value = e.name;
		o.textContent = w.realentry(realname(e), e.distance, e.members);
		return o;
	});
	chooser.replaceChildren(chooser.options[0]);
	opts.forEach(function (o) { chooser.appendChild(o); });
	chooser.value = real.wanted ? real.wanted.name : "";
}

function show() {
	const e = real.shown, w = words();
	chooser.value = real.wanted ? real.wanted.name : "";
	agelabel.hidden = !e;
	credit.hidden = !e;
	ageout.hidden = !e || !agebox.checked;
	if (e)
		ageout.textContent = w.realpublished(agewords(e.age));
	document.body.dataset.real = e ? e.name : "";
}

// Members of entry e into the core, or none for null. The model's cluster is turned on with them.
function put(e, members) {
	core.clearmembers();
	real.shown = e;
	real.members = members;
	if (e) {
		members.forEach(function (r) {
			if (!r.wd)
				core.addmember(r.t, r.l, r.dt, r.hot ? core.MEMBERHOT : 0);
		});
		setcluster(true);
	}
	show();
	redisplay();
}

// Entry e (null: none) chosen. A failure says why, in the page's language, and leaves the
// picture and the choice as they were.
export function choose(e) {
	const ask = ++asks;
	real.wanted = e;
	if (!e) {
		put(null, null);
		return;
	}
	show();
	loadmembers(e).then(function (members) {
		if (ask === asks)
			put(e, members);
	}, function (why) {
		if (ask !== asks)
			return;
		real.wanted = real.shown;
		const w = words();
		// Said with the state the next frame rests in; the frame shows the picture as it was.
		note((why === "missing" ? w.realmissing : w.realdamaged).replace("%c", realname(e)));
		show();
		redisplay();
	});
}

// The link's part (link.mjs's row real): a known name chooses its cluster, none none; an entry
// already shown only turns the cluster on again, which the link's cluster part may have turned off.
export function applyreal(e) {
	if (e !== real.wanted)
		choose(e);
	else if (e && e === real.shown)
		core.setcluster(true);
}

chooser.addEventListener("change", function () {
	if (core.running())
		choose(realnamed(chooser.value));
});
agebox.addEventListener("change", show);
// The members belong to the model's cluster: the cluster turned off (cluster.mjs's handler runs
// first) takes them away, so that no member is ever drawn beside a lone star.
document.getElementById("cluster").addEventListener("click", function () {
	if (core.running() && !core.cluster() && real.wanted)
		choose(null);
});
on("start", fillchooser);
on("lang", function () {
	fillchooser();
	show();
});
