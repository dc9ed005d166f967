// numbers.mjs: the page's numbers of a step (web/js/numbers.mjs, through web/js/core.mjs) against
// the core's own row of vevo-snap's table, written by printf, at every step of every mass the keys
// reach, in the site's WebAssembly module run by Node.js. JavaScript's toFixed and toPrecision
// round an exact tie up where printf rounds it to even: a change of the tracks that put a number
// on such a tie would show here, wherever it falls, before a reader sees it on the page.
//
// Usage: node numbers.mjs --site DIR
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { options, check, finish } from './harness.mjs';
import { fields } from './snaptable.mjs';
import * as core from '../../web/js/core.mjs';
import { star } from '../../web/js/numbers.mjs';

const opt = options('node numbers.mjs --site DIR');

// Emscripten's loader, built for the web alone, looks for a window and a document at start.
globalThis.window = globalThis;
globalThis.document = { currentScript: { src: 'vevo.js' }, getElementsByTagName: () => [] };
vm.runInThisContext(fs.readFileSync(path.join(opt.site, 'vevo.js'), 'utf8'));
const bytes = fs.readFileSync(path.join(opt.site, 'vevo.wasm'));
const module = await globalThis.vevo({
  instantiateWasm(info, receive) {
    WebAssembly.instantiate(bytes, info).then((r) => receive(r.instance, r.module));
    return {};
  },
});
core.start(module);


const A = core.ARROWS;
while (core.arrowkey(A.ArrowDown));
let rows = 0, masses = 0;
const wrong = [];
do {
  core.settle();
  masses++;
  for (let s = 0; s <= core.last(); s++) {
    const f = fields(core.csvrow(s).replace(/\n$/, ''));
    for (const en of [0, 1]) {
      const v = star(s, en);
      const got = [String(v.step), v.age, v.teff, v.lum, v.rad, v.name].join(' | ');
      const want = [f[0], f[1], f[3], f[5], f[6], f[7 + en]].join(' | ');
      if (got !== want && wrong.length < 5) wrong.push(`mass ${core.mass()} step ${s}: "${got}", the table "${want}"`);
    }
    rows++;
  }
} while (core.arrowkey(A.ArrowUp));
const f = core.facts, all = Math.round((f.massmax - f.massmin) * f.perunit) + 1;
check(`the page's numbers and stage of ${rows} steps of ${masses} masses equal the table's, in both languages`,
  masses === all && !wrong.length, masses !== all ? `${masses} masses reached, not ${all}` : wrong.join('; '));
finish();
