// bench.mjs: the browser edition's costs in Debian's headless Chromium, each against a trivial page
// (one 800x600 canvas that puts one fixed image on it per frame) measured in the same run:
// a frame's script time after a key, navigation start to the first frame, the site's size
// compressed, and the browser's CPU time for a whole life of 189 Right presses; then the frame
// script on each screen of the page tests, with the picture in Fit, in the program's colours and
// in high contrast.
//
// Usage: node bench/web/bench.mjs [--site DIR] [--runs N]
// (DIR defaults to build/web/site; another build of the site can be measured the same way.)
// Imported (play.mjs), it only lends its command line, statistics, CPU readings and page opener.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launch, executable } from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/serve.mjs';
import { trivialPage } from './trivial.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The command line as { site, runs } (play.mjs reads its own the same way).
export function options(runs) {
  const opt = { site: path.join(root, 'build/web/site'), runs: String(runs) };
  for (let a = process.argv.slice(2); a.length; a = a.slice(2)) opt[a[0].replace(/^--/, '')] = a[1];
  const site = path.resolve(opt.site);
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`no site at ${site}: build it with "cmake --preset web && cmake --build --preset web"`);
    process.exit(1);
  }
  return { site, runs: Math.max(1, Number(opt.runs) || runs) };
}

export const median = (v) => { const s = [...v].sort((a, b) => a - b), n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
export const pct = (v, p) => { const s = [...v].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };

// CPU time (user + system, clock ticks) of each process below this one: Chromium and its helpers.
export function cputimes() {
  const kids = new Map(), ticks = new Map(), mine = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const s = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
      ticks.set(d, Number(f[11]) + Number(f[12]));
      if (!kids.has(f[1])) kids.set(f[1], []);
      kids.get(f[1]).push(d);
    } catch { /* gone meanwhile */ }
  }
  const walk = (p) => { for (const k of kids.get(p) || []) { mine.set(k, ticks.get(k)); walk(k); } };
  walk(String(process.pid));
  return mine;
}
// Seconds of CPU used between two snapshots by the processes alive at the second; a process
// that ended in between (the renderer of a closed page) drops out instead of counting negative.
export function cpu(before, after) {
  let t = 0;
  for (const [pid, v] of after) t += v - (before.get(pid) || 0);
  return t / 100; // clock ticks of 10 ms
}

export async function page(browser, url) {
  const p = await browser.browser.newPage();
  p.on('console', (m) => { if (['error', 'warn', 'warning'].includes(m.type())) console.error(`console ${m.type()}: ${m.text()}`); });
  p.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  // Every load a first visit, as before the site had an offline copy: no service worker, whose
  // cache would answer the next loads (load.mjs measures first and repeat visits with it).
  await p.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'serviceWorker', { get: () => undefined }));
  await p.goto(url);
  await p.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 30000 });
  return p;
}
// One key, then the frame it asked for.
async function key(p, k) {
  const n = Number(await p.evaluate(() => document.body.dataset.frames));
  await p.keyboard.press(k);
  await p.waitForFunction((n) => Number(document.body.dataset.frames) > n, { polling: 'raf' }, n);
}

// One run on a page: its figures pushed onto r.
async function measure(browser, url, r) {
  // Navigation start -> first frame on a page of its own; the CPU time it took, which the
  // machine's load changes less than the wall time.
  const c = cputimes();
  const p = await page(browser, url);
  r.firstcpu.push(cpu(c, cputimes()));
  r.first.push(await p.evaluate(() => performance.getEntriesByName('vevo-first-frame')[0].startTime));
  // Frame script: keys that change the mass and the step, one frame each.
  for (let j = 0; j < 40; j++) await key(p, j % 2 ? 'ArrowUp' : 'ArrowRight');
  for (let j = 0; j < 40; j++) await key(p, j % 2 ? 'ArrowDown' : 'ArrowLeft');
  const d = await p.evaluate(() => performance.getEntriesByName('vevo-frame').map((e) => e.duration));
  r.frame.push(...d.slice(1)); // the first frame follows no key
  await p.close();
  // A whole life on a fresh page: the renderer's task and script time and the CPU time of all
  // the browser's processes.
  const q = await page(browser, url);
  const cdp = await q.createCDPSession();
  await cdp.send('Performance.enable');
  await new Promise((r) => setTimeout(r, 300));
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const m0 = await metric(), c0 = cputimes(), t0 = Date.now();
  for (let j = 0; j < 189; j++) await key(q, 'ArrowRight');
  const m1 = await metric(), c1 = cputimes();
  r.wall.push((Date.now() - t0) / 1000);
  r.task.push(m1.TaskDuration - m0.TaskDuration);
  r.script.push(m1.ScriptDuration - m0.ScriptDuration);
  r.cpu.push(cpu(c0, c1));
  await q.close();
}

