// realtable.mjs: the real cluster's members in the data panel: a table of every member as the
// data has it, and the same as a CSV to download. Shown while a real cluster is.
import { real, realname } from "./real.mjs";
import { page, on } from "./state.mjs";
import { words } from "./words.mjs";

const data = document.getElementById("data");
const section = document.getElementById("real-data");
const csvlink = document.getElementById("real-csv");
let built = ""; // the cluster and language the table was built for

function cell(t) {
	const c = document.createElement("td");
	c.textContent = t;
	return c;
}

// The numbers as the data has them, in every language: the table is the data itself. A white
// dwarf has no Teff or L: the model has none to place it by.
function fill() {
	const e = real.shown;
	section.hidden = !e;
	if (!e)
		return;
	const key = e.name + " " + page.lang;
	if (key === built)
		return;
	built = key;
	const w = words(), rows = [];
	const csv = ["cluster,source_id,gaia_release,g_mag,bp_rp,teff_K,lum_Lsun,teff_uncertainty_K,flags\n"];
	real.members.forEach(function (r) {
		const tr = document.createElement("tr");
		tr.append(cell(realname(e)), cell(r.source), cell(r.release), cell(r.g), cell(r.bprp), cell(r.teff), cell(r.lum),
			cell(r.flags));
		rows.push(tr);
		csv.push([e.name, r.source, r.release, r.g, r.bprp, r.teff, r.lum, r.dteff, r.flags].join(",") + "\n");
	});
	const body = document.querySelector("#real-table tbody");
	body.replaceChildren.apply(body, rows);
	document.getElementById("real-now").textContent = w.realrows(realname(e), real.members.length);
	if (csvlink.href.indexOf("blob:") === 0)
		URL.revokeObjectURL(csvlink.href);
	csvlink.href = URL.createObjectURL(new Blob(csv, { type: "text/csv;charset=utf-8" }));
	csvlink.download = "vevo-members-" + e.name + ".csv";
}

// data.mjs opens the panel on the same click.
document.getElementById("data-open").addEventListener("click", function () {
	if (page.frames > 0)
		fill();
});
on("lang", function () {
	if (data.open)
		fill();
});
