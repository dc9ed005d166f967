// data.mjs: the data panel: the star's numbers now, its stage times as a bar and a table, and
// the whole track as a table and as vevo-snap's CSV file.
import * as core from "./core.mjs";
import { stages } from "./moves.mjs";
import { star } from "./numbers.mjs";
import { page, on } from "./state.mjs";
import { words } from "./words.mjs";

const data = document.getElementById("data");
const csvlink = document.getElementById("csv");
let built = ""; // the mass and language that the panel's tables were built for

function cell(tag, t) {
	const c = document.createElement(tag);
	c.textContent = t;
	return c;
}

// Years, written out in the page's language with three significant digits.
function years(y) {
	return words().years(y, new Intl.NumberFormat(page.lang, { maximumSignificantDigits: 3 }));
}

// Stage times: the bar to see, the table to read. A stage lasts from the age at its first step
// to the age at its last.
function stagetimes() {
	const bar = document.getElementById("stage-bar"), tbody = document.querySelector("#stage-table tbody");
	bar.replaceChildren();
	tbody.replaceChildren();
	stages().forEach(function (run) {
		const y = (core.age(run.last) - core.age(run.first)) * 1e8, name = core.stagename(run.stage, words().caption);
		const seg = document.createElement("div");
		seg.className = "seg c" + run.stage;
		seg.style.flexGrow = String(y);
		seg.dataset.first = String(run.first);
		seg.dataset.last = String(run.last);
		seg.dataset.years = String(y);
		seg.title = name + ": " + years(y);
		bar.appendChild(seg);
		const tr = document.createElement("tr"), th = cell("th", name), sw = document.createElement("span");
		th.scope = "row";
		sw.className = "swatch c" + run.stage;
		sw.setAttribute("aria-hidden", "true");
		th.prepend(sw);
		tr.append(th, cell("td", run.first + "–" + run.last), cell("td", years(y)));
		tbody.appendChild(tr);
	});
}

// The whole track, and the same rows as vevo-snap's table for download.
function track() {
	const csv = [core.csvhead()], body = document.querySelector("#track-table tbody"), rows = [], en = words().caption;
	for (let s = 0; s <= core.last(); s++) {
		const v = star(s, en), tr = document.createElement("tr");
		csv.push(core.csvrow(s));
		tr.append(cell("td", v.step), cell("td", v.age), cell("td", v.teff), cell("td", v.lum), cell("td", v.rad), cell("td", v.name));
		rows.push(tr);
	}
	body.replaceChildren.apply(body, rows);
	if (csvlink.href.indexOf("blob:") === 0)
		URL.revokeObjectURL(csvlink.href);
	csvlink.href = URL.createObjectURL(new Blob(csv, { type: "text/csv;charset=utf-8" }));
	csvlink.download = "vevo-m" + core.mass().toFixed(2) + ".csv";
}

function filldata() {
	core.settle(); // a key may have moved the star since the last frame
	const w = words(), step = core.shown(), v = star(step, w.caption);
	const now = document.getElementById("data-now");
	now.replaceChildren();
	[[w.step, step + " / " + core.last()], [w.age, years(v.years)], [w.teff, v.teff + " K"],
		[w.lum, v.lum], [w.rad, v.rad], [w.stage, v.name]].forEach(function (p) {
		now.append(cell("dt", p[0]), cell("dd", p[1]));
	});
	const key = core.mass() + page.lang;
	if (key === built)
		return;
	built = key;
	stagetimes();
	track();
}

document.getElementById("data-open").addEventListener("click", function () {
	if (page.frames === 0)
		return;
	filldata();
	data.showModal();
});

on("lang", function () {
	if (data.open)
		filldata();
});