function sizes(dir) {
  // The embedded copy of the module is for pages opened from file:// alone: no visit over http loads it.
  const files = fs.readdirSync(dir, { recursive: true }).map(String)
    .filter((f) => fs.statSync(path.join(dir, f)).isFile() && path.basename(f) !== 'vevo-embed.js').sort();
  let raw = 0, gz = 0;
  const all = [];
  for (const f of files) {
    const b = fs.readFileSync(path.join(dir, f));
    raw += b.length;
    gz += zlib.gzipSync(b, { level: 9 }).length;
    all.push(b);
  }
  return { files: files.length, raw, gz, whole: zlib.gzipSync(Buffer.concat(all), { level: 9 }).length };
}

// The screens of the layout test, each as puppeteer's viewport.
const screens = [
  [390, 844, 3, true], [844, 390, 3, true], [768, 1024, 2, true], [1024, 768, 2, true], [1024, 768, 1], [1366, 768, 1],
  [1093, 614, 1.25], [1920, 1080, 1], [3840, 2160, 1], [320, 480, 1], [480, 320, 1],
].map(([width, height, deviceScaleFactor, touch]) => ({ width, height, deviceScaleFactor, isMobile: !!touch, hasTouch: !!touch }));
// The frame script of n keys each way on one screen, and the picture's size there.
async function framesOn(browser, url, vp, n) {
  const p = await browser.browser.newPage();
  p.on('console', (m) => { if (['error', 'warn', 'warning'].includes(m.type())) console.error(`console ${m.type()}: ${m.text()}`); });
  await p.setViewport(vp);
  await p.goto(url);
  await p.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 30000 });
  for (let j = 0; j < n; j++) await key(p, j % 2 ? 'ArrowUp' : 'ArrowRight');
  for (let j = 0; j < n; j++) await key(p, j % 2 ? 'ArrowDown' : 'ArrowLeft');
  const r = await p.evaluate(() => {
    const c = [...document.querySelectorAll('canvas')].find((e) => !e.hidden && getComputedStyle(e).visibility !== 'hidden');
    const b = c.getBoundingClientRect();
    const all = (n) => performance.getEntriesByName(n).map((e) => e.duration).slice(1);
    return { d: all('vevo-frame'), whole: all('vevo-draw'), w: b.width, h: b.height, dpr: devicePixelRatio };
  });
  await p.close();
  return r;
}

