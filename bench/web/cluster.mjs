// cluster.mjs: the cluster's costs in the page, in Debian's headless Chromium, each against the
// single star measured in the same run, the states taking turns: the frame script after a key
// (the star stepped on and back, the cluster's age following it), with the cluster alone, with
// three kept tracks, and with M67's members and the model's grid line (real=m67); and a drag
// across the age control, with the cluster and over M67, against the same drag across the step
// slider: the changes it made, the frames drawn, and how many animation frames each change
// waited for its frame. Then, since the browser's clock counts tenths of a millisecond, the
// same frames in the site's module run by Node.js, timed to the microsecond: the core's frame
// alone, and what the status line asks of the cluster when the state rests.
//
// Usage: node bench/web/cluster.mjs [--site DIR] [--runs N]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import vm from 'node:vm';
import * as core from '../../web/js/core.mjs';
import { launch, executable } from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/serve.mjs';
import { options, median, pct, page } from './bench.mjs';

const { site, runs } = options(3);
const star = '#mass=1.0&step=60&star=filled&lang=en';
const cases = [
  ['single star', star],
  ['cluster', `${star}&cluster=1`],
  ['cluster and 3 kept tracks', `${star}&cluster=1&keep=1.0,2.5,5.0`],
  ['M67 members and the grid line', `${star}&cluster=1&real=m67`],
];
const m67 = `${star}&cluster=1&real=m67`;

// A page ready to measure: its first frame drawn, and for a real cluster its members in the core
// and its misfit curve whole (worked out between frames after the choice, which would otherwise
// share the first frames measured).
async function ready(browser, url) {
  const p = await page(browser, url);
  if (url.includes('real=')) {
    await p.waitForFunction(() => document.body.dataset.real !== '', { timeout: 30000 });
    await p.waitForFunction(() => document.getElementById('fit').dataset.ready === '1' || !document.getElementById('fit-words').hidden, { timeout: 60000 });
  }
  return p;
}

// One key, then the frame it asked for.
async function key(p, k) {
  const n = Number(await p.evaluate(() => document.body.dataset.frames));
  await p.keyboard.press(k);
  await p.waitForFunction((n) => Number(document.body.dataset.frames) > n, { polling: 'raf' }, n);
}

// The frame script of 40 steps on and 40 back: the core's frame and putImageData ("vevo-frame"),
// and the whole callback with the status line and the controls ("vevo-draw").
async function keys(browser, url) {
  const p = await ready(browser, url);
  await p.evaluate(() => document.activeElement?.blur());
  await p.evaluate(() => performance.clearMeasures());
  for (let j = 0; j < 40; j++) await key(p, 'ArrowRight');
  for (let j = 0; j < 40; j++) await key(p, 'ArrowLeft');
  const r = await p.evaluate(() => ({ frame: performance.getEntriesByName('vevo-frame').map((e) => e.duration),
    draw: performance.getEntriesByName('vevo-draw').map((e) => e.duration) }));
  await p.close();
  return r;
}

// A drag from one end of a slider to the other in many small moves of the mouse: each change
// of its value, each animation frame and each frame drawn, with their times.
async function drag(browser, url, id) {
  const p = await ready(browser, url);
  await p.evaluate((id) => {
    performance.clearMeasures();
    window.changes = [];
    window.rafs = [];
    document.getElementById(id).addEventListener('input', () => window.changes.push(performance.now()));
    // The time each animation frame's callbacks began, as the page's own callbacks see it.
    (function tick() { window.rafs.push(performance.now()); requestAnimationFrame(tick); })();
  }, id);
  const box = await p.$eval(`#${id}`, (e) => { e.scrollIntoView({ block: 'center' }); const b = e.getBoundingClientRect(); return { x: b.left, y: b.top + b.height / 2, w: b.width }; });
  await p.mouse.move(box.x + 2, box.y);
  await p.mouse.down();
  await p.mouse.move(box.x + box.w - 2, box.y, { steps: 300 });
  await p.mouse.up();
  await new Promise((r) => setTimeout(r, 300));
  const r = await p.evaluate(() => {
    const frames = performance.getEntriesByName('vevo-draw').map((e) => ({ start: e.startTime, d: e.duration }));
    // For each change: the animation frames that began after it, up to the one that drew it; 1
    // is the very next animation frame.
    const waits = window.changes.map((c) => {
      const f = frames.find((x) => x.start >= c);
      return f ? window.rafs.filter((t) => t >= c && t <= f.start + 0.01).length : Infinity;
    });
    const first = window.changes[0] ?? 0, last = frames.at(-1)?.start ?? Infinity;
    return { changes: window.changes.length, frames: frames.length, draw: frames.map((x) => x.d), waits,
      rafs: window.rafs.filter((t) => t >= first && t <= last + 0.01).length };
  });
  await p.close();
  return r;
}

