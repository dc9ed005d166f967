// harness.mjs: the browser layer that every page test file shares: Debian's Chromium (DevTools
// protocol) and Firefox ESR (WebDriver BiDi), headless in a fresh empty profile, both driven by
// puppeteer-core, which never downloads a browser of its own; page helpers; results.
//
// A test file is run as  node FILE.mjs --browser chromium|firefox --site DIR --modelframe PATH
// and uses:
//   options(usage)         the command line as { browser, site, modelframe, keep, ... } (each
//                          --name value pair); exits 77, CTest's skip, when the site has no
//                          index.html, and 2 on a usage error.
//   browsers               ['chromium', 'firefox'].
//   executable(name)       the browser's program: $VEVO_CHROMIUM or /usr/bin/chromium,
//                          $VEVO_FIREFOX or /usr/bin/firefox-esr.
//   launch(name, { lang, viewport, downloads, touch })  resolves to a browser b; lang ('en',
//                          'ja', ...) sets the preferred languages (navigator.languages,
//                          Accept-Language); viewport is every new page's, default 1280x800 at
//                          device scale 1; downloads is the folder Save writes to (default: a
//                          new temporary one); touch: true makes every page a touch screen
//                          (coarse pointer, no hover, touch events), since Firefox cannot
//                          switch touch page by page (its hasTouch and isMobile are ignored).
//     b.name               'chromium' or 'firefox'.
//     b.browser            puppeteer's Browser, for what this layer does not cover.
//     b.problems           console errors and warnings, page errors and crashes of every page,
//                          as text lines.
//   checkConsole(b)        a check that b.problems is empty.
//     b.open(url, { viewport, label, frames = 1 })  a new page (puppeteer's Page) at url, after
//                          the viewer has drawn `frames` frames (0: do not wait); viewport as
//                          puppeteer's { width, height, deviceScaleFactor, isMobile, hasTouch }.
//     b.save(page, selector = '#save')  taps the element (tap below) and resolves to { name, png }
//                          once the browser has written the download (the file is then removed).
//     b.close()            ends the browser and removes its profile and temporary folders.
//   shot(page, selector = '#screen')  the element as the screen shows it, in device pixels, as
//                          { w, h, rgb } (png.mjs's form); the capture reaches beyond the window
//                          where the element does, without scrolling the page.
//   press(page, key, n = 1)    n presses of a key (puppeteer's key names: 'ArrowUp', '0', ...).
//   tap(page, selector)    clicks the control, first pressing "More" where the page has put it
//                          behind that (a window too small for all the controls).
//   settle(page)           two animation frames: a frame asked for before has been drawn.
//   pageState(page)        the viewer's state as the page publishes it, "1.00 0 1" (mass, step,
//                          style) in body's data-state.
//   waitState(page, want, ms = 10000)  waits until pageState is want; throws with what it shows.
//   canvasBox(page)        the canvas's CSS size, backing store size and image-rendering.
//   check(name, ok, why)   one result line, "ok - name" or "not ok - name: why"; returns ok.
//   session(name, fn)      runs async fn, a failure thrown inside it counted as a failed check,
//                          and prints how long it took and where the time went (see timed).
//   timed(what, promise)   adds the promise's wait to spent[what], printed after each session.
//   finish()               prints "N passed, N failed" and exits 1 when anything failed.
//   run(opt, body, { site = true, after = [] })  a test file's start and finish: serves opt.site
//                          (serve.mjs; site: false serves nothing) and awaits
//                          body({ base, server, start }), where base is the site's address and
//                          start(launchOptions) launches opt.browser as launch does; then checks
//                          each started browser's console, closes them and the server, awaits each
//                          function of after (a model's close, a folder's removal) and finishes.
//                          An error thrown in body is one failed check, "BROWSER ran".
//   skip(reason)           prints the reason and exits 77 (CTest's SKIP_RETURN_CODE).
//
// png.mjs decodes and compares images (decode, differ, enlarge), serve.mjs serves the site on
// 127.0.0.1, model.mjs knows what each key does and draws the expected frames with modelframe.
// snaptable.mjs reads vevo-snap's table of a whole life: the numbers and stages the page must show.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { decode } from './png.mjs';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const here = path.dirname(new URL(import.meta.url).pathname);

