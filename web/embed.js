// embed.js: vevo.js for the site: Emscripten's loader followed by the WebAssembly module as a
// base64 string, so that the page needs no fetch and opens from file:// as well as from a server.
// Usage: node embed.js LOADER.js MODULE.wasm OUT.js
"use strict";
const fs = require("fs");
const [loader, wasm, out] = process.argv.slice(2);
fs.writeFileSync(out, fs.readFileSync(loader, "utf8").trimEnd() + "\nvar vevowasm = \"" +
	fs.readFileSync(wasm).toString("base64") + "\";\n");
