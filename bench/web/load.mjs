// load.mjs: how the browser edition loads over http, against a trivial page measured in the same run: the bytes a first
// and a repeat visit transfer (gzip), navigation start to the first frame, the longest main-thread task and the main
// thread's CPU time while loading, and the layout shift of a first visit.
//
// Usage: node bench/web/load.mjs [--site DIR] [--runs N]
// (DIR defaults to build/web/site.) Debian's Chromium, headless, a new empty profile for every
// first visit; the repeat visit is the same profile opening the page again.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, executable } from '../../tests/web/harness.mjs';
import { host } from './host.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const opt = { site: path.join(root, 'build/web/site'), runs: '5' };
for (let a = process.argv.slice(2); a.length; a = a.slice(2)) opt[a[0].replace(/^--/, '')] = a[1];
const site = path.resolve(opt.site), runs = Math.max(1, Number(opt.runs) || 5);
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`no site at ${site}: build it with "cmake --preset web && cmake --build --preset web"`);
  process.exit(1);
}

// The baseline: one canvas filled by an inline script, with the viewer's first-frame mark.
const trivialdir = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-trivial-'));
fs.writeFileSync(path.join(trivialdir, 'index.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>trivial</title><link rel="icon" href="data:,"></head>
<body style="margin:0;background:#000"><canvas id="screen" width="800" height="600"></canvas>
<script>
var image = new ImageData(800, 600);
new Uint32Array(image.data.buffer).fill(0xff000000);
document.getElementById("screen").getContext("2d").putImageData(image, 0, 0);
performance.mark("vevo-first-frame");
document.body.dataset.frames = "1";
</script></body></html>
`);

const median = (v) => { const s = [...v].sort((a, b) => a - b), n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The longest task on the page's main thread from navigation until a second after its first
// frame, from Chromium's trace (the longtask observer sees only tasks of 50 ms and more), and the
// main thread's CPU time until the first frame.
async function longest(cdp, url) {
  const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.end');
  const { stream } = await done;
  let text = '';
  for (;;) {
    const c = await cdp.send('IO.read', { handle: stream, size: 1 << 20 });
    text += c.base64Encoded ? Buffer.from(c.data, 'base64').toString() : c.data;
    if (c.eof) break;
  }
  await cdp.send('IO.close', { handle: stream });
  const ev = JSON.parse(text).traceEvents || JSON.parse(text);
  // The page's main thread: the one that parsed its HTML.
  const parse = ev.find((e) => e.name === 'ParseHTML' && e.args?.beginData?.url?.startsWith(url));
  if (!parse) throw new Error('no ParseHTML of the page in the trace');
  const mine = ev.filter((e) => e.pid === parse.pid && e.tid === parse.tid);
  const nav = mine.find((e) => e.name === 'navigationStart')?.ts ?? parse.ts;
  const first = mine.find((e) => e.name === 'vevo-first-frame')?.ts;
  if (first === undefined) throw new Error('no first-frame mark in the trace');
  // The task that commits the navigation (a new renderer taking the page) is the browser's own
  // and as long for any page; no script of the page runs in it.
  const commits = mine.filter((e) => e.name === 'DocumentLoader::CommitNavigation');
  const within = (t, e) => e.ts >= t.ts && e.ts < t.ts + t.dur;
  let max = 0, top = null, cpu = 0;
  for (const e of mine) {
    if (e.name !== 'RunTask' || e.ph !== 'X' || e.ts + e.dur < nav || commits.some((c) => within(e, c))) continue;
    if (e.ts <= first + 1e6 && e.dur / 1000 > max) max = e.dur / 1000, top = e;
    // The main thread's own CPU time (the trace's thread time), which other programs' load on the
    // machine lengthens less than the wall-clock time.
    if (e.ts <= first) cpu += (e.tdur ?? e.dur) / 1000;
  }
  if (process.env.VEVO_TRACE_DEBUG && top) {
    const kids = mine.filter((e) => e.ph === 'X' && e.ts >= top.ts && e.ts + e.dur <= top.ts + top.dur && e !== top).sort((a, b) => b.dur - a.dur).slice(0, 8);
    console.error(url, 'longest', max.toFixed(1), 'at', ((top.ts - nav) / 1000).toFixed(0), 'ms:', kids.map((e) => `${e.name} ${(e.dur / 1000).toFixed(1)}`).join(', '));
  }
  return { max, cpu };
}

// The page is driven through the DevTools protocol alone: a driver's own helpers inject scripts
// of their own into the page, whose tasks would show in the trace as the page's.
async function devtools(browser) {
  const p = await browser.browser.newPage();
  const cdp = await p.createCDPSession();
  const ev = async (expression) => {
    const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
    return r.result.value;
  };
  const open = async (url) => {
    await cdp.send('Page.navigate', { url });
    for (const t = Date.now(); !await ev('Number(document.body && document.body.dataset.frames) >= 1'); await sleep(20))
      if (Date.now() - t > 30000) throw new Error(`${url}: no first frame within 30 s`);
    return ev('performance.getEntriesByName("vevo-first-frame")[0].startTime');
  };
  return { cdp, ev, open, close: () => p.close() };
}

// One first visit in a new profile, then a repeat visit in the same profile.
async function visits(url, srv, r) {
  const browser = await launch('chromium');
  try {
    // A user's browser is running before the page is opened: Chromium's own start-up work (it
    // prepares its address bar's pages, even headless) is left to end first.
    await sleep(2500);
    const p = await devtools(browser);
    await p.cdp.send('Page.enable');
    await p.cdp.send('Page.addScriptToEvaluateOnNewDocument', { source: `window.vevolong = []; window.vevoshift = 0;
      new PerformanceObserver((l) => { for (const e of l.getEntries()) window.vevolong.push(e.duration); }).observe({ type: 'longtask' });
      new PerformanceObserver((l) => { for (const e of l.getEntries()) window.vevoshift += e.value; }).observe({ type: 'layout-shift', buffered: true });` });
    await p.cdp.send('Tracing.start', {
      transferMode: 'ReturnAsStream',
      traceConfig: { includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink.user_timing', 'toplevel', 'loading'] },
    });
    const b0 = srv.sent();
    r.first.push(await p.open(url));
    await sleep(1200);
    const t = await longest(p.cdp, url);
    r.task.push(t.max);
    r.cpu.push(t.cpu);
    r.long.push(Math.max(0, ...await p.ev('window.vevolong')));
    r.shift.push(await p.ev('window.vevoshift'));
    // The first visit is over once the offline copy is in place (where the page makes one).
    await p.ev('navigator.serviceWorker && navigator.serviceWorker.getRegistration().then((g) => g && navigator.serviceWorker.ready).then(() => 1)');
    await sleep(500);
    r.bytes1.push(srv.sent() - b0);
    await p.close();
    const b1 = srv.sent();
    const q = await devtools(browser);
    r.again.push(await q.open(url));
    // Chromium asks for sw.js again (a new build?) a few seconds after the page opens.
    await sleep(6000);
    r.bytes2.push(srv.sent() - b1);
  } finally {
    await browser.close();
  }
}

const fresh = () => ({ task: [], long: [], first: [], again: [], bytes1: [], bytes2: [], cpu: [], shift: [] });
const A = fresh(), B = fresh();
const sa = await host(site), sb = await host(trivialdir);
try {
  for (let i = 0; i < runs; i++) {
    await visits(sa.url, sa, A);
    await visits(sb.url, sb, B);
  }
} finally {
  await sa.close();
  await sb.close();
  fs.rmSync(trivialdir, { recursive: true, force: true });
}

const row = (name, va, vb, f) => `| ${name} | ${f(va)} | ${f(vb)} | ${f(va - vb)} |`;
const ms = (v) => `${v.toFixed(0)} ms`, kb = (v) => `${(v / 1000).toFixed(1)} KB`;
console.log(`Chromium ${executable('chromium')}, ${os.cpus().length} cores, load average ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}, ${runs} runs each`);
console.log(`site: ${site}\n`);
console.log('| Figure (median) | Site | Trivial page | Difference |');
console.log('|---|---|---|---|');
console.log(row('Bytes sent by the server, first visit (gzip -9)', median(A.bytes1), median(B.bytes1), kb));
console.log(row('Bytes sent by the server, repeat visit', median(A.bytes2), median(B.bytes2), kb));
console.log(row('Navigation start to first frame, first visit', median(A.first), median(B.first), ms));
console.log(row('Navigation start to first frame, repeat visit', median(A.again), median(B.again), ms));
console.log(row('Longest main-thread task, navigation to 1 s after the first frame (trace)', median(A.task), median(B.task), (v) => `${v.toFixed(1)} ms`));
console.log(row('Main thread\'s CPU time, navigation to the first frame (trace)', median(A.cpu), median(B.cpu), ms));
console.log(row('Layout shift, first visit (sum of the page\'s layout-shift entries)', median(A.shift), median(B.shift), (v) => v.toFixed(3)));
console.log(`\nlongest task of each run: site ${A.task.map((v) => v.toFixed(1)).join(' ')} ms, trivial ${B.task.map((v) => v.toFixed(1)).join(' ')} ms; ` +
  `longtask entries (>= 50 ms): site ${A.long.filter((v) => v > 0).length} runs with any, largest ${Math.max(...A.long).toFixed(0)} ms`);
console.log(`first frame of each run: site ${A.first.map((v) => v.toFixed(0)).join(' ')} ms, trivial ${B.first.map((v) => v.toFixed(0)).join(' ')} ms`);
console.log(`bytes of each run: site ${A.bytes1.join(' ')} / ${A.bytes2.join(' ')}, trivial ${B.bytes1.join(' ')} / ${B.bytes2.join(' ')}`);
console.log(`site requests of the last run:\n  ${sa.log.slice(-sa.log.length / runs).join('\n  ')}`);
