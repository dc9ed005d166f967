// notice.js: licenses.html for the site: the program's licence and the licences of its compiled-in
// font and table data, which the module carries and so every copy of the site must carry too.
// Usage: node notice.js OUT.html INDEX.html FILE...
// The page takes index.html's security policy (its Content-Security-Policy meta element) as it is,
// so that the two pages are under one policy written once; its look is licenses.css.
"use strict";
const fs = require("fs");
const [out, index, ...files] = process.argv.slice(2);
if (!out || !index || !files.length) {
	console.error("usage: node notice.js OUT.html INDEX.html FILE...");
	process.exit(2);
}
const policy = /<meta http-equiv="Content-Security-Policy" content="[^"]*">/.exec(fs.readFileSync(index, "utf8"));
if (!policy) {
	console.error(`${index}: no Content-Security-Policy meta element to copy`);
	process.exit(1);
}
const esc = (s) => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
const body = files.map((f) => "<pre>" + esc(fs.readFileSync(f, "utf8").trimEnd()) + "</pre>").join("\n<hr>\n");
fs.writeFileSync(out + ".tmp", `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
${policy[0]}
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>vevo: licences</title>
<link rel="icon" href="icons/vevo-32.png" sizes="32x32" type="image/png">
<link rel="stylesheet" href="licenses.css">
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