async function main() {
  const { site, runs } = options(5);
  const trivialdir = trivialPage();
  const browser = await launch('chromium');
  const srv = await serve(site), triv = await serve(trivialdir);
  const fresh = () => ({ first: [], firstcpu: [], frame: [], task: [], script: [], cpu: [], wall: [] });
  const A = fresh(), B = fresh(), perScreen = [];
  try {
    // Site and trivial page take turns, so that both see the same load on the machine.
    for (let i = 0; i < runs; i++) {
      await measure(browser, srv.url, A);
      await measure(browser, triv.url, B);
    }
    for (const vp of screens) {
      const r = { fit: [], whole: [], contrast: [], trivial: [] };
      for (let i = 0; i < runs; i++) {
        const f = await framesOn(browser, srv.url, vp, 20);
        r.fit.push(...f.d);
        r.whole.push(...f.whole);
        r.size = f;
        r.contrast.push(...(await framesOn(browser, `${srv.url}?colors=contrast`, vp, 20)).d);
        r.trivial.push(...(await framesOn(browser, triv.url, vp, 20)).d);
      }
      perScreen.push([vp, r]);
    }
  } finally {
    await browser.close();
    await srv.close();
    await triv.close();
  }
  const sa = sizes(site), sb = sizes(trivialdir);
  fs.rmSync(trivialdir, { recursive: true, force: true });

  const ms = (v) => v.toFixed(2);
  const row = (name, va, vb, unit, f = ms) => `| ${name} | ${f(va)} ${unit} | ${f(vb)} ${unit} | ${f(va - vb)} ${unit} |`;
  console.log(`Chromium ${executable('chromium')}, ${os.cpus().length} cores, load average ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}, ${runs} runs each`);
  console.log(`site: ${site}\n`);
  console.log('| Figure | Site | Trivial page | Difference |');
  console.log('|---|---|---|---|');
  console.log(row(`Frame script after a key, median of ${A.frame.length}`, median(A.frame), median(B.frame), 'ms'));
  console.log(row('Frame script after a key, 90th percentile', pct(A.frame, 0.9), pct(B.frame, 0.9), 'ms'));
  console.log(row('Frame script after a key, largest', Math.max(...A.frame), Math.max(...B.frame), 'ms'));
  console.log(row('Navigation start to first frame, median', median(A.first), median(B.first), 'ms', (v) => v.toFixed(0)));
  console.log(row('CPU time of all browser processes from opening the page to its first frame, median', median(A.firstcpu) * 1000, median(B.firstcpu) * 1000, 'ms', (v) => v.toFixed(0)));
  console.log(row('Renderer task time for 189 Right presses, median', median(A.task), median(B.task), 's'));
  console.log(row('Renderer script time for 189 Right presses, median', median(A.script), median(B.script), 's'));
  console.log(row('CPU time of all browser processes for 189 Right presses, median', median(A.cpu), median(B.cpu), 's'));
  console.log(row('Wall time for 189 Right presses, one frame each, median', median(A.wall), median(B.wall), 's'));
  console.log(row(`Size, ${sa.files} files but vevo-embed.js (trivial: ${sb.files}), uncompressed`, sa.raw / 1024, sb.raw / 1024, 'KiB', (v) => v.toFixed(1)));
  console.log(row('Size, each file gzipped (-9), summed', sa.gz / 1024, sb.gz / 1024, 'KiB', (v) => v.toFixed(1)));
  console.log(row('Size, all files gzipped (-9) as one stream', sa.whole / 1024, sb.whole / 1024, 'KiB', (v) => v.toFixed(1)));
  console.log(`\nruns: first frame site ${A.first.map((v) => v.toFixed(0)).join(' ')} ms, trivial ${B.first.map((v) => v.toFixed(0)).join(' ')} ms; ` +
    `CPU site ${A.cpu.map(ms).join(' ')} s, trivial ${B.cpu.map(ms).join(' ')} s`);
  console.log('\n| Screen (CSS px, device pixel ratio) | Picture in Fit (CSS px) | Device px per frame px | Frame script, Fit | Frame script, high contrast | Frame script, trivial page | Whole callback, Fit |');
  console.log('|---|---|---|---|---|---|---|');
  for (const [vp, r] of perScreen) {
    const k = (r.size.w * r.size.dpr) / 800;
    console.log(`| ${vp.width}×${vp.height} @${vp.deviceScaleFactor}${vp.hasTouch ? ', touch' : ''} | ${+r.size.w.toFixed(2)}×${+r.size.h.toFixed(2)} | ` +
      `${Math.abs(k - Math.round(k)) < 1e-6 ? `${Math.round(k)} (whole)` : k.toFixed(3)} | ${ms(median(r.fit))} ms | ${ms(median(r.contrast))} ms | ${ms(median(r.trivial))} ms | ${ms(median(r.whole))} ms |`);
  }
  console.log(`(medians of ${perScreen[0]?.[1].fit.length} frames each; the frame script runs from the animation-frame callback's start to after ` +
    'putImageData, the whole callback also sets the status line and the buttons\' states)');
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) await main();
