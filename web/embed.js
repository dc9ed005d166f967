// embed.js: vevo-embed.js for the site: the WebAssembly module as a base64 string, for a page opened from file://.
// Chromium refuses to fetch a .wasm file from file://, but runs a script from there; load.js
// adds this one only when the module's own file cannot be had, so visitors over http never get it.
// Usage: node embed.js MODULE.wasm OUT.js
"use strict";
const fs = require("fs");
const [wasm, out] = process.argv.slice(2);
if (!out) {
	console.error("usage: node embed.js MODULE.wasm OUT.js");
	process.exit(2);
}
fs.writeFileSync(out + ".tmp", "var vevowasm = \"" + fs.readFileSync(wasm).toString("base64") + "\";\n");
fs.renameSync(out + ".tmp", out);