export const browsers = ['chromium', 'firefox'];
const programs = {
  chromium: ['VEVO_CHROMIUM', '/usr/bin/chromium', 'chromium'],
  firefox: ['VEVO_FIREFOX', '/usr/bin/firefox-esr', 'firefox-esr'],
};
export function executable(name) {
  const [env, dflt] = programs[name];
  return process.env[env] || dflt;
}

// ---- results ----
const failed = [];
let passed = 0;
export function check(name, ok, why = '') {
  if (ok) passed++;
  else failed.push(`${name}${why ? ': ' + why : ''}`);
  console.log(`${ok ? 'ok' : 'not ok'} - ${name}${ok || !why ? '' : ': ' + why}`);
  return ok;
}
export const spent = {};
export async function timed(what, p) {
  const t = Date.now();
  try { return await p; } finally { spent[what] = (spent[what] || 0) + Date.now() - t; }
}
export async function session(name, fn) {
  const t = Date.now();
  try {
    await fn();
  } catch (e) {
    check(`${name}: session ran to its end`, false, String(e?.message ?? e).split('\n')[0]);
  }
  console.log(`# ${name}: ${((Date.now() - t) / 1000).toFixed(1)} s; so far ` +
    Object.entries(spent).map(([k, v]) => `${k} ${(v / 1000).toFixed(1)} s`).join(', '));
}
const t0 = Date.now();
export function finish() {
  console.log(`# ${((Date.now() - t0) / 1000).toFixed(1)} s`);
  if (failed.length) console.log('# failed:\n#   ' + failed.join('\n#   ').slice(0, 20000));
  // The plain closing line that test runners read.
  console.log(`${passed} passed, ${failed.length} failed`);
  process.exit(failed.length ? 1 : 0);
}
export function skip(reason) {
  console.log(`SKIP: ${reason}`);
  process.exit(77);
}

export function options(usage) {
  const opt = { browser: 'chromium' };
  const a = process.argv.slice(2);
  for (let i = 0; i < a.length; i += 2) {
    if (!a[i].startsWith('--') || a[i + 1] === undefined) {
      console.error(`usage: ${usage}`);
      process.exit(2);
    }
    opt[a[i].slice(2)] = a[i + 1];
  }
  if (!opt.site || !browsers.includes(opt.browser)) {
    console.error(`usage: ${usage}`);
    process.exit(2);
  }
  opt.site = path.resolve(opt.site);
  if (!fs.existsSync(path.join(opt.site, 'index.html')))
    skip(`no site at ${opt.site} (no index.html): configure with Emscripten installed, so that the ` +
      'build makes the site, or build the "web" preset, or name a site with -DVEVO_SITE=DIR');
  return opt;
}

// ---- the browsers ----
// Whatever a browser still asks of the outside world despite the switches and preferences below
// (Chromium looks up its account, update and client servers; Firefox its remote settings) goes to
// a proxy on a closed local port and fails at once: no name lookups, no traffic, no waiting on
// a network that CI does not have. Loopback addresses, which the tests use, bypass the proxy.
const deadProxy = { host: '127.0.0.1', port: 9 };

// Chromium's switches: no GPU, so that the canvas is composited the same way on every machine;
// no network of its own (QUIC, component updates, sync, background fetches); device pixels
// equal CSS pixels unless a test asks otherwise, and sRGB, so that a screenshot holds the
// canvas's values unchanged.
const chromiumArgs = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--force-device-scale-factor=1', '--force-color-profile=srgb',
  `--proxy-server=http://${deadProxy.host}:${deadProxy.port}`,
];

