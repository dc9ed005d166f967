// data.mjs: the data panel: the star's numbers now, its stage times as a bar and a table, and
// the whole track as a table, as vevo-snap's CSV file and as files for a spreadsheet.
import { fillcluster } from "./clusterdata.mjs";
import * as core from "./core.mjs";
import { stages } from "./moves.mjs";
import { star } from "./numbers.mjs";
import { page, on } from "./state.mjs";
import { tracksheet, timessheet, tenk } from "./sheet.mjs";
import { words, agewords, figures } from "./words.mjs";

const data = document.getElementById("data");
const links = { csv: document.getElementById("csv"), sheet: document.getElementById("csv-sheet"),
	times: document.getElementById("csv-times") };
let built = ""; // the mass and language that the panel's tables were built for

function cell(tag, t) {
	const c = document.createElement(tag);
	c.textContent = t;
	return c;
}

// The stage runs with their times: each lasts from the age at its first step to the age at the
// next one's first step, the last from its first step to the track's last step; so the times add
// up to the whole life on the track (the age at its last step), with no gap between two stages.
// The supernova lasts moments: it is one step, the track's last. The ages are the table's (to
// 10^4 years), so that the times equal those of the file for a spreadsheet and add up exactly.
function times() {
	const r = stages(), last = core.last();
	const age = function (s) { return tenk(star(s, 0).age); };
	return r.map(function (run, i) {
		const end = i + 1 < r.length ? r[i + 1].first : last;
		return { first: run.first, last: run.last, stage: run.stage, years: (age(end) - age(run.first)) * 1e4,
			moment: run.stage === core.facts.nstages - 1 };
	});
}

// Stage times: the bar to see, the table to read.
function stagetimes(t) {
	const bar = document.getElementById("stage-bar"), tbody = document.querySelector("#stage-table tbody"), w = words();
	bar.replaceChildren();
	tbody.replaceChildren();
	t.forEach(function (run) {
		const name = core.stagename(run.stage, w.caption), long = run.moment ? w.moment : agewords(run.years);
		const seg = document.createElement("div");
		seg.className = "seg c" + run.stage;
		seg.style.flexGrow = String(run.years);
		seg.dataset.first = String(run.first);
		seg.dataset.last = String(run.last);
		seg.dataset.years = String(run.years);
		seg.title = name + ": " + long;
		bar.appendChild(seg);
		const tr = document.createElement("tr"), th = cell("th", name), sw = document.createElement("span");
		th.scope = "row";
		sw.className = "swatch c" + run.stage;
		sw.setAttribute("aria-hidden", "true");
		th.prepend(sw);
		tr.append(th, cell("td", run.first + "–" + run.last), cell("td", long));
		tbody.appendChild(tr);
	});
}

// A download link's file, replacing the one it had.
function offer(a, parts, type, name) {
	if (a.href.indexOf("blob:") === 0)
		URL.revokeObjectURL(a.href);
	a.href = URL.createObjectURL(new Blob(parts, { type: type }));
	a.download = name;
}

// The whole track, the same rows as vevo-snap's table for download, and the sheets.
function track(t) {
	const w = words(), lines = [], body = document.querySelector("#track-table tbody"), rows = [];
	for (let s = 0; s <= core.last(); s++) {
		const tr = document.createElement("tr"), v = star(s, w.caption);
		lines.push(core.csvrow(s));
		tr.append(cell("td", s), cell("td", agewords(v.years)), cell("td", v.teff),
			cell("td", figures(v.lumv)), cell("td", figures(v.radv)), cell("td", v.name));
		rows.push(tr);
	}
	body.replaceChildren.apply(body, rows);
	const m = "vevo-m" + core.mass().toFixed(2);
	offer(links.csv, [core.csvhead()].concat(lines), "text/csv;charset=utf-8", m + ".csv");
	offer(links.sheet, [tracksheet(lines, w, function (s) { return star(s, w.caption).name; })],
		"text/csv;charset=utf-8", m + "-" + page.lang + ".csv");
	const runs = t.map(function (r) { return { first: r.first, last: r.last, moment: r.moment, name: core.stagename(r.stage, w.caption) }; });
	offer(links.times, [timessheet(lines, runs, w)], "text/csv;charset=utf-8", m + "-stages-" + page.lang + ".csv");
}

function filldata() {
	core.settle(); // a key may have moved the star since the last frame
	const w = words(), step = core.shown(), v = star(step, w.caption);
	const now = document.getElementById("data-now");
	now.replaceChildren();
	// In the cluster the star's age is its step's, which the cluster's age rounds to: named so.
	[[w.step, w.stepof(step, core.last())], [core.cluster() ? w.thstepage : w.thage, agewords(v.years)], [w.thteff, v.teff],
		[w.thlum, figures(v.lumv)], [w.thrad, figures(v.radv)], [w.stage, v.name]].forEach(function (p) {
		now.append(cell("dt", p[0]), cell("dd", p[1]));
	});
	const key = core.mass() + page.lang;
	if (key === built)
		return;
	built = key;
	const t = times();
	stagetimes(t);
	track(t);
}

document.getElementById("data-open").addEventListener("click", function () {
	if (page.frames === 0)
		return;
	filldata();
	fillcluster();
	data.showModal();
});

on("lang", function () {
	if (data.open)
		filldata();
});
