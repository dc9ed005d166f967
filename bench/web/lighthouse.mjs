// lighthouse.mjs: Lighthouse's four category scores (Performance, Accessibility, Best Practices,
// SEO) of the site in Debian's headless Chromium, with the mobile preset (Lighthouse's default:
// a phone's screen, a slow network and a slowed CPU, all simulated) and the desktop preset, each
// against the trivial page audited in the same run; and every audit that keeps a category below
// 100, by name.
//
// Usage: node bench/web/lighthouse.mjs [--site DIR] [--runs N]
// (DIR defaults to build/web/site; the scores are the medians of N runs, default 3.)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { executable } from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/serve.mjs';
import { trivialPage } from './trivial.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const opt = { site: path.join(root, 'build/web/site'), runs: '3' };
for (let a = process.argv.slice(2); a.length; a = a.slice(2)) opt[a[0].replace(/^--/, '')] = a[1];
const site = path.resolve(opt.site), runs = Math.max(1, Number(opt.runs) || 3);
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`no site at ${site}: build it with "cmake --preset web && cmake --build --preset web"`);
  process.exit(1);
}

// Lighthouse and the launcher it brings, from the test folder's pinned packages.
const require = createRequire(path.join(root, 'tests/web/package.json'));
let lighthouse, launcher, desktop;
try {
  lighthouse = (await import(require.resolve('lighthouse'))).default;
  launcher = await import(require.resolve('chrome-launcher'));
  desktop = (await import(require.resolve('lighthouse/core/config/desktop-config.js'))).default;
} catch (e) {
  console.error(`Lighthouse is not installed (${e.message.split('\n')[0]}): run "npm ci --prefix tests/web --no-audit --no-fund"`);
  process.exit(1);
}

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const median = (v) => { const s = [...v].sort((a, b) => a - b), n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };

// One audit of url with a preset, in a Chromium of its own on a new empty profile, with the
// browser tests' switches (no GPU, no network of its own).
async function audit(url, preset) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-lighthouse-'));
  const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const chrome = await launcher.launch({ chromePath: executable('chromium'), chromeFlags: flags, userDataDir: false, logLevel: 'silent' });
  try {
    const r = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories },
      preset === 'desktop' ? desktop : undefined);
    const lhr = r.lhr;
    const scores = Object.fromEntries(categories.map((c) => [c, Math.round(100 * (lhr.categories[c].score ?? 0))]));
    // The audits that cost points: weighted, and not passed in full.
    const lost = [];
    for (const c of categories)
      for (const ref of lhr.categories[c].auditRefs)
        if (ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
          lost.push(`${c}: ${ref.id} (${lhr.audits[ref.id].displayValue || lhr.audits[ref.id].score})`);
    const metrics = Object.fromEntries(['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift']
      .map((id) => [id, lhr.audits[id]?.numericValue]));
    return { scores, lost, metrics, version: lhr.lighthouseVersion, chrome: lhr.environment?.hostUserAgent };
  } finally {
    await chrome.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const trivialdir = trivialPage();
const srv = await serve(site), triv = await serve(trivialdir);
const results = {};
let version = '', agent = '';
try {
  // The site and the trivial page take turns, so that both see the same load on the machine.
  for (const preset of ['mobile', 'desktop'])
    for (let i = 0; i < runs; i++)
      for (const [page, url] of [['site', srv.url], ['trivial page', triv.url]]) {
        const r = await audit(url, preset);
        version = r.version;
        agent = r.chrome;
        (results[`${preset} ${page}`] ??= []).push(r);
      }
} finally {
  await srv.close();
  await triv.close();
  fs.rmSync(trivialdir, { recursive: true, force: true });
}

console.log(`Lighthouse ${version}, ${agent}; ${os.cpus().length} cores, load average ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}; median of ${runs} runs\n`);
console.log('| Preset, page | Performance | Accessibility | Best Practices | SEO | FCP | LCP | TBT | CLS |');
console.log('|---|---|---|---|---|---|---|---|---|');
for (const [name, rs] of Object.entries(results)) {
  const med = (c) => median(rs.map((r) => r.scores[c]));
  const m = (id, f) => f(median(rs.map((r) => r.metrics[id] ?? NaN)));
  console.log(`| ${name} | ${categories.map(med).join(' | ')} | ${m('first-contentful-paint', (v) => `${v.toFixed(0)} ms`)} | ` +
    `${m('largest-contentful-paint', (v) => `${v.toFixed(0)} ms`)} | ${m('total-blocking-time', (v) => `${v.toFixed(0)} ms`)} | ` +
    `${m('cumulative-layout-shift', (v) => v.toFixed(3))} |`);
}
console.log('\nAudits that cost points (in any run):');
for (const [name, rs] of Object.entries(results)) {
  const lost = [...new Set(rs.flatMap((r) => r.lost))];
  console.log(`- ${name}: ${lost.length ? lost.join('; ') : 'none'}`);
}
