// realsite.mjs: writes the site's real clusters: one members file a cluster (clusters/NAME.js) and the chooser's index for the page's bundle.
// Usage: node realsite.mjs INDEX.csv REAL.csv SITEDIR INDEX.js
//
// A members file is a script, not a CSV fetched with fetch(): a page opened from file:// (a USB
// stick) may load scripts but not fetch files. It hands the page the CSV text of the cluster's
// members, only the columns the page shows; the index carries each text's length and checksum,
// so that the page can tell a whole file from a truncated or corrupt one (an interrupted
// download, an old cache) before a single star is drawn.
import fs from "node:fs";
import path from "node:path";
import { checksum } from "./js/realdata.mjs";

const [indexcsv, realcsv, site, indexout] = process.argv.slice(2);
if (!indexout) {
	console.error("usage: node realsite.mjs INDEX.csv REAL.csv SITEDIR INDEX.js");
	process.exit(2);
}

function table(file) {
	const lines = fs.readFileSync(file, "utf8").split(/\r?\n/).filter((l) => l !== "");
	const head = lines[0].split(",");
	return lines.slice(1).map((l) => {
		const f = l.split(","), row = {};
		head.forEach((h, i) => { row[h] = f[i]; });
		return row;
	});
}

// The columns the page's table, its CSV and the core need, in this order.
const COLS = ["source_id", "gaia_release", "g_mag", "bp_rp", "teff", "lum", "dteff", "flags"];
const clusters = table(indexcsv), members = table(realcsv);
fs.mkdirSync(path.join(site, "clusters"), { recursive: true });
const index = clusters.map((c) => {
	const rows = members.filter((m) => m.cluster === c.cluster);
	if (rows.length !== Number(c.members)) {
		console.error(`${c.cluster}: ${rows.length} rows in ${realcsv}, ${c.members} in ${indexcsv}`);
		process.exit(1);
	}
	const text = [COLS.join(",")].concat(rows.map((m) => COLS.map((k) => m[k]).join(","))).join("\n") + "\n";
	fs.writeFileSync(path.join(site, "clusters", c.cluster + ".js"),
		"vevomembers(" + JSON.stringify(c.cluster) + "," + JSON.stringify(text) + ");\n");
	return {
		name: c.cluster, common: c.common, japanese: c.japanese, distance: Number(c.distance),
		age: Number(c.age), members: rows.length, complete: c.complete === "1",
		length: text.length, sum: checksum(text),
	};
});
fs.writeFileSync(indexout + ".tmp", "// Made by web/realsite.mjs from data/clusters/index.csv.\nexport const vevorealindex = " +
	JSON.stringify(index) + ";\n");
fs.renameSync(indexout + ".tmp", indexout);
