// imports.mjs: the page's modules as a graph of imports: how many import arrows there are between
// web/js's modules, and how deep the longest chain stands (a module that imports none is level 1),
// with that chain, so that a side-effect import that lifts a pure module high shows at once.
//
// Usage: node tools/imports.mjs [DIR]   (DIR: web/js of this tree by default)
import { readdirSync, readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const dir = process.argv[2] || join(dirname(fileURLToPath(import.meta.url)), '..', 'web', 'js');
const files = readdirSync(dir).filter((f) => f.endsWith('.mjs')).sort();
const edges = {};
let arrows = 0;
for (const f of files) {
  const src = readFileSync(join(dir, f), 'utf8');
  // Static imports and re-exports alike: `import ... from "./x.mjs"`, `import "./x.mjs"`, `export ... from`.
  const to = new Set([...src.matchAll(/^\s*(?:import|export)\b[^;]*?["']\.\/([\w.-]+\.mjs)["']/gm)].map((m) => m[1]));
  edges[f] = [...to];
  arrows += to.size;
}
const level = {}, via = {};
function depth(f, seen = new Set()) {
  if (f in level) return level[f];
  if (seen.has(f)) throw new Error(`import circle through ${f}`);
  seen.add(f);
  let best = 0;
  for (const t of edges[f] || []) {
    const d = depth(t, seen);
    if (d > best) { best = d; via[f] = t; }
  }
  seen.delete(f);
  return (level[f] = best + 1);
}
files.forEach((f) => depth(f));
const top = files.reduce((a, f) => (level[f] > level[a] ? f : a), files[0]);
const chain = [top];
while (via[chain[chain.length - 1]]) chain.push(via[chain[chain.length - 1]]);
console.log(`modules ${files.length}, import arrows ${arrows}, deepest level ${level[top]}`);
console.log(`longest chain: ${chain.join(' -> ')}`);
for (const f of [...files].sort((a, b) => level[b] - level[a] || a.localeCompare(b)))
  console.log(`  ${String(level[f]).padStart(2)}  ${f}  -> ${edges[f].join(' ') || '(none)'}`);
