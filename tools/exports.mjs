// exports.mjs: holds the page's calls into the module (core.mjs's m._vevo_* names) to the one list
// of exports, web/exports.h: a name the list lacks would be undefined in the browser, a name the
// page never calls an export for nothing. With FLAGS (the link's exported names, "_vevo_a,_vevo_b",
// as web/CMakeLists.txt made them from the list) it holds those to the list too. Prints the
// differences and fails on any; writes STAMP when they agree, for the build to depend on.
//
// Usage: node tools/exports.mjs EXPORTS.H CORE.MJS [STAMP [FLAGS]]
import { readFileSync, writeFileSync } from 'node:fs';

const [list, core, stamp, flags] = process.argv.slice(2);
if (!core) {
  console.error('usage: node tools/exports.mjs EXPORTS.H CORE.MJS [STAMP [FLAGS]]');
  process.exit(2);
}
const listed = new Set([...readFileSync(list, 'utf8').matchAll(/^\s*X\([^,]+,\s*(vevo_\w+)\s*,/gm)].map((m) => m[1]));
const called = new Set([...readFileSync(core, 'utf8').matchAll(/\bm\._(vevo_\w+)\b/g)].map((m) => m[1]));
const unlisted = [...called].filter((n) => !listed.has(n)), unused = [...listed].filter((n) => !called.has(n));
if (unlisted.length) console.error(`${core} calls what ${list} does not export: ${unlisted.join(' ')}`);
if (unused.length) console.error(`${list} exports what ${core} never calls: ${unused.join(' ')}`);
let linked = true;
if (flags !== undefined) {
  const got = flags.split(',').map((n) => n.replace(/^_/, '')).sort().join(' '), want = [...listed].sort().join(' ');
  linked = got === want;
  if (!linked) console.error(`the link exports ${got}\n  where ${list} lists ${want}`);
}
if (!listed.size || unlisted.length || unused.length || !linked) process.exit(1);
if (stamp) writeFileSync(stamp, `${listed.size} exports\n`);
