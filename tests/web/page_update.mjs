// page_update.mjs: a new version of the site reaches the pages that are open. A copy of the
// site in a folder of the server; a first visit installs the offline copy and says nothing. Then
// the copy becomes a new build (a changed index.html, its worker stamped again by stamp.js); a
// tab opened now finds it: the new worker waits, and every open page of the old build says "A
// new version is ready" in its own language, with "Reload" and "Later". "Later" takes the notice
// away; "Reload" in one tab brings the new build there, and the other tab, whose worker has been
// replaced meanwhile, says so again; its "Reload" brings the new build too, and only the new
// build's cache is left. On every screen of the layout test, in both languages, the notice is in
// a room of its own: in the window, neither over the picture nor over its bottom axis, where a
// cluster's white dwarfs are counted.
//
// Usage: node page_update.mjs --browser chromium|firefox --site DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serve } from './serve.mjs';
import { options, tap, settle, check, session, run } from './harness.mjs';
import { screens, name, viewport, axisBand, bandBox, overlaps } from './screens.mjs';

const opt = options('node page_update.mjs --browser chromium|firefox --site DIR');
const stamp = fileURLToPath(new URL('../../web/stamp.js', import.meta.url));
const template = fileURLToPath(new URL('../../web/sw.js', import.meta.url));
let b; // the browser
let root;

// The notice as the page shows it: shown or not, its words, its role.
const notice = (page) => page.evaluate(() => {
  const u = document.getElementById('update');
  return { shown: !u.hidden && u.getBoundingClientRect().height > 0, text: u.textContent.replace(/\s+/g, ' ').trim(), role: u.getAttribute('role') };
});
async function shows(page, label, words) {
  try {
    await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 30000 });
  } catch { /* reported below */ }
  const n = await notice(page);
  return check(`${label}: the notice shows "${words.join('", "')}" as a status`, n.shown && n.role === 'status' && words.every((w) => n.text.includes(w)),
    JSON.stringify(n));
}
const version = (dir) => /var version = "([0-9a-f]+)";/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))?.[1];
// Which build a page shows: the new one carries a mark of its own.
const build = (page) => page.evaluate(() => (document.querySelector('meta[name="build"]') ? 'new' : 'old'));
const frame = (page) => page.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 20000 });

// The notice in a room of its own on every screen of the layout test, with a cluster whose white
// dwarfs are counted on the bottom axis: in the window, its buttons not covered, and neither
// over the picture nor over its bottom axis band (axisBand: from the count's top to the frame's
// bottom edge).
let band;
async function placed(page, lang) {
  band ??= axisBand(opt);
  for (const vp of screens) {
    const label = `${name(vp)} ${lang}`;
    await page.setViewport(viewport(vp));
    await settle(page);
    await settle(page);
    const m = await page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom }; };
      const covered = [...document.querySelectorAll('#update button')].filter((e) => {
        const r = e.getBoundingClientRect(), hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return !hit || !e.contains(hit);
      }).map((e) => e.id);
      return { iw: innerWidth, ih: innerHeight, notice: box(document.getElementById('update')), picture: box(document.getElementById('screen')), covered };
    });
    const axis = await bandBox(page, band), n = m.notice;
    check(`${label}: the notice in the window, its buttons not covered`, n.l >= -0.5 && n.t >= -0.5 && n.r <= m.iw + 0.5 && n.b <= m.ih + 0.5 &&
      !m.covered.length, JSON.stringify(m));
    check(`${label}: the notice not over the picture, nor over its bottom axis band (${JSON.stringify(axis)})`,
      !overlaps(n, m.picture) && !overlaps(n, axis), JSON.stringify(m));
  }
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
  await settle(page);
}

await run(opt, async ({ start }) => {
  b = await start();
  await session('update', async () => {
    root = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-update-'));
    const dir = path.join(root, 'vevo');
    fs.cpSync(opt.site, dir, { recursive: true });
    const srv = await serve(root);
    const url = srv.url + 'vevo/';
    try {
      // The first visit installs the offline copy; neither it nor the next load says anything.
      const a = await b.open(url + '?lang=en', { label: 'old tab' });
      await a.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((r) => setTimeout(r, 500))));
      check('first visit: the worker installs, without a notice', !(await notice(a)).shown, JSON.stringify(await notice(a)));
      await a.reload();
      await frame(a);
      const ctl = await a.evaluate(() => !!navigator.serviceWorker.controller);
      check('next load: the worker answers it, without a notice', ctl && !(await notice(a)).shown,
        JSON.stringify({ controlled: ctl, ...(await notice(a)) }));

      // A new build: index.html changed, sw.js stamped again from the same file list.
      const old = version(dir);
      const html = path.join(dir, 'index.html');
      fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<title>', '<meta name="build" content="new">\n<title>'));
      const files = JSON.parse(/var files = (\[.*\]);/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1]);
      execFileSync(process.execPath, [stamp, template, path.join(dir, 'sw.js'), dir, ...files]);
      check('new build: stamp.js gives the worker a new version', version(dir) && version(dir) !== old, `${old} -> ${version(dir)}`);

      // A tab opened now still shows the old build, finds the new one, and both tabs say so.
      const c = await b.open(url + '?lang=ja', { label: 'new tab' });
      check('new tab: it shows the old build', (await build(c)) === 'old');
      await c.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await shows(c, 'new tab, in Japanese', ['新しいバージョン', '読み込み直す', 'あとで']);
      await shows(a, 'old tab, in English', ['A new version is ready', 'Reload', 'Later']);
      // The language switch turns its words too. (A tab acts when in front: a headless browser
      // gives a tab behind no animation frames.)
      await a.bringToFront();
      await tap(a, '#lang');
      await settle(a);
      await shows(a, 'old tab, switched to Japanese', ['新しいバージョン', '読み込み直す']);
      await a.evaluate(() => { location.hash = '#cluster=1&age=3.5e9'; });
      await placed(a, 'ja');
      await tap(a, '#lang');
      await settle(a);
      await placed(a, 'en');
      await a.click('#update-later');
      check('old tab: "Later" takes the notice away', !(await notice(a)).shown);

      // "Reload" in the new tab: the new build there, the notice gone.
      await c.bringToFront();
      await Promise.all([c.waitForNavigation({ timeout: 30000 }), c.click('#update-reload')]);
      await frame(c);
      check('new tab: "Reload" brings the new build', (await build(c)) === 'new');
      check('new tab: after the reload, no notice', !(await notice(c)).shown, JSON.stringify(await notice(c)));
      // The old tab's worker has been replaced: it says so again, and its "Reload" brings the new build.
      await shows(a, 'old tab, its worker replaced', ['A new version is ready', 'Reload']);
      await a.bringToFront();
      await Promise.all([a.waitForNavigation({ timeout: 30000 }), a.click('#update-reload')]);
      await frame(a);
      check('old tab: "Reload" brings the new build', (await build(a)) === 'new');
      const left = await a.evaluate(() => caches.keys());
      check('only the new build\'s cache is left', left.length === 1 && left[0].endsWith(' ' + version(dir)), left.join(', '));
      await a.close();
      await c.close();
      check('the server was asked for no missing file', !srv.misses.length, srv.misses.join(' '));
    } finally {
      await srv.close();
    }
  });
}, { site: false, after: [() => root && fs.rmSync(root, { recursive: true, force: true })] });
