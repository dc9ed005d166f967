// stamp.js: writes the site's sw.js: the worker with this build's version (a hash of the site's files) and their list.
// Usage: node stamp.js TEMPLATE OUT SITE FILE... (FILE relative to SITE, as the page names it)
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");

const [template, out, site, ...files] = process.argv.slice(2);
if (!files.length) {
	console.error("usage: node stamp.js TEMPLATE OUT SITE FILE...");
	process.exit(2);
}
// Names and contents both: renaming a file is a new build as much as changing one.
const hash = crypto.createHash("sha256");
for (const f of [...files].sort()) {
	const body = fs.readFileSync(path.join(site, f));
	hash.update(f + "\0" + body.length + "\0");
	hash.update(body);
}
const version = hash.digest("hex").slice(0, 16);
let text = fs.readFileSync(template, "utf8");
for (const p of ['"@VERSION@"', '["@FILES@"]']) {
	if (!text.includes(p)) {
		console.error(`${template}: no ${p} to fill in`);
		process.exit(1);
	}
}
text = text.replace('"@VERSION@"', JSON.stringify(version)).replace('["@FILES@"]', JSON.stringify(files));
// Through a temporary, so that a failed run leaves no half-written worker in the site.
fs.writeFileSync(out + ".tmp", text);
fs.renameSync(out + ".tmp", out);
