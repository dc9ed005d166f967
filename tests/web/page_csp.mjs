// page_csp.mjs: the site under its security policy. The policy as index.html and licenses.html
// carry it (a meta element ahead of everything it covers) and as the server sends it: strict, the
// same in both pages and in the header; no inline script or style in any page of the site. Then
// the page in use over http, the policy sent as a header, and from file://, the meta element
// alone: the first frame, the help and data dialogs, the table's download (blob:), Save picture,
// Copy link, the offline copy's worker, licenses.html, with no violation reported in the page
// and none in the console, and no file the server lacks (a favicon). Last, that the meta element
// alone is in force: an inline script and style added to a copy are refused, over http without
// the header and from file://.
//
// Usage: node page_csp.mjs --browser chromium|firefox --site DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from './serve.mjs';
import { options, settle, tap, check, session, run } from './harness.mjs';

const opt = options('node page_csp.mjs --browser chromium|firefox --site DIR');
const site = opt.site;
const read = (f) => fs.readFileSync(path.join(site, f), 'utf8');
const metaRe = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/;
const temps = [];
let b; // the browser

// A policy as { directive: [sources] }.
function parse(p) {
  const out = {};
  for (const part of p.split(';').map((s) => s.trim()).filter(Boolean)) {
    const [name, ...sources] = part.split(/\s+/);
    out[name.toLowerCase()] = sources;
  }
  return out;
}
// The sources that apply to a kind of fetch: its own directive, else default-src.
const sources = (pol, name) => pol[name] ?? pol['default-src'] ?? ['*'];

// A page that records every violation its documents report, opened at url once it has its
// listener; frames: the viewer's frames to wait for (0: none).
async function open(url, label, frames = 1) {
  const page = await b.open('about:blank', { label, frames: 0 });
  await page.evaluateOnNewDocument(() => {
    window.vevoviolations = [];
    document.addEventListener('securitypolicyviolation', (e) =>
      window.vevoviolations.push(`${e.effectiveDirective || e.violatedDirective} blocked ${e.blockedURI || '(inline)'} at ${e.sourceFile}:${e.lineNumber}`));
  });
  await page.goto(url);
  if (frames) await page.waitForFunction((n) => Number(document.body.dataset.frames) >= n, { timeout: 20000 }, frames);
  return page;
}
// The violations reported since the last look.
const violations = (page) => page.evaluate(() => (window.vevoviolations ? window.vevoviolations.splice(0) : ['(no listener)']));
async function none(page, label) {
  const v = await violations(page);
  return check(`${label}: no violation of the policy reported`, !v.length, v.join('; '));
}