// The core's frame in Node.js, n steps on and n back, as the page's keys press them; and the
// turn-off and the nine counts the status line reads at each resting state of the cluster.
async function nodeframes(n) {
  globalThis.window = globalThis;
  globalThis.document = { currentScript: { src: 'vevo.js' }, getElementsByTagName: () => [] };
  vm.runInThisContext(fs.readFileSync(path.join(site, 'vevo.js'), 'utf8'));
  const bytes = fs.readFileSync(path.join(site, 'vevo.wasm'));
  core.start(await globalThis.vevo({
    instantiateWasm(info, receive) {
      WebAssembly.instantiate(bytes, info).then((r) => receive(r.instance, r.module));
      return {};
    },
  }));
  for (let j = 0; j < 60; j++) core.arrowkey(core.ARROWS.ArrowRight);
  const time = (fn) => {
    const t = [];
    for (let j = 0; j < 2 * n; j++) {
      core.arrowkey(j < n ? core.ARROWS.ArrowRight : core.ARROWS.ArrowLeft);
      const t0 = performance.now();
      fn();
      t.push((performance.now() - t0) * 1000);
    }
    return t;
  };
  const r = {};
  for (let i = 0; i < 3; i++) time(core.frame); // the engine's first compilations
  r['single star'] = time(core.frame);
  core.setcluster(true);
  r.cluster = time(core.frame);
  r['status line of the cluster'] = time(() => { core.turnoff(); for (let k = 0; k <= core.facts.nstages; k++) core.clustercount(k); });
  for (const m of [1.0, 2.5, 5.0]) core.keep(m);
  r['cluster and 3 kept tracks'] = time(core.frame);
  for (const m of [1.0, 2.5, 5.0]) core.unkeep(0);
  // M67's members as the page hands them to the core: every row but the white dwarfs.
  const csv = fs.readFileSync(new URL('../../data/clusters/real.csv', import.meta.url), 'utf8').trim().split('\n');
  const col = Object.fromEntries(csv[0].split(',').map((c, k) => [c, k]));
  for (const line of csv.slice(1)) {
    const f = line.split(',');
    if (f[col.cluster] === 'm67' && f[col.flags] !== 'wd')
      core.addmember(Number(f[col.teff]), Number(f[col.lum]), Number(f[col.dteff]) || 0, f[col.flags] === 'hot' ? core.MEMBERHOT : 0);
  }
  r['M67 members and the grid line'] = time(core.frame);
  return r;
}

const browser = await launch('chromium');
const srv = await serve(site);
const K = Object.fromEntries(cases.map(([name]) => [name, { frame: [], draw: [] }]));
const D = { step: [], age: [], m67: [] };
const load = [os.loadavg()[0]];
try {
  for (let i = 0; i < runs; i++) {
    for (const [name, hash] of cases) {
      const r = await keys(browser, srv.url + hash);
      K[name].frame.push(...r.frame);
      K[name].draw.push(...r.draw);
    }
    D.step.push(await drag(browser, srv.url + star, 'step-slider'));
    D.age.push(await drag(browser, `${srv.url}${star}&cluster=1`, 'age-slider'));
    D.m67.push(await drag(browser, srv.url + m67, 'age-slider'));
  }
} finally {
  await browser.close();
  await srv.close();
}
load.push(os.loadavg()[0]);

const f2 = (v) => v.toFixed(2), f1 = (v) => v.toFixed(1), f0 = (v) => v.toFixed(0);
console.log(`Chromium ${executable('chromium')}, ${os.cpus().length} cores, load average ${load.map(f1).join(' at the start, ')} at the end, ${runs} runs each`);
console.log(`site: ${site}\n`);
const base = K['single star'];
console.log('| Frame script after a key (40 Right, 40 Left per run) | Core frame and putImageData, median | 90th percentile | Whole callback, median | 90th percentile | Median against the single star |');
console.log('|---|---|---|---|---|---|');
for (const [name] of cases) {
  const k = K[name];
  console.log(`| ${name} (${k.frame.length} frames) | ${f2(median(k.frame))} ms | ${f2(pct(k.frame, 0.9))} ms | ${f2(median(k.draw))} ms | ${f2(pct(k.draw, 0.9))} ms | ` +
    `${f2(median(k.frame) / median(base.frame))}× (whole callback ${f2(median(k.draw) / median(base.draw))}×) |`);
}
console.log('\n| Drag end to end (300 mouse moves) | Changes of the value | Frames drawn | Animation frames from the first change to the last frame | Animation frames until a change is drawn: median, largest (1: the next) | Whole callback during the drag: median, largest | Callbacks over 16.7 ms |');
console.log('|---|---|---|---|---|---|---|');
for (const [name, rs] of [['step slider, single star', D.step], ['age control, cluster', D.age], ['age control, M67 members and the grid line', D.m67]]) {
  const waits = rs.flatMap((r) => r.waits), draw = rs.flatMap((r) => r.draw);
  console.log(`| ${name} | ${rs.map((r) => r.changes).join(', ')} | ${rs.map((r) => r.frames).join(', ')} | ${rs.map((r) => r.rafs).join(', ')} | ` +
    `${median(waits)}, ${Math.max(...waits)} | ${f2(median(draw))} ms, ${f2(Math.max(...draw))} ms | ${draw.filter((d) => d > 1000 / 60).length} of ${draw.length} |`);
}
const N = await nodeframes(100), one = median(N['single star']);
console.log(`\n| In Node.js ${process.version} (100 steps on, 100 back) | Median | 90th percentile | Median against the single star's frame |`);
console.log('|---|---|---|---|');
for (const [name, t] of Object.entries(N))
  console.log(`| ${name === 'status line of the cluster' ? 'turn-off and counts for the status line' : `core frame, ${name}`} | ${f0(median(t))} µs | ${f0(pct(t, 0.9))} µs | ${f2(median(t) / one)}× |`);
