// lighthouse.mjs: Lighthouse's scores of the browser edition over http, desktop and mobile presets, against a trivial
// page audited in the same run; audit() is shared with other benchmarks.
//
// Usage: node bench/web/lighthouse.mjs [--site DIR] [--runs N] [--modules DIR]
// (DIR defaults to build/web/site; --modules names the node_modules that hold lighthouse, by
// default tests/web's, pinned by its lock file.) Debian's Chromium, headless, a new empty
// profile for every audit; the site is served with gzip as a web host would (host.mjs).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { host } from './host.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const chromium = process.env.VEVO_CHROMIUM || '/usr/bin/chromium';

// Lighthouse and its Chromium launcher from a node_modules folder.
async function modules(dir) {
  const req = createRequire(path.join(dir, 'noop.js'));
  const load = async (name) => {
    try {
      return await import(pathToFileURL(req.resolve(name)).href);
    } catch {
      throw new Error(`${name} is not installed in ${dir}: run "npm ci --prefix ${path.dirname(dir)}"`);
    }
  };
  const lh = await load('lighthouse');
  const desktop = await load('lighthouse/core/config/desktop-config.js');
  const launcher = await load('chrome-launcher');
  return { lighthouse: lh.default, desktop: desktop.default, launcher };
}

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];

// One audit of url in a fresh headless Chromium: the four scores (0 to 100), the main timings in
// ms, and the audits that did not pass in the categories other than performance.
export async function audit(url, preset, { dir = path.join(root, 'tests/web/node_modules') } = {}) {
  const { lighthouse, desktop, launcher } = await modules(dir);
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const chrome = await launcher.launch({ chromePath: chromium, chromeFlags: flags, logLevel: 'silent' });
  try {
    const r = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories },
      preset === 'desktop' ? desktop : undefined);
    const lhr = r.lhr;
    if (lhr.runtimeError) throw new Error(`${url}: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
    for (const w of lhr.runWarnings || []) console.error(`${url} ${preset}: ${w}`);
    const num = (id) => lhr.audits[id]?.numericValue;
    const failing = [];
    for (const c of categories.slice(1))
      for (const ref of lhr.categories[c].auditRefs) {
        const a = lhr.audits[ref.id];
        if (ref.weight > 0 && a.score !== null && a.score < 1) failing.push(`${c}: ${ref.id}`);
      }
    return {
      score: Object.fromEntries(categories.map((c) => [c, Math.round(lhr.categories[c].score * 100)])),
      tbt: num('total-blocking-time'), fcp: num('first-contentful-paint'), lcp: num('largest-contentful-paint'),
      si: num('speed-index'), cls: num('cumulative-layout-shift'), failing, version: lhr.lighthouseVersion,
      chrome: lhr.environment?.hostUserAgent,
    };
  } finally {
    await chrome.kill();
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const opt = { site: path.join(root, 'build/web/site'), runs: '3', modules: path.join(root, 'tests/web/node_modules') };
  for (let a = process.argv.slice(2); a.length; a = a.slice(2)) opt[a[0].replace(/^--/, '')] = a[1];
  const site = path.resolve(opt.site), runs = Math.max(1, Number(opt.runs) || 3), dir = path.resolve(opt.modules);
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`no site at ${site}: build it with "cmake --preset web && cmake --build --preset web"`);
    process.exit(1);
  }
  // The baseline: one canvas filled by an inline script, and a line of text, without which
  // Lighthouse finds no contentful paint to time and scores no performance.
  const trivialdir = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-trivial-'));
  fs.writeFileSync(path.join(trivialdir, 'index.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>trivial</title><meta name="description" content="A trivial page."><link rel="icon" href="data:,"></head>
<body style="margin:0;background:#000;color:#fff"><canvas id="screen" width="800" height="600"></canvas><p>A trivial page.</p>
<script>
var image = new ImageData(800, 600);
new Uint32Array(image.data.buffer).fill(0xff000000);
document.getElementById("screen").getContext("2d").putImageData(image, 0, 0);
</script></body></html>
`);
  const sa = await host(site), sb = await host(trivialdir);
  const load0 = os.loadavg();
  const res = { desktop: { site: [], trivial: [] }, mobile: { site: [], trivial: [] } };
  let about = {};
  try {
    for (let i = 0; i < runs; i++)
      for (const preset of ['desktop', 'mobile']) {
        // Site and trivial page take turns, so that both see the same load on the machine.
        res[preset].site.push(about = await audit(sa.url, preset, { dir }));
        res[preset].trivial.push(await audit(sb.url, preset, { dir }));
      }
  } finally {
    await sa.close();
    await sb.close();
    fs.rmSync(trivialdir, { recursive: true, force: true });
  }
  const median = (v) => { const s = [...v].sort((a, b) => a - b), n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
  console.log(`Lighthouse ${about.version}, ${about.chrome}, ${os.cpus().length} cores, ` +
    `load average ${load0.map((x) => x.toFixed(1)).join(' ')} at the start, ${os.loadavg().map((x) => x.toFixed(1)).join(' ')} at the end; ${runs} runs each\n`);
  console.log('| Figure (median) | Site, desktop | Trivial, desktop | Site, mobile | Trivial, mobile |');
  console.log('|---|---|---|---|---|');
  const line = (name, f, fmt) => console.log(`| ${name} | ` + ['desktop', 'mobile'].flatMap((p) =>
    ['site', 'trivial'].map((w) => fmt(median(res[p][w].map(f))))).join(' | ') + ' |');
  for (const c of categories) line(`${c} score`, (r) => r.score[c], (v) => v.toFixed(0));
  line('Total Blocking Time', (r) => r.tbt, (v) => `${v.toFixed(0)} ms`);
  line('First Contentful Paint', (r) => r.fcp, (v) => `${v.toFixed(0)} ms`);
  line('Largest Contentful Paint', (r) => r.lcp, (v) => `${v.toFixed(0)} ms`);
  line('Speed Index', (r) => r.si, (v) => `${v.toFixed(0)} ms`);
  line('Cumulative Layout Shift', (r) => r.cls, (v) => v.toFixed(3));
  for (const p of ['desktop', 'mobile'])
    for (const w of ['site', 'trivial'])
      console.log(`${p} ${w}: performance ${res[p][w].map((r) => r.score.performance).join(' ')}, TBT ${res[p][w].map((r) => r.tbt.toFixed(0)).join(' ')} ms; ` +
        `not passed: ${[...new Set(res[p][w].flatMap((r) => r.failing))].join(', ') || 'none'}`);
}