await run(opt, async ({ start }) => {
  // ---- the policy as written ----
  await session('policy', async () => {
    const index = read('index.html'), lic = read('licenses.html');
    const m = metaRe.exec(index);
    if (!check('index.html carries a Content-Security-Policy meta element', !!m)) return;
    const text = m[1], pol = parse(text);
    // Ahead of every element it must cover: only the charset comes before it in the head.
    for (const [name, html] of [['index.html', index], ['licenses.html', lic]]) {
      const head = html.slice(html.indexOf('<head>') + 6, html.indexOf(metaRe.exec(html)?.[0] ?? '\0'));
      check(`${name}: the policy comes first in the head, after the charset`,
        metaRe.test(html) && !/<(script|link|style|base|img)\b/i.test(head), head.replace(/\s+/g, ' ').slice(0, 200));
    }
    check('licenses.html carries the same policy as index.html', metaRe.exec(lic)?.[1] === text, metaRe.exec(lic)?.[1]);
    // Strict: scripts from the site alone (and its module compiled), nothing inline, nothing
    // from elsewhere, no plugins, no <base> that could turn the site's addresses elsewhere.
    const script = sources(pol, 'script-src');
    check("script-src is 'self' and 'wasm-unsafe-eval' alone", script.length === 2 && script.includes("'self'") && script.includes("'wasm-unsafe-eval'"),
      script.join(' '));
    const loose = [];
    for (const [name, srcs] of Object.entries(pol))
      for (const s of srcs)
        if (/^'unsafe-|^\*$|^(https?|data|blob|filesystem):?$/i.test(s) || /^'(nonce|sha\d+)-/.test(s) || /[*]/.test(s)) loose.push(`${name} ${s}`);
    check('no directive allows inline code, eval, any host, data: or blob:', !loose.length, loose.join(', '));
    for (const d of ['style-src', 'img-src', 'connect-src', 'worker-src', 'manifest-src', 'font-src', 'frame-src', 'media-src']) {
      const s = sources(pol, d);
      check(`${d} is at most 'self'`, s.every((x) => x === "'self'" || x === "'none'"), s.join(' '));
    }
    check("object-src is 'none'", sources(pol, 'object-src').join(' ') === "'none'", sources(pol, 'object-src').join(' '));
    check("base-uri is 'none'", (pol['base-uri'] || []).join(' ') === "'none'", (pol['base-uri'] || ['(missing)']).join(' '));
    // No page of the site has inline script or style, an event handler attribute or a
    // javascript: address.
    const htmls = fs.readdirSync(site).filter((f) => f.endsWith('.html'));
    for (const f of htmls) {
      const html = read(f).replace(/<!--[\s\S]*?-->/g, '');
      const bad = [
        ...[...html.matchAll(/<script\b(?![^>]*\bsrc=)[^>]*>/gi)].map((x) => x[0]),
        ...[...html.matchAll(/<style\b[^>]*>/gi)].map((x) => x[0]),
        ...[...html.matchAll(/<[^>]*\s(style|on[a-z]+)\s*=[^>]*>/gi)].map((x) => x[0]),
        ...[...html.matchAll(/javascript:/gi)].map((x) => x[0]),
      ];
      check(`${f}: no inline script or style, no handler attribute, no javascript: address`, !bad.length, bad.join(' '));
    }
    // The server sends the page's policy as a header, with every file of the site.
    const srv = await serve(site);
    try {
      for (const f of ['', 'licenses.html', 'sw.js', 'vevo.wasm']) {
        const r = await fetch(srv.url + f);
        check(`the tests' server sends the policy with /${f}`, r.ok && r.headers.get('content-security-policy') === text,
          `${r.status} ${r.headers.get('content-security-policy')}`);
      }
    } finally {
      await srv.close();
    }
  });

  b = await start();

  // ---- over http, the policy as a header as well ----
  await session('http', async () => {
    const srv = await serve(site);
    try {
      const page = await open(srv.url + '?lang=en', 'http');
      await none(page, 'http: the first frame');
      // The two dialogs, each closed by its form's own button (method="dialog").
      for (const [opener, closer, id] of [['#help-open', '#help-close', 'help'], ['#data-open', '#data-close', 'data']]) {
        await tap(page, opener);
        await settle(page);
        const opened = await page.$eval(`#${id}`, (d) => d.open);
        await page.click(closer);
        await settle(page);
        check(`http: ${opener} opens the dialog and ${closer} closes it`, opened && !(await page.$eval(`#${id}`, (d) => d.open)));
      }
      // The table's download, a blob: address, as the user gets it.
      await tap(page, '#data-open');
      await page.waitForFunction(() => document.getElementById('csv').href.startsWith('blob:'), { timeout: 5000 });
      const csv = await b.save(page, '#csv');
      check('http: the data dialog downloads vevo-m1.00.csv, the table', csv.name === 'vevo-m1.00.csv' && /^step,/i.test(csv.png.toString()),
        `${csv.name}: ${csv.png.toString().slice(0, 40)}`);
      await page.click('#data-close');
      const png = await b.save(page);
      check('http: Save picture downloads vevo-m1.00-s000.png, a PNG', png.name === 'vevo-m1.00-s000.png' && png.png.readUInt32BE(0) === 0x89504e47,
        png.name);
      // Copy link: copied, or where the browser refuses the clipboard, shown to copy by hand.
      await tap(page, '#copy-link');
      await page.waitForFunction(() => /copied|could not be copied/.test(document.getElementById('status').textContent), { timeout: 5000 })
        .then(() => check('http: Copy link says what it did', true), () => check('http: Copy link says what it did', false));
      await none(page, 'http: dialogs, downloads, Save picture, Copy link');
      // The offline copy's worker, itself under the header's policy: it installs, fills its
      // cache, and answers the next load.
      const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
      check('http: the worker installs', scope === srv.url, scope);
      await page.reload();
      await page.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 20000 });
      const ctl = await page.evaluate(async () => ({ sw: !!navigator.serviceWorker.controller, files: (await Promise.all((await caches.keys())
        .map(async (k) => (await (await caches.open(k)).keys()).length))).reduce((a, n) => a + n, 0) }));
      check('http: the next load is the worker\'s, from its cache', ctl.sw && ctl.files > 10, JSON.stringify(ctl));
      await none(page, 'http: loaded through the worker');
      // licenses.html in its own look, under the same policy.
      await page.goto(srv.url + 'licenses.html');
      const look = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
      check('http: licenses.html has its look (licenses.css)', look === 'rgb(16, 19, 26)', look);
      await none(page, 'http: licenses.html');
      await page.close();
      // The browsers ask for a favicon of every page without one: none asked for is missing.
      check('http: the server was asked for no missing file', !srv.misses.length, srv.misses.join(' '));
    } finally {
      await srv.close();
    }
  });

  // ---- from file://, the meta element alone ----
  await session('file', async () => {
    const page = await open(pathToFileURL(path.join(site, 'index.html')).href, 'file');
    await none(page, 'file: the first frame');
    await tap(page, '#help-open');
    await settle(page);
    await page.click('#help-close');
    await page.goto(pathToFileURL(path.join(site, 'licenses.html')).href);
    const look = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
    check('file: licenses.html has its look (licenses.css)', look === 'rgb(16, 19, 26)', look);
    await none(page, 'file: help, licenses.html');
    await page.close();
  });

  // ---- the meta element alone is in force ----
  // A copy with an inline script and an inline style: over http without the header and from
  // file://, neither applies and each is reported, and the page still works.
  await session('enforced', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-csp-'));
    temps.push(dir);
    fs.cpSync(site, dir, { recursive: true });
    const html = path.join(dir, 'index.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('</body>',
      '<script>window.vevoinline = 1;</script>\n<p id="inline-style" style="color: rgb(1, 2, 3)">x</p>\n</body>'));
    const srv = await serve(dir, { csp: false });
    try {
      for (const [url, tag] of [[srv.url, 'http without the header'], [pathToFileURL(html).href, 'file://']]) {
        const page = await b.browser.newPage(); // its console holds the refusals, on purpose
        await page.evaluateOnNewDocument(() => {
          window.vevoviolations = [];
          document.addEventListener('securitypolicyviolation', (e) => window.vevoviolations.push(e.effectiveDirective || e.violatedDirective));
        });
        const head = srv.url === url ? (await fetch(url)).headers.get('content-security-policy') : null;
        await page.goto(url);
        await page.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 20000 });
        const r = await page.evaluate(() => ({ ran: !!window.vevoinline, colour: getComputedStyle(document.getElementById('inline-style')).color,
          v: window.vevoviolations }));
        check(`enforced, ${tag}: no header, the inline script does not run`, head === null && !r.ran, JSON.stringify({ head, ...r }));
        check(`enforced, ${tag}: the inline style does not apply`, r.colour !== 'rgb(1, 2, 3)', r.colour);
        check(`enforced, ${tag}: both are reported as violations`, r.v.some((d) => d.startsWith('script-src')) && r.v.some((d) => d.startsWith('style-src')),
          r.v.join(' '));
        await page.close();
      }
    } finally {
      await srv.close();
    }
  });

}, { site: false, after: [() => { for (const d of temps) fs.rmSync(d, { recursive: true, force: true }); }] });