// Firefox's preferences on top of puppeteer's own (which already stop Shield, safe browsing,
// search and add-on updates and health reports): no telemetry, updates, captive-portal and
// connectivity probes, DNS over HTTPS, prefetching, region lookups, remote settings, studies or
// crash-report submission; the dead proxy; one CSS pixel per device pixel; downloads straight into a folder
// without asking.
function firefoxPrefs(downloads, lang, touch) {
  const prefs = {
    'app.update.auto': false, 'app.update.enabled': false, 'app.update.staging.enabled': false,
    'app.shield.optoutstudies.enabled': false, 'app.normandy.enabled': false,
    'toolkit.telemetry.enabled': false, 'toolkit.telemetry.unified': false, 'toolkit.telemetry.archive.enabled': false,
    'toolkit.telemetry.server': '', 'toolkit.telemetry.newProfilePing.enabled': false,
    'toolkit.telemetry.shutdownPingSender.enabled': false, 'toolkit.telemetry.firstShutdownPing.enabled': false,
    'toolkit.telemetry.updatePing.enabled': false, 'toolkit.telemetry.bhrPing.enabled': false,
    'toolkit.coverage.endpoint.base': '', 'toolkit.coverage.opt-out': true,
    'datareporting.usage.uploadEnabled': false,
    'browser.ping-centre.telemetry': false, 'browser.newtabpage.activity-stream.feeds.telemetry': false,
    'browser.newtabpage.activity-stream.telemetry': false, 'browser.newtabpage.activity-stream.feeds.snippets': false,
    'browser.crashReports.unsubmittedCheck.autoSubmit2': false, 'breakpad.reportURL': '',
    'network.captive-portal-service.enabled': false, 'network.connectivity-service.enabled': false,
    'network.trr.mode': 5, 'doh-rollout.disable-heuristics': true,
    'network.dns.disablePrefetch': true, 'network.prefetch-next': false, 'network.predictor.enabled': false,
    'browser.region.network.url': '', 'browser.region.update.enabled': false,
    'browser.safebrowsing.provider.google4.updateURL': '', 'browser.safebrowsing.provider.google.updateURL': '',
    'browser.safebrowsing.provider.mozilla.updateURL': '', 'browser.safebrowsing.update.enabled': false,
    'extensions.blocklist.enabled': false, 'extensions.systemAddon.update.enabled': false,
    'extensions.getAddons.showPane': false, 'browser.discovery.enabled': false,
    'browser.topsites.contile.enabled': false, 'browser.urlbar.quicksuggest.enabled': false,
    'messaging-system.rsexperimentloader.enabled': false, 'nimbus.rollouts.enabled': false,
    'media.gmp-gmpopenh264.enabled': false, 'media.gmp-widevinecdm.enabled': false,
    'browser.aboutwelcome.enabled': false, 'identity.fxaccounts.enabled': false,
    'security.OCSP.enabled': 0, 'security.remote_settings.crlite_filters.enabled': false,
    'security.remote_settings.intermediates.enabled': false,
    'network.proxy.type': 1, 'network.proxy.share_proxy_settings': true,
    'network.proxy.http': deadProxy.host, 'network.proxy.http_port': deadProxy.port,
    'network.proxy.ssl': deadProxy.host, 'network.proxy.ssl_port': deadProxy.port,
    'network.dns.forceResolve': deadProxy.host,
    'layout.css.devPixelsPerPx': '1.0',
    'browser.download.dir': downloads, 'browser.download.folderList': 2, 'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false, 'browser.download.manager.showWhenStarting': false,
    'browser.download.alwaysOpenPanel': false, 'browser.download.panel.shown': true,
    'browser.download.start_downloads_in_tmp_dir': false, 'browser.helperApps.neverAsk.saveToDisk': 'image/png',
  };
  if (lang) prefs['intl.accept_languages'] = lang === 'en' ? 'en-US, en' : `${lang}, en`;
  // A touch screen: a coarse pointer without hover, touch points and touch events.
  if (touch) Object.assign(prefs, {
    'dom.w3c_touch_events.enabled': 1, 'dom.w3c_touch_events.legacy_apis.enabled': true,
    'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1, 'dom.maxtouchpoints.testing.value': 5,
  });
  return prefs;
}

