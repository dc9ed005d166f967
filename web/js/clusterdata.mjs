// clusterdata.mjs: the cluster in the data panel: every star at the picture's age as a table in the
// page's words (ages in words, luminosity and radius to three figures), and as vevo-snap's cluster
// table and a spreadsheet's file to download. Shown in the cluster only.
//
// The cluster's age is said once, above the table; each row's age is that of the star's step in
// the model, which the step's own age rounds (a 0.8 solar-mass star stands at a step of 2.9 billion
// years in a cluster of 3.5 billion), so its column is named for that.
import * as core from "./core.mjs";
import { linkyears } from "./linkread.mjs";
import { years } from "./moves.mjs";
import { mstar } from "./numbers.mjs";
import { clustersheet } from "./sheet.mjs";
import { page, on } from "./state.mjs";
import { words, agewords, figures } from "./words.mjs";

const data = document.getElementById("data");
const section = document.getElementById("cluster-data");
const csvlink = document.getElementById("cluster-csv"), sheetlink = document.getElementById("cluster-sheet");
let built = ""; // the age and language that the table was built for

function cell(t) {
	const c = document.createElement("td");
	c.textContent = t;
	return c;
}

// A download link's file, replacing the one it had.
function offer(a, parts, name) {
	if (a.href.indexOf("blob:") === 0)
		URL.revokeObjectURL(a.href);
	a.href = URL.createObjectURL(new Blob(parts, { type: "text/csv;charset=utf-8" }));
	a.download = name;
}

// Filled as the panel opens (data.mjs) and when the language changes while it is open: the state
// cannot change while it is open. A star gone in its supernova has a row with its mass and the
// stage's word alone, as in vevo-snap's table.
export function fillcluster() {
	const on = core.cluster();
	section.hidden = !on;
	if (!on)
		return;
	const y = years(), key = y + " " + page.lang;
	if (key === built)
		return;
	built = key;
	const w = words(), f = core.facts, rows = [], csv = [core.clusterhead()], turn = core.turnoff();
	for (let k = 0; k < f.nmasses; k++) {
		const m = core.clustermass(k), s = core.clusterstep(m), tr = document.createElement("tr");
		const head = document.createElement("th");
		head.scope = "row";
		head.textContent = m.toFixed(2);
		// The turn-off's row stands out, its mark said after the mass (style.css writes it).
		if (turn > 0 && m.toFixed(2) === turn.toFixed(2)) {
			tr.className = "turnoff";
			head.dataset.mark = w.turnoffmark;
		}
		if (s < 0) {
			tr.append(head, cell(""), cell(""), cell(""), cell(""), cell(""), cell(w.gonerow));
		} else {
			const v = mstar(m, s, w.caption);
			// The page's words, as the track's table has them (data.mjs); the CSV has vevo-snap's.
			tr.append(head, cell(v.step), cell(agewords(v.years)), cell(v.teff), cell(figures(v.lumv)),
				cell(figures(v.radv)), cell(v.name));
		}
		rows.push(tr);
		csv.push(core.clusterrow(k));
	}
	document.querySelector("#cluster-table tbody").replaceChildren.apply(document.querySelector("#cluster-table tbody"), rows);
	document.getElementById("cluster-now").textContent = w.clusterrow(agewords(y), f.nmasses);
	offer(csvlink, csv, "vevo-cluster-" + linkyears(y) + ".csv");
	offer(sheetlink, [clustersheet(csv, w)], "vevo-cluster-" + linkyears(y) + "-" + page.lang + ".csv");
}
on("lang", function () {
	if (data.open)
		fillcluster();
});
