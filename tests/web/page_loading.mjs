// page_loading.mjs: how the browser edition loads and keeps working offline: over http the module's own file compiled
// while it downloads and the embedded copy never fetched; from file:// the embedded copy; the manifest and its icons;
// two copies of the site in two folders of one server as two apps; the page not moving once it shows;
// after one visit, the page and its keys with the network off; a new build replacing the old copy.
//
// Usage: node page_loading.mjs --browser chromium|firefox --site DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import { serve } from './serve.mjs';
import { options, launch, waitState, check, checkConsole, session, finish } from './harness.mjs';

const opt = options('node page_loading.mjs --browser chromium|firefox --site DIR');
const site = opt.site;
const chromium = opt.browser === 'chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const temps = [];
function tempdir(tag) {
  const d = fs.mkdtempSync(path.join(os.tmpdir(), `vevo-${tag}-`));
  temps.push(d);
  return d;
}
// The site's files, relative to it, with '/' between folders.
function listing(dir) {
  return fs.readdirSync(dir, { recursive: true }).map(String).filter((f) => fs.statSync(path.join(dir, f)).isFile())
    .map((f) => f.split(path.sep).join('/')).sort();
}

let b; // the browser

// A page that records what it asks for and counts the two ways to compile the module, from
// before any script of its own runs. Its console goes to the browser's problems unless a test
// expects errors there (a file missing on purpose).
async function newpage(label, { quiet = true } = {}) {
  const page = await b.browser.newPage();
  page.asked = [];
  page.on('request', (r) => page.asked.push(r.url()));
  if (quiet) {
    page.on('console', (m) => {
      if (['error', 'warn', 'warning', 'assert'].includes(m.type())) b.problems.push(`${label}: console ${m.type()}: ${m.text()}`);
    });
    page.on('pageerror', (e) => b.problems.push(`${label}: page error: ${e?.message ?? e}`));
  }
  // Streaming: compileStreaming or instantiateStreaming; from bytes: compile, or instantiate
  // of bytes rather than of a compiled module.
  await page.evaluateOnNewDocument(() => {
    const calls = window.vevocalls = { streaming: 0, bytes: 0 };
    const W = WebAssembly, wrap = (name, count) => {
      const f = W[name];
      W[name] = function (x) { if (count(x)) calls[count(x)]++; return f.apply(this, arguments); };
    };
    wrap('compileStreaming', () => 'streaming');
    wrap('instantiateStreaming', () => 'streaming');
    wrap('compile', () => 'bytes');
    wrap('instantiate', (x) => (x instanceof W.Module ? '' : 'bytes'));
  });
  return page;
}
const status = (page) => page.evaluate(() => document.getElementById('status').textContent).catch(() => '?');
async function firstframe(page, label) {
  try {
    await page.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 30000 });
    return true;
  } catch {
    check(`${label}: a first frame`, false, `none within 30 s; the status line says "${await status(page)}"`);
    return false;
  }
}
// The canvas's pixels, hashed: the same frame wherever the page came from.
const pixels = (page) => page.evaluate(async () => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const h = await crypto.subtle.digest('SHA-256', d);
  return [...new Uint8Array(h)].map((x) => x.toString(16).padStart(2, '0')).join('');
});
// Right, then Up: the star one step on and one tenth of a solar mass up.
async function keys(page, label) {
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowUp');
  try {
    await waitState(page, '1.10 1 1');
    return check(`${label}: Right and Up take the star to mass 1.10, step 1`, true);
  } catch (e) {
    return check(`${label}: Right and Up take the star to mass 1.10, step 1`, false, e.message);
  }
}
const names = (page) => page.asked.map((u) => new URL(u).pathname.replace(/.*\//, ''));
// The network off: the browser's emulation (DevTools in Chromium, WebDriver BiDi in Firefox);
// the tests take the site's folder away from the server as well, so that whatever still
// reached the server would fail too.
const network = (page, on) => page.setOfflineMode(!on);

// The reference frame: the start frame from file://, which needs no server.
let start;

try {
  b = await launch(opt.browser);

  // From file://: the embedded copy, no manifest, no worker.
  await session('file', async () => {
    const page = await newpage('file');
    await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
    if (!await firstframe(page, 'file')) return;
    start = await pixels(page);
    // Firefox reports no requests for file:// addresses: the page's own script element and its
    // count of the two ways to compile tell instead.
    const used = await page.evaluate(() => ({ embed: !!document.querySelector('script[src="vevo-embed.js"]'), calls: window.vevocalls }));
    check('file: the page compiles the embedded copy and does not fetch vevo.wasm',
      used.embed && used.calls.bytes === 1 && used.calls.streaming === 0 && !names(page).includes('vevo.wasm'), JSON.stringify(used));
    check('file: no manifest link', await page.evaluate(() => !document.querySelector('link[rel="manifest"]')));
    await keys(page, 'file');
    await page.close();
  });

  // Over http the module's own file, compiled while it downloads; the embedded copy never.
  await session('http', async () => {
    const srv = await serve(site);
    try {
      const page = await newpage('http');
      await page.goto(srv.url);
      if (!await firstframe(page, 'http')) return;
      const calls = await page.evaluate(() => window.vevocalls);
      check('http: the module is compiled while it downloads (compileStreaming), once, and not from bytes',
        calls.streaming === 1 && calls.bytes === 0, JSON.stringify(calls));
      check('http: the page asks for vevo.wasm', names(page).includes('vevo.wasm'), names(page).join(' '));
      check('http: the page never asks for the embedded copy', !names(page).includes('vevo-embed.js'), names(page).join(' '));
      check('http: the start frame equals the one from file://', await pixels(page) === start);
      await keys(page, 'http');
      const link = await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.href);
      check('http: the page links its manifest', link === srv.url + 'manifest.webmanifest', String(link));
      // The offline copy, made once the page is up, holds no embedded copy either.
      const cached = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const out = [];
        for (const k of await caches.keys()) for (const r of await (await caches.open(k)).keys()) out.push(r.url);
        return out;
      });
      check('http: the offline copy holds no embedded copy', cached.length > 0 && !cached.some((u) => u.endsWith('/vevo-embed.js')),
        cached.join(' '));
      await page.close();
      check('http: the server was asked for no missing file', !srv.misses.length, srv.misses.join(' '));
    } finally {
      await srv.close();
    }
  });

  // The server that "sh setup.sh web" starts, Python's: it must send vevo.wasm as
  // application/wasm for the module to compile while it downloads.
  // The page does not move once it is seen: where the picture and the controls first show, they
  // stay until after the first frame, on a phone upright and on its side, a projector and a large
  // screen, in both languages. Every animation frame from the start records the places of the
  // parts the eye follows while the page is shown; Chromium also counts its layout shifts.
  await session('steady', async () => {
    const srv = await serve(site);
    const parts = ['screen', 'caption', 'side', 'keys', 'lesson', 'more', 'status', 'h1', 'axes'];
    try {
      for (const [w, h, touch] of [[390, 844, true], [480, 320, true], [1024, 768, false], [1920, 1080, false]])
        for (const lang of ['en', 'ja']) {
          const label = `steady ${w}x${h} ${lang}`;
          const page = await newpage(label);
          await page.setViewport({ width: w, height: h, deviceScaleFactor: 1, isMobile: touch, hasTouch: touch });
          await page.evaluateOnNewDocument((parts) => {
            window.vevoseen = [];
            window.vevoshift = 0;
            if (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes.includes('layout-shift'))
              new PerformanceObserver((l) => { for (const e of l.getEntries()) window.vevoshift += e.value; }).observe({ type: 'layout-shift', buffered: true });
            (function look() {
              requestAnimationFrame(function () {
                const app = document.getElementById('app');
                if (app && app.getClientRects().length && getComputedStyle(app).visibility === 'visible') {
                  const at = {};
                  for (const id of parts) {
                    const shown = (e) => e && getComputedStyle(e).visibility === 'visible' && e.getClientRects().length;
                    // The picture is the frame's canvas, or on a small screen its reduced copy in
                    // the same place once the module runs.
                    let e = id === 'h1' ? document.querySelector('h1') : document.getElementById(id);
                    if (id === 'screen' && !shown(e)) e = document.getElementById('small');
                    const r = shown(e) ? e.getBoundingClientRect() : null;
                    // Where each part begins, and the picture's and the column's size.
                    if (r) at[id] = [r.left, r.top].concat(id === 'screen' || id === 'side' ? [r.width, r.height] : []).map(Math.round).join(',');
                  }
                  window.vevoseen.push(at);
                }
                if (!(Number(document.body && document.body.dataset.frames) >= 1) || window.vevoseen.length < 20)
                  look();
              });
            })();
          }, parts);
          await page.goto(`${srv.url}#lang=${lang}`);
          if (!await firstframe(page, label)) continue;
          await sleep(500);
          const seen = await page.evaluate(() => ({ frames: window.vevoseen, shift: window.vevoshift }));
          const first = seen.frames[0] || {};
          const moved = [];
          for (const f of seen.frames)
            for (const id of parts)
              if (id in f && id in first && f[id] !== first[id] && !moved.includes(id)) moved.push(`${id} ${first[id]} -> ${f[id]}`);
          check(`${label}: the picture and the controls stay where they first show (${seen.frames.length} frames)`,
            seen.frames.length > 0 && 'screen' in first && 'side' in first && !moved.length, moved.join('; ') || JSON.stringify(first));
          if (chromium)
            check(`${label}: no layout shift`, seen.shift === 0, String(seen.shift));
          await page.close();
        }
    } finally {
      await srv.close();
    }
  });

  await session('python', async () => {
    const child = spawn('python3', ['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    try {
      const url = await new Promise((resolve, reject) => {
        let out = '';
        child.stdout.on('data', (d) => {
          out += d;
          const m = /port (\d+)/.exec(out);
          if (m) resolve(`http://127.0.0.1:${m[1]}/`);
        });
        child.on('error', reject);
        child.on('exit', (c) => reject(new Error(`python3 -m http.server ended (${c}) before it served`)));
        setTimeout(() => reject(new Error('python3 -m http.server did not start within 10 s')), 10000);
      });
      for (const [f, type] of [['vevo.wasm', 'application/wasm'], ['manifest.webmanifest', 'application/manifest+json']]) {
        const r = await fetch(url + f);
        check(`python3 -m http.server: sends ${f} as ${type}`, r.ok && r.headers.get('content-type') === type, `${r.status} ${r.headers.get('content-type')}`);
      }
      const page = await newpage('python');
      await page.goto(url);
      if (!await firstframe(page, 'python')) return;
      const calls = await page.evaluate(() => window.vevocalls);
      check('python3 -m http.server: the module is compiled while it downloads', calls.streaming === 1 && calls.bytes === 0, JSON.stringify(calls));
      check('python3 -m http.server: the start frame equals the one from file://', await pixels(page) === start);
      await page.close();
    } finally {
      child.kill();
    }
  });

  // A server without vevo.wasm (a folder copied from an older build, say): the embedded copy
  // instead; without that as well, the status line says that the viewer could not start.
  await session('missing', async () => {
    const dir = tempdir('missing');
    fs.cpSync(site, dir, { recursive: true });
    fs.rmSync(path.join(dir, 'vevo.wasm'));
    const srv = await serve(dir);
    try {
      let page = await newpage('no vevo.wasm', { quiet: false }); // the 404 shows in the console
      await page.goto(srv.url);
      if (await firstframe(page, 'no vevo.wasm')) {
        check('no vevo.wasm on the server: the page falls back to the embedded copy', names(page).includes('vevo-embed.js'), names(page).join(' '));
        check('no vevo.wasm on the server: the same start frame', await pixels(page) === start);
      }
      await page.close();
      fs.rmSync(path.join(dir, 'vevo-embed.js'));
      page = await newpage('no module', { quiet: false });
      await page.goto(srv.url);
      try {
        await page.waitForFunction(() => /could not start/.test(document.body.innerText), { timeout: 30000 });
        check('no module at all: the page says the viewer could not start', true);
      } catch {
        check('no module at all: the page says the viewer could not start', false, `the status line says "${await status(page)}"`);
      }
      await page.close();
    } finally {
      await srv.close();
    }
  });

  // The manifest and its icons; Chromium offers to install the page.
  await session('manifest', async () => {
    const srv = await serve(site);
    try {
      const res = await fetch(srv.url + 'manifest.webmanifest');
      check('manifest: served as application/manifest+json', res.ok && /^application\/manifest\+json/.test(res.headers.get('content-type')),
        `${res.status} ${res.headers.get('content-type')}`);
      let m = {};
      try {
        m = JSON.parse(await res.text());
        check('manifest: valid JSON', true);
      } catch (e) {
        check('manifest: valid JSON', false, e.message);
      }
      check('manifest: an English name and a short name', /stellar evolution/.test(m.name) && m.short_name === 'vevo', `${m.name} / ${m.short_name}`);
      check('manifest: the description in English and Japanese', /Hertzsprung/.test(m.description) && /[\u3040-\u30ff\u4e00-\u9fff]/.test(m.description),
        m.description);
      check('manifest: display standalone', m.display === 'standalone', m.display);
      // Relative addresses, so that the folder works under any path.
      const relative = (u) => typeof u === 'string' && !/^[a-z]+:|^\//i.test(u);
      check('manifest: start_url and scope relative', relative(m.start_url) && relative(m.scope), `${m.start_url} ${m.scope}`);
      const icons = m.icons || [];
      for (const ic of icons) {
        const r = await fetch(new URL(ic.src, srv.url + 'manifest.webmanifest'));
        const buf = Buffer.from(await r.arrayBuffer());
        const png = buf.length > 24 && buf.readUInt32BE(0) === 0x89504e47;
        const size = png ? `${buf.readUInt32BE(16)}x${buf.readUInt32BE(20)}` : '';
        check(`manifest: icon ${ic.src} is a PNG of ${ic.sizes}`, r.ok && png && size === ic.sizes && ic.type === 'image/png', `${r.status} ${size}`);
      }
      // Chromium installs a page whose manifest has an icon of at least 144 pixels.
      check('manifest: an icon of at least 144x144', icons.some((ic) => Number(ic.sizes?.split('x')[0]) >= 144), icons.map((i) => i.sizes).join(' '));
      // An icon of 512 pixels for any use (a launcher's or a splash screen's largest), and a
      // maskable one: a launcher crops that to its own shape, a circle at the least, so it is
      // opaque to its edges and shows nothing but its background outside the circle of 40 % of
      // its width about its centre, which every mask keeps.
      const purposes = (ic) => (ic.purpose || 'any').split(/\s+/);
      check('manifest: an icon of 512x512 for any use', icons.some((ic) => ic.sizes === '512x512' && purposes(ic).includes('any')),
        icons.map((i) => `${i.sizes} ${i.purpose || ''}`).join(', '));
      const masks = icons.filter((ic) => purposes(ic).includes('maskable'));
      check('manifest: a maskable icon of at least 512x512', masks.some((ic) => Number(ic.sizes.split('x')[0]) >= 512), masks.map((i) => i.sizes).join(' '));
      const page0 = await newpage('manifest icons');
      await page0.goto(srv.url + 'licenses.html');
      for (const ic of masks) {
        const r = await page0.evaluate(async (src) => {
          const bmp = await createImageBitmap(await (await fetch(src)).blob());
          const c = document.createElement('canvas');
          c.width = bmp.width;
          c.height = bmp.height;
          const ctx = c.getContext('2d');
          ctx.drawImage(bmp, 0, 0);
          const d = ctx.getImageData(0, 0, c.width, c.height).data, n = c.width, safe = 0.4 * n;
          let clear = 0, outside = 0, inside = 0;
          for (let y = 0; y < n; y++)
            for (let x = 0; x < n; x++) {
              const i = 4 * (y * n + x), bg = d[i] === d[0] && d[i + 1] === d[1] && d[i + 2] === d[2];
              if (d[i + 3] !== 255) clear++;
              // Pixels wholly outside the circle, their farthest corner beyond it.
              if (Math.hypot(Math.abs(x + 0.5 - n / 2) - 0.5, Math.abs(y + 0.5 - n / 2) - 0.5) > safe) { if (!bg) outside++; }
              else if (!bg) inside++;
            }
          return { clear, outside, inside };
        }, ic.src);
        check(`manifest: maskable ${ic.src} is opaque, its picture inside the safe circle`, !r.clear && !r.outside && r.inside > 0,
          JSON.stringify(r));
      }
      await page0.close();
      if (!chromium) return; // the checks below ask Chromium's DevTools
      const page = await newpage('manifest');
      await page.goto(srv.url);
      if (!await firstframe(page, 'manifest')) return;
      const cdp = await page.createCDPSession();
      const got = await cdp.send('Page.getAppManifest');
      check('manifest: Chromium reads it without errors', got.url === srv.url + 'manifest.webmanifest' && !got.errors.length,
        JSON.stringify(got.errors));
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => 1));
      const { installabilityErrors: e } = await cdp.send('Page.getInstallabilityErrors');
      check('manifest: Chromium offers to install the page', !e.length, JSON.stringify(e));
      await page.close();
    } finally {
      await srv.close();
    }
  });

  // Two copies of the site in two folders of one server are two apps, each one app whatever its
  // address adds (a language, a state): Chromium's id of the installed app is the copy's folder.
  await session('app id', async () => {
    if (!chromium) {
      console.log('# app id: not checked in Firefox, which installs no page as an app');
      return;
    }
    const root = tempdir('appid');
    for (const d of ['one', 'two/vevo']) fs.cpSync(site, path.join(root, d), { recursive: true });
    const srv = await serve(root);
    try {
      const ids = {};
      for (const at of ['one/', 'one/?lang=ja#mass=2.0&step=30', 'two/vevo/', 'two/vevo/index.html?lang=en']) {
        const page = await newpage(`app id ${at}`);
        await page.goto(srv.url + at);
        if (!await firstframe(page, `app id ${at}`)) return;
        const cdp = await page.createCDPSession();
        ids[at] = (await cdp.send('Page.getAppId')).appId;
        await page.close();
      }
      const [a, a2, c, c2] = Object.values(ids);
      check('app id: the copy in one/ is one app, whatever its address adds', a === srv.url + 'one/' && a2 === a, JSON.stringify(ids));
      check('app id: the copy in two/vevo/ is another', c === srv.url + 'two/vevo/' && c2 === c, JSON.stringify(ids));
    } finally {
      await srv.close();
    }
  });

  // After one visit, the page opens and works with the network off; a new build replaces the
  // old copy. In a folder below the server's root, as on a school's server.
  await session('offline', async () => {
    const root = tempdir('offline');
    const dir = path.join(root, 'class', 'vevo');
    fs.mkdirSync(path.dirname(dir), { recursive: true });
    fs.cpSync(site, dir, { recursive: true });
    const srv = await serve(root);
    const url = srv.url + 'class/vevo/';
    let page;
    const away = async (off) => {
      if (off) fs.renameSync(dir, dir + '.away');
      await network(page, !off);
      if (!off) fs.renameSync(dir + '.away', dir);
    };
    try {
      page = await newpage('offline');
      await page.goto(url);
      if (!await firstframe(page, 'offline: first visit')) return;
      const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
      check('offline: the worker covers the folder', scope === url, scope);
      // The installed app is the folder's: its identity (the manifest's id, or when it has none,
      // its start_url) is the folder's address, so that two copies of the site on one server
      // are two apps, as they keep two offline copies. A fixed id would be taken from the
      // server's root and make them one.
      if (chromium) {
        const { appId } = await (await page.createCDPSession()).send('Page.getAppId');
        check('offline: the app\'s identity is the folder\'s address', appId === url, appId);
      }
      const copy = await page.evaluate(async () => {
        const out = {};
        for (const k of await caches.keys()) out[k] = (await (await caches.open(k)).keys()).map((r) => r.url).sort();
        return out;
      });
      // Every file of the site but the worker, the embedded copy, the real clusters' members
      // (kept only once a cluster is first chosen) and the icons that only the manifest names (for
      // a launcher or home screen, fetched when the page is installed), in one cache. Kept are the
      // tab's icon that index.html links and the manifest's smallest icon that Chromium takes to
      // offer Install (at least 144 pixels), which it asks for at every load.
      const indexhtml = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
      const tab = [...indexhtml.matchAll(/<link rel="icon" href="([^"]+)"/g)].map((m) => m[1]);
      const icons = JSON.parse(fs.readFileSync(path.join(dir, 'manifest.webmanifest'), 'utf8')).icons;
      const px = (i) => Number(i.sizes.split('x')[0]);
      const install = icons.filter((i) => px(i) >= 144).sort((a, b) => px(a) - px(b))[0].src;
      const launcher = icons.map((i) => i.src).filter((f) => !tab.includes(f) && f !== install);
      const want = listing(dir).filter((f) => f !== 'sw.js' && f !== 'vevo-embed.js' && !launcher.includes(f) && !f.startsWith('clusters/'))
        .map((f) => url + f).sort();
      const got = Object.values(copy);
      check(`offline: one cache holds every file of the site but sw.js, vevo-embed.js, the members and the launcher's icons (${launcher.length})`,
        tab.length > 0 && got.length === 1 && JSON.stringify(got[0]) === JSON.stringify(want), JSON.stringify(copy));
      const oldcache = Object.keys(copy)[0];

      const before = srv.misses.length;
      await away(true);
      for (const [address, tag] of [[url, 'the folder'], [url + 'index.html', 'index.html'], [url + '?lang=en', 'an address with a query']]) {
        await page.goto(address);
        if (await firstframe(page, `offline: ${tag}`))
          check(`offline: ${tag} opens with the start frame`, await pixels(page) === start);
      }
      await page.reload();
      if (await firstframe(page, 'offline: reload')) {
        check('offline: a reload shows the start frame', await pixels(page) === start);
        await keys(page, 'offline');
      }
      // The browser's own check for a new sw.js may go out regardless (Firefox's does, from
      // outside the page); it fails, and the worker in charge stays.
      const reached = srv.misses.slice(before).filter((u) => u !== '/class/vevo/sw.js');
      check('offline: no request of the page reached the server', !reached.length, reached.join(' '));
      await away(false);
      await page.close();

      // A new build: a changed page and the worker's new version, as stamp.js writes them.
      const html = path.join(dir, 'index.html'), sw = path.join(dir, 'sw.js');
      fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<title>', '<title>New build: '));
      const text = fs.readFileSync(sw, 'utf8');
      check('new build: sw.js names its version', /var version = "[0-9a-f]{16}";/.test(text));
      fs.writeFileSync(sw, text.replace(/var version = "[0-9a-f]+";/, 'var version = "0123456789abcdef";'));
      // The visit that finds it still shows the old build and fetches the new one ...
      page = await newpage('new build, first visit');
      await page.goto(url);
      await firstframe(page, 'new build, first visit');
      check('new build: the visit that finds it shows the old build whole', !/New build/.test(await page.title()), await page.title());
      const waiting = await page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        await r.update();
        for (let i = 0; i < 300 && !r.waiting; i++) await new Promise((k) => setTimeout(k, 100));
        return !!r.waiting;
      });
      check('new build: its worker installs and waits for the old pages to close', waiting);
      await page.close();
      // ... and once they are closed, the next visit gets the new build from the new cache, the old cache gone.
      await sleep(500);
      page = await newpage('new build, next visit');
      await page.goto(url);
      if (!await firstframe(page, 'new build, next visit')) return;
      check('new build: the next visit shows the new build', /^New build: /.test(await page.title()), await page.title());
      const left = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return caches.keys();
      });
      check('new build: only the new cache is left', left.length === 1 && left[0].endsWith(' 0123456789abcdef') && left[0] !== oldcache,
        left.join(', '));
      await away(true);
      await page.reload();
      if (await firstframe(page, 'new build, offline'))
        check('new build: offline, the new build opens', /^New build: /.test(await page.title()), await page.title());
      await away(false);
      await page.close();
    } finally {
      if (fs.existsSync(dir + '.away')) fs.renameSync(dir + '.away', dir);
      await srv.close();
    }
  });

  checkConsole(b);
} catch (e) {
  check('the browser ran', false, e.message);
} finally {
  await b?.close();
  for (const d of temps) fs.rmSync(d, { recursive: true, force: true });
}
finish();