let puppeteer;
function driver() {
  try {
    puppeteer ??= require('puppeteer-core');
  } catch {
    throw new Error(`puppeteer-core is not installed: run "npm ci --prefix ${here} --no-audit --no-fund"`);
  }
  return puppeteer;
}

export async function launch(name, { lang, viewport = { width: 1280, height: 800 }, downloads, touch = false } = {}) {
  if (!programs[name]) throw new Error(`no browser "${name}": ${browsers.join(' or ')}`);
  const exe = executable(name);
  if (!fs.existsSync(exe))
    throw new Error(`no ${name} at ${exe} (Debian's package "${programs[name][2]}"; ${programs[name][0]} names another)`);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), `vevo-${name}-`));
  const profile = path.join(tmp, 'profile');
  const dl = downloads ? path.resolve(downloads) : path.join(tmp, 'downloads');
  fs.mkdirSync(profile);
  fs.mkdirSync(dl, { recursive: true });
  // Chromium emulates touch page by page (hasTouch in the viewport); Firefox ESR's WebDriver
  // BiDi cannot, so there it is the whole browser's, from its preferences.
  const withTouch = (vp) => (touch && name === 'chromium' ? { ...vp, hasTouch: true } : vp);
  const common = { executablePath: exe, headless: true, userDataDir: profile, defaultViewport: withTouch(viewport), timeout: 60000,
    protocolTimeout: 120000, handleSIGINT: false, handleSIGTERM: false, handleSIGHUP: false };
  let browser;
  if (name === 'chromium') {
    const args = [...chromiumArgs];
    // As root Chromium refuses to start with its sandbox.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    if (lang) args.push(`--lang=${lang}`, `--accept-lang=${lang === 'en' ? 'en-US,en' : `${lang},en`}`);
    browser = await driver().launch({ ...common, browser: 'chrome', args,
      env: lang ? { ...process.env, LANGUAGE: lang } : process.env,
      downloadBehavior: { policy: 'allow', downloadPath: dl } });
  } else {
    browser = await driver().launch({ ...common, browser: 'firefox', extraPrefsFirefox: firefoxPrefs(dl, lang, touch) });
  }
  const b = {
    name, browser, downloads: dl, problems: [],
    async open(url, { viewport: vp, label = 'page', frames = 1 } = {}) {
      const page = await browser.newPage();
      watch(page, label, b.problems);
      if (vp) await page.setViewport(withTouch(vp));
      await page.goto(url);
      if (frames) {
        try {
          await page.waitForFunction((n) => Number(document.body.dataset.frames) >= n, { timeout: 20000 }, frames);
        } catch {
          const shown = await page.evaluate(() => document.body.dataset.frames).catch(() => '?');
          throw new Error(`${label}: no frame ${frames} within 20 s (data-frames ${shown})`);
        }
      }
      return page;
    },
    async save(page, selector = '#save') {
      for (const f of fs.readdirSync(dl)) fs.rmSync(path.join(dl, f), { force: true, recursive: true });
      await tap(page, selector);
      // Both browsers write to a temporary name (.crdownload, .part) and rename when done;
      // Firefox first leaves an empty file of the final name beside its .part.
      const end = Date.now() + 10000;
      for (;;) {
        const files = fs.readdirSync(dl);
        const done = files.filter((f) => !/\.(crdownload|part)$/.test(f));
        if (done.length && done.length === files.length) {
          const p = path.join(dl, done[0]);
          // Firefox may write under a name of its own and rename it between the listing and this
          // look (seen under load): gone, it is looked for again.
          let png = null;
          try {
            if (fs.statSync(p).size > 0) png = fs.readFileSync(p);
          } catch (e) {
            if (e.code !== 'ENOENT') throw e;
          }
          if (png) {
            for (const f of done) fs.rmSync(path.join(dl, f), { force: true });
            return { name: done.length === 1 ? done[0] : done.join(', '), png };
          }
        }
        if (Date.now() > end) throw new Error(`no download within 10 s (folder holds: ${files.join(', ') || 'nothing'})`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    async close() {
      const proc = browser.process();
      await Promise.race([browser.close().catch(() => {}), new Promise((r) => setTimeout(r, 10000))]);
      // A browser that did not end when asked is ended by its own process id.
      if (proc && proc.exitCode === null && proc.signalCode === null) proc.kill('SIGKILL');
      fs.rmSync(tmp, { recursive: true, force: true });
    },
  };
  return b;
}

function watch(page, label, problems) {
  page.on('console', (m) => {
    const t = m.type();
    if (t === 'error' || t === 'warn' || t === 'warning' || t === 'assert') problems.push(`${label}: console ${t}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`${label}: page error: ${e?.message ?? e}`));
  page.on('error', (e) => problems.push(`${label}: page crashed: ${e?.message ?? e}`));
}
export function checkConsole(b) {
  return check(`${b.name}: no error or warning in the browser console`, !b.problems.length, '\n  ' + b.problems.join('\n  '));
}

// ---- the page ----
export const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
export const pageState = (page) => page.evaluate(() => document.body.dataset.state);
export async function waitState(page, want, ms = 10000) {
  try {
    await page.waitForFunction((s) => document.body.dataset.state === s, { timeout: ms }, want);
  } catch {
    throw new Error(`the page did not reach state "${want}" (it shows "${await pageState(page).catch(() => '?')}")`);
  }
}
export async function tap(page, selector) {
  const shown = (sel) => page.$eval(sel, (e) => e.getClientRects().length > 0);
  if (!(await shown(selector)) && (await shown('#more-open'))) await page.click('#more-open');
  await page.click(selector);
}
export async function press(page, key, n = 1) {
  for (let i = 0; i < n; i++) await page.keyboard.press(key);
}
export const canvasBox = (page) => page.evaluate(() => {
  const c = document.getElementById('screen'), r = c.getBoundingClientRect();
  return { w: r.width, h: r.height, bw: c.width, bh: c.height, render: getComputedStyle(c).imageRendering };
});

// The element as the page shows it: the browser's own capture of that part of the page, in
// device pixels. When the element reaches outside what the window shows (zoomed, or a small window) the
// capture reaches beyond it, without scrolling the page.
export async function shot(page, selector = '#screen') {
  const r = await page.evaluate((sel) => {
    const b = document.querySelector(sel).getBoundingClientRect(), v = visualViewport;
    return { x: b.left, y: b.top, w: b.width, h: b.height, sx: scrollX, sy: scrollY,
      inside: b.left >= v.offsetLeft && b.top >= v.offsetTop && b.right <= v.offsetLeft + v.width && b.bottom <= v.offsetTop + v.height };
  }, selector);
  const inside = r.inside;
  const png = await timed('capture', page.screenshot({
    clip: { x: r.x + r.sx, y: r.y + r.sy, width: r.w, height: r.h }, captureBeyondViewport: !inside,
  }));
  return timed('decode', Promise.resolve().then(() => decode(Buffer.from(png))));
}

// ---- a test file's start and finish ----
export async function run(opt, body, { site = true, after = [] } = {}) {
  const opened = [];
  let server;
  try {
    if (site) server = await serve(opt.site);
    const start = async (o) => {
      const b = await launch(opt.browser, o);
      opened.push(b);
      return b;
    };
    await body({ base: server?.url, server, start });
    for (const b of opened) checkConsole(b);
  } catch (e) {
    check(`${opt.browser} ran`, false, e.message);
  } finally {
    for (const b of opened) await b.close();
    await server?.close();
    for (const f of after) await f();
  }
  finish();
}
