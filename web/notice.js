// notice.js: licenses.html for the site: the program's licence and the licences of its compiled-in
// font and table data, which the module carries and so every copy of the site must carry too.
// Usage: node notice.js OUT.html FILE...
"use strict";
const fs = require("fs");
const [out, ...files] = process.argv.slice(2);
if (!out || !files.length) {
	console.error("usage: node notice.js OUT.html FILE...");
	process.exit(2);
}
const esc = (s) => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
const body = files.map((f) => "<pre>" + esc(fs.readFileSync(f, "utf8").trimEnd()) + "</pre>").join("\n<hr>\n");
fs.writeFileSync(out + ".tmp", `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>vevo: licences</title>
<style>html { background: #10131a; color: #e8e8e8; font: 16px/1.4 system-ui, sans-serif; } body { margin: 16px; }
pre { white-space: pre-wrap; } a { color: #9ecbff; }</style>
</head>
<body>
<main>
<h1>vevo: licences</h1>
<p><a href="index.html">vevo</a></p>
${body}
</main>
</body>
</html>
`);
fs.renameSync(out + ".tmp", out);
