// browser.mjs: the browser edition in Debian's headless Chromium, served on 127.0.0.1 and opened
// from file://: real key presses and button clicks, the canvas as the user sees it (a screenshot at
// device scale 1) compared pixel for pixel, within one unit a channel, with the model frame that
// modelframe draws for the same state; zoom, the saved picture, the status line, and a console
// without errors or warnings throughout.
//
// Usage: node browser.mjs --site DIR --modelframe PATH [--keep DIR]
// (--keep leaves the model frames in DIR; failing frames are kept and their paths printed.)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import { decode, differ, enlarge } from './png.mjs';
import { serve } from './serve.mjs';
import { launch } from './chromium.mjs';

const opt = {};
for (let a = process.argv.slice(2); a.length; a = a.slice(2)) opt[a[0].replace(/^--/, '')] = a[1];
if (!opt.site || !opt.modelframe) {
  console.error('usage: node browser.mjs --site DIR --modelframe PATH [--keep DIR]');
  process.exit(2);
}
const site = path.resolve(opt.site);
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`FAIL: no site at ${site} (no index.html): build the browser edition first with ` +
    '"cmake --preset web && cmake --build --preset web" from the source tree');
  process.exit(1);
}

// ---- results ----
const failed = [];
let passed = 0;
function check(name, ok, why = '') {
  if (ok) passed++;
  else failed.push(`${name}${why ? ': ' + why : ''}`);
  console.log(`${ok ? 'ok' : 'not ok'} - ${name}${ok || !why ? '' : ': ' + why}`);
  return ok;
}
// Where the time goes, printed after each session.
const spent = { capture: 0, decode: 0, model: 0, wait: 0 };
async function timed(what, p) {
  const t = Date.now();
  try { return await p; } finally { spent[what] += Date.now() - t; }
}
const faildir = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-browser-failed-'));
let kept = 0;

// ---- the viewer as documented: what each key does ----
// Mass in tenths of a solar mass, 0.8 to 10.0; steps 0 to the track's last step, 189 below 8
// solar masses and 180 from 8 on. Only 7.9 -> 8.0 can leave the step above the last one; that
// frame is drawn as the last step, Right then does nothing and Left walks down.
const last = (m10) => (m10 >= 80 ? 180 : 189);
class Viewer {
  constructor() { this.m10 = 10; this.step = 0; this.style = 1; }
  copy() { return Object.assign(new Viewer(), this); }
  // True when the desktop program would draw again.
  key(k) {
    if (k === 'ArrowUp' && this.m10 < 100) return ++this.m10, true;
    if (k === 'ArrowDown' && this.m10 > 8) return --this.m10, true;
    if (k === 'ArrowRight' && this.step < last(this.m10)) return ++this.step, true;
    if (k === 'ArrowLeft' && this.step > 0) return --this.step, true;
    if (k === '0' || k === '1') return (this.style = +k), true;
    return false;
  }
  get mass() { return (this.m10 / 10).toFixed(2); }
  get state() { return `${this.mass} ${this.step} ${this.style}`; }
  get drawn() { return [this.m10, Math.min(this.step, last(this.m10)), this.style]; }
}

// ---- model frames, drawn by modelframe in batches while the browser works ----
const modeldir = opt.keep ? path.resolve(opt.keep) : fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-model-'));
fs.mkdirSync(modeldir, { recursive: true });
const made = new Map(); // file name -> promise of its batch
const fname = (m10, step, style) => `m${(m10 / 10).toFixed(2)}-s${String(step).padStart(3, '0')}-w${style}.png`;
function need(states) {
  const todo = states.filter(([m, s, w]) => !made.has(fname(m, s, w)));
  if (!todo.length) return;
  const job = new Promise((resolve, reject) => {
    const p = spawn(opt.modelframe, [modeldir, ...todo.map(([m, s, w]) => `${m / 10}:${s}:${w}`)],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    let err = '';
    p.stderr.on('data', (d) => (err += d));
    p.on('error', (e) => reject(new Error(`cannot run modelframe ${opt.modelframe}: ${e.message}`)));
    p.on('exit', (c) => (c === 0 ? resolve() : reject(new Error(`modelframe failed (${c}): ${err.trim()}`))));
  });
  job.catch(() => {});
  for (const [m, s, w] of todo) made.set(fname(m, s, w), job);
}
async function model(drawn) {
  const n = fname(...drawn);
  need([drawn]);
  await timed('model', made.get(n));
  return decode(fs.readFileSync(path.join(modeldir, n)));
}

// ---- the browser ----
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-downloads-'));
const consoleBad = [];
let browser, server;

function watch(page, label) {
  page.on('console', (m) => {
    const t = m.type();
    if (t === 'error' || t === 'warning' || t === 'assert') consoleBad.push(`${label}: console ${t}: ${m.text()}`);
  });
  page.on('pageerror', (e) => consoleBad.push(`${label}: page error: ${e.message}`));
  page.on('crash', () => consoleBad.push(`${label}: page crashed`));
}

async function open(url, label, viewport) {
  const page = await browser.context.newPage();
  watch(page, label);
  if (viewport) await page.setViewportSize(viewport);
  await page.goto(url);
  try {
    await page.waitForFunction(() => Number(document.body.dataset.frames) >= 1, null, { timeout: 20000 });
  } catch {
    throw new Error(`${label}: no first frame within 20 s (data-frames ${await frames(page)})`);
  }
  return page;
}
const frames = (page) => page.evaluate(() => document.body.dataset.frames).catch(() => '?');
const pagestate = (page) => page.evaluate(() => document.body.dataset.state);
// Two animation frames: a frame that a key asked for has been drawn by then.
const settle = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));

// The canvas as the page shows it: the browser's own capture of that part of the page. The
// DevTools call is cheaper than an element screenshot; the latter serves when the canvas does not
// fit in the window (zoomed, or a small window), since it scrolls and widens the capture.
const cdps = new WeakMap();
async function shot(page) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height, sx: scrollX, sy: scrollY, iw: innerWidth, ih: innerHeight };
  });
  let png;
  if (r.x < 0 || r.y < 0 || r.x + r.w > r.iw || r.y + r.h > r.ih) {
    png = await timed('capture', page.locator('#screen').screenshot({ animations: 'disabled', caret: 'initial' }));
  } else {
    if (!cdps.has(page)) cdps.set(page, await page.context().newCDPSession(page));
    const { data } = await timed('capture', cdps.get(page).send('Page.captureScreenshot',
      { format: 'png', clip: { x: r.x + r.sx, y: r.y + r.sy, width: r.w, height: r.h, scale: 1 } }));
    png = Buffer.from(data, 'base64');
  }
  const t = Date.now();
  try { return decode(png); } finally { spent.decode += Date.now() - t; }
}
function keep(name, im) {
  const p = path.join(faildir, name.replace(/[^\w.-]+/g, '_') + '.ppm');
  fs.writeFileSync(p, Buffer.concat([Buffer.from(`P6\n${im.w} ${im.h}\n255\n`), Buffer.from(im.rgb)]));
  return p;
}
// The canvas, enlarged k times when zoomed, against the model frame of a state.
async function expectFrame(page, label, drawn, k = 1) {
  const got = await shot(page);
  const want = k === 1 ? await model(drawn) : enlarge(await model(drawn), k);
  const d = differ(got, want);
  let why = d.text;
  if (d.bad && kept++ < 10) why += ` (kept: ${keep(label + '-got', got)} ${keep(label + '-want', want)})`;
  check(`${label}: canvas equals the model frame of mass ${(drawn[0] / 10).toFixed(2)} step ${drawn[1]} style ${drawn[2]}${k > 1 ? ` at ${k}x` : ''}`,
    !d.bad, why);
  return got;
}

// A page with the viewer's state as the keys and buttons have made it.
class Session {
  constructor(page, label) { this.page = page; this.label = label; this.v = new Viewer(); }
  // Waits until the page has drawn the frame of the expected state.
  async arrive(before) {
    const want = this.v.state;
    if (want === before) return timed('wait', settle(this.page));
    try {
      await timed('wait', this.page.waitForFunction((s) => document.body.dataset.state === s, want, { timeout: 10000 }));
    } catch {
      throw new Error(`${this.label}: the page did not reach state "${want}" (it shows "${await pagestate(this.page)}")`);
    }
  }
  async frame(tag) { return expectFrame(this.page, `${this.label} ${tag}`, this.v.drawn); }
  // n presses of a key, the frame compared after every `every`-th press and after the last.
  async press(key, n = 1, every = 1) {
    const ahead = this.v.copy(), states = [];
    for (let i = 0; i < n; i++) {
      ahead.key(key);
      if ((i + 1) % every === 0 || i === n - 1) states.push(ahead.drawn);
    }
    need(states);
    // Between compared frames the keys go on without waiting, as fast typing does: the page
    // may draw their states in fewer frames, as the desktop program would.
    let before = this.v.state, last;
    for (let i = 0; i < n; i++) {
      await this.page.keyboard.press(key);
      this.v.key(key);
      if ((i + 1) % every === 0 || i === n - 1) {
        await this.arrive(before);
        last = await this.frame(`${key} #${i + 1}`);
        before = this.v.state;
      }
    }
    return last; // the canvas after the last press
  }
  // A click on a button that must act as the key does.
  async click(id, key) {
    const before = this.v.state;
    await this.page.click(`#${id}`);
    this.v.key(key);
    await this.arrive(before);
    return this.frame(`#${id}`);
  }
  // A key that must change nothing: same state, same frame, same page.
  async inert(key) {
    const url = this.page.url(), before = this.v.state;
    await this.page.keyboard.press(key);
    if (this.v.copy().key(key)) throw new Error(`${key} is not inert in the model`);
    await settle(this.page);
    check(`${this.label} ${key} at ${before}: state unchanged`, (await pagestate(this.page)) === before && this.page.url() === url,
      `page shows "${await pagestate(this.page)}" at ${this.page.url()}`);
    await this.frame(`after ${key}`);
  }
  // The status line names the mass, the age (when given) and the stage in English.
  async status(age, stage, ja) {
    const text = (await this.page.locator('#status').textContent()).replace(/\s+/g, ' ');
    const want = [[`mass ${this.v.mass}`, new RegExp(`\\bmass\\W*${this.v.mass.replace('.', '\\.')}\\b`, 'i')],
      [stage, { test: (t) => t.includes(stage) }]];
    if (age) want.push([`age ${age}`, new RegExp(`\\bage\\W*${age.replace('.', '\\.')}\\b`, 'i')]);
    const missing = want.filter(([, re]) => !re.test(text)).map(([n]) => n);
    check(`${this.label} status line at ${this.v.state} gives ${want.map(([n]) => n).join(', ')}`, !missing.length,
      `"${text}" lacks ${missing.join(', ')}`);
    if (ja) {
      await this.page.click('#lang');
      await settle(this.page);
      const jtext = await this.page.locator('#status').textContent();
      check(`${this.label} status line in Japanese names ${ja}`, jtext.includes(ja), `"${jtext}"`);
      await this.page.click('#lang');
      await settle(this.page);
      const back = (await this.page.locator('#status').textContent()).replace(/\s+/g, ' ');
      check(`${this.label} status line back in English`, back === text, `"${back}", was "${text}"`);
      await this.frame('after the language switch');
    }
  }
}

// English stage words of the README's caption table.
const stage = {
  ms: 'Hydrogen burning (H->He) [main-sequence star]',
  sub: 'Helium core contraction [subgiant]',
  rg: 'Helium core contraction [red giant]',
  he: 'Helium burning (He->C,O) [clump star / blue-loop star]',
  agb: 'Carbon-oxygen core contraction [asymptotic giant]',
  pn: 'Through a planetary nebula to a white dwarf',
  wd: 'To a white dwarf',
  sn: 'Supernova explosion',
};

const canvasbox = (page) => page.evaluate(() => {
  const c = document.getElementById('screen'), r = c.getBoundingClientRect();
  return { w: r.width, h: r.height, bw: c.width, bh: c.height, render: getComputedStyle(c).imageRendering };
});

// ---- the sessions ----
const sessions = {
  // Keys from the start, without a click: whole lives at 1.0, 5.0 and 10.0 in both symbol
  // styles, the 7.9 -> 8.0 boundary above step 180, the mass bounds, the quit keys and the
  // status line.
  async keys(base) {
    const s = new Session(await open(base, 'keys'), 'keys');
    const box = await canvasbox(s.page);
    check('keys: the canvas is 800x600 at 1x when the page opens', box.w === 800 && box.h === 600 && box.bw === 800 && box.bh === 600,
      JSON.stringify(box));
    check('keys: the status line is an aria-live="polite" region',
      (await s.page.locator('#status').getAttribute('aria-live')) === 'polite');
    // The desktop program's key help and the README's English captions, on the page.
    const help = ['[0/1]         open/filled circle', '[Up/Down]     change the mass', '[Left/Right]  evolve', '[ESC]  close the window'];
    const all = await s.page.evaluate(() => document.body.textContent);
    const absent = [...help, ...Object.values(stage)].filter((t) => !all.includes(t));
    check('keys: the page holds the key help and the English stage captions', !absent.length, `missing: ${absent.join(' | ')}`);
    check('keys: first state is mass 1.00, step 0, filled', (await pagestate(s.page)) === '1.00 0 1', await pagestate(s.page));
    await s.frame('start');
    await s.status('0.0', stage.ms, '水素燃焼 (H→He) [主系列星]');
    // Mass 1.0, filled disc: every step of the life, the status line at stage boundaries.
    await s.press('ArrowRight', 40);
    await s.status('105.0', stage.sub);
    await s.press('ArrowRight', 20);
    await s.status('114.5', stage.rg, 'ヘリウムコア収縮 [赤色巨星]');
    await s.press('ArrowRight', 10);
    await s.status('119.3', stage.he);
    await s.press('ArrowRight', 80);
    await s.status('120.4', stage.agb);
    await s.press('ArrowRight', 39);
    await s.status(null, stage.wd);
    await s.inert('ArrowRight');
    // Mass 5.0, open circle: every third step of the life backwards.
    await s.press('0');
    await s.press('ArrowUp', 40, 10);
    await s.press('ArrowLeft', 189, 3);
    await s.inert('ArrowLeft');
    // Mass 10.0, filled disc: the upper bound, then every third step of the supernova's life.
    await s.press('1');
    await s.press('1'); // again while filled: draws the same frame
    await s.press('ArrowUp', 50, 10);
    await s.inert('ArrowUp');
    await s.press('ArrowRight', 180, 3);
    await s.status(null, stage.sn);
    await s.inert('ArrowRight');
    // 7.9 at step 185, then Up: drawn as step 180, Right does nothing, Left walks down.
    await s.press('ArrowDown', 21, 7);
    await s.press('ArrowRight', 5);
    await s.status(null, stage.wd);
    await s.press('ArrowUp');
    await s.status(null, stage.sn, '超新星爆発');
    await s.inert('ArrowRight');
    await s.press('ArrowLeft', 6);
    await s.status(null, stage.agb);
    // Down to the lower bound, open circle.
    await s.press('0');
    await s.press('ArrowDown', 72, 8);
    await s.inert('ArrowDown');
    await s.press('ArrowLeft', 179, 30);
    for (const k of ['Escape', 'q', 'Q']) await s.inert(k);
    await s.page.close();
  },

  // Buttons against keys: the same actions give the same frames; holding repeats.
  async buttons(base) {
    const acts = [['step-on', 'ArrowRight'], ['step-on', 'ArrowRight'], ['style-open', '0'], ['mass-up', 'ArrowUp'],
      ['mass-up', 'ArrowUp'], ['step-back', 'ArrowLeft'], ['style-filled', '1'], ['mass-down', 'ArrowDown'],
      ['style-filled', '1'], ['step-back', 'ArrowLeft'], ['step-back', 'ArrowLeft'], ['mass-down', 'ArrowDown'],
      ['mass-down', 'ArrowDown'], ['mass-down', 'ArrowDown'], ['mass-down', 'ArrowDown']];
    need(acts.map((_, i) => { const v = new Viewer(); for (const [, k] of acts.slice(0, i + 1)) v.key(k); return v.drawn; }));
    // The keys first, on a page of their own (one page at a time: a second open page slows
    // every capture), then the buttons on another.
    const k = new Session(await open(base, 'keys2'), 'keys2');
    const byKeys = [];
    for (const [, key] of acts) {
      byKeys.push(await k.press(key));
    }
    await k.page.close();
    const b = new Session(await open(base, 'buttons'), 'buttons');
    for (const [i, [id, key]] of acts.entries()) {
      const d = differ(await b.click(id, key), byKeys[i], 0);
      check(`buttons: #${id} (action ${i + 1}) gives the frame that ${key} gives`, !d.bad, d.text);
    }
    // The focus ring of a button reached with Tab stays off the picture.
    for (let i = 0; i < 3; i++) await b.page.keyboard.press('Tab');
    await settle(b.page);
    await b.frame('with a button focused by Tab');
    // Lower bound at 0.8: the button changes nothing either.
    await b.inert('ArrowDown');
    const before = await pagestate(b.page);
    await b.page.click('#mass-down');
    await settle(b.page);
    check('buttons: #mass-down at 0.80 changes nothing', (await pagestate(b.page)) === before, await pagestate(b.page));
    // A held key repeats (auto-repeat key-downs, as a keyboard sends them).
    const stepBefore = b.v.step;
    for (let i = 0; i < 6; i++) await b.page.keyboard.down('ArrowRight');
    await b.page.keyboard.up('ArrowRight');
    for (let i = 0; i < 6; i++) b.v.key('ArrowRight');
    await b.arrive(`${b.v.mass} ${stepBefore} ${b.v.style}`);
    await b.frame('held Right, six key-downs');
    // A held button repeats: mass-up held for 1.5 s goes up more than one step, and the frame
    // is that of the mass it reached.
    await b.page.hover('#mass-up');
    await b.page.mouse.down();
    await b.page.waitForTimeout(1500);
    await b.page.mouse.up();
    await settle(b.page);
    await b.page.waitForTimeout(300);
    await settle(b.page);
    const [m] = (await pagestate(b.page)).split(' ');
    const m10 = Math.round(Number(m) * 10);
    check('buttons: holding #mass-up for 1.5 s (after clicks on other buttons) raises the mass more than once', m10 >= b.v.m10 + 2 && m10 <= 100,
      `mass ${m} from ${b.v.mass}`);
    if (Number.isInteger(m10) && m10 >= 8 && m10 <= 100) {
      b.v.m10 = m10;
      await b.frame('held #mass-up');
    }
    await b.page.close();
  },

  // Zoom by whole pixels, and the saved picture against the canvas and the model.
  async zoom(base) {
    const s = new Session(await open(base, 'zoom'), 'zoom');
    await s.press('ArrowRight', 60, 60);
    for (const k of [2, 3, 1]) {
      await s.page.click(`#zoom-${k}`);
      await settle(s.page);
      const box = await canvasbox(s.page);
      check(`zoom: #zoom-${k} makes the canvas ${800 * k}x${600 * k}, backing store 800x600, pixelated`,
        box.w === 800 * k && box.h === 600 * k && box.bw === 800 && box.bh === 600 && box.render === 'pixelated', JSON.stringify(box));
      await expectFrame(s.page, `zoom ${k}x`, s.v.drawn, k);
    }
    for (const vp of [{ width: 1280, height: 800 }, { width: 2600, height: 1900 }]) {
      await s.page.setViewportSize(vp);
      await s.page.click('#zoom-fit');
      await settle(s.page);
      const box = await canvasbox(s.page), k = box.w / 800;
      const most = Math.max(1, Math.floor(Math.min(vp.width / 800, vp.height / 600)));
      check(`zoom: #zoom-fit in ${vp.width}x${vp.height} is a whole multiple from 1 to ${most}`,
        Number.isInteger(k) && k >= 1 && k <= most && box.h === 600 * k && box.bw === 800 && box.bh === 600, JSON.stringify(box));
      if (Number.isInteger(k) && k >= 1) await expectFrame(s.page, `zoom fit ${vp.width}x${vp.height}`, s.v.drawn, k);
    }
    await s.page.setViewportSize({ width: 1280, height: 800 });
    await s.page.click('#zoom-1');
    await settle(s.page);
    const saves = [
      [[], 'vevo-m1.00-s060.png', 1],
      [[['ArrowUp', 11], ['0', 1], ['ArrowLeft', 55]], 'vevo-m2.10-s005.png', 2],
    ];
    for (const [keys, name, k] of saves) {
      for (const [key, n] of keys) await s.press(key, n, n);
      await s.page.click(`#zoom-${k}`);
      await settle(s.page);
      const [dl] = await Promise.all([s.page.waitForEvent('download', { timeout: 10000 }), s.page.click('#save')]);
      check(`save: #save at ${s.v.state} downloads ${name}`, dl.suggestedFilename() === name, dl.suggestedFilename());
      let png;
      try {
        png = decode(fs.readFileSync(await dl.path()));
      } catch (e) {
        check(`save: ${name} is a PNG`, false, e.message);
        continue;
      }
      const canvas = await shot(s.page), want = await model(s.v.drawn);
      const zoomedModel = k === 1 ? want : enlarge(want, k);
      check(`save: ${name} (saved at ${k}x) is 800x600 and equals the model frame`, !differ(png, want).bad, differ(png, want).text);
      check(`save: ${name} equals the canvas as shown at ${k}x`, !differ(enlarge(png, k), canvas).bad && !differ(canvas, zoomedModel).bad,
        differ(enlarge(png, k), canvas).text || differ(canvas, zoomedModel).text);
    }
    await s.page.click('#zoom-1');
    await s.page.close();
  },

  // Arrow keys never scroll the page, not even those that change nothing.
  async scroll(base) {
    const s = new Session(await open(base, 'scroll', { width: 640, height: 400 }), 'scroll');
    const room = await s.page.evaluate(() => [document.scrollingElement.scrollWidth - innerWidth, document.scrollingElement.scrollHeight - innerHeight]);
    check('scroll: the page can scroll both ways in a 640x400 window', room[0] > 0 && room[1] > 0, JSON.stringify(room));
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowLeft', 'ArrowLeft']) {
      const before = s.v.state;
      await s.page.keyboard.press(key);
      s.v.key(key);
      await s.arrive(before);
      const at = await s.page.evaluate(() => [scrollX, scrollY]);
      check(`scroll: ${key} at ${before} leaves the page unscrolled`, at[0] === 0 && at[1] === 0, JSON.stringify(at));
    }
    await s.frame('after the arrows');
    await s.page.close();
  },

  // The same folder opened as a file.
  async file() {
    const url = pathToFileURL(path.join(site, 'index.html')).href;
    const s = new Session(await open(url, 'file'), 'file');
    await s.frame('start');
    await s.press('ArrowRight', 60, 20);
    await s.press('ArrowUp', 3, 3);
    await s.press('0');
    await s.inert('Escape');
    await s.page.close();
  },
};

const t0 = Date.now();
try {
  server = await serve(site);
  browser = await launch({ downloads });
  for (const [name, run] of Object.entries(sessions)) {
    const t = Date.now();
    try {
      await run(server.url);
    } catch (e) {
      check(`${name}: session ran to its end`, false, e.message.split('\n')[0]);
    }
    console.log(`# ${name}: ${((Date.now() - t) / 1000).toFixed(1)} s; so far ` +
      Object.entries(spent).map(([k, v]) => `${k} ${(v / 1000).toFixed(1)} s`).join(', '));
  }
  const misses = server.misses.filter((u) => u !== '/favicon.ico');
  check('the server was asked for no missing file', !misses.length, misses.join(', '));
  check('no error or warning in the browser console', !consoleBad.length, '\n  ' + consoleBad.join('\n  '));
} catch (e) {
  check('the browser ran', false, e.message);
} finally {
  await browser?.close();
  await server?.close();
  fs.rmSync(downloads, { recursive: true, force: true });
  if (!opt.keep) fs.rmSync(modeldir, { recursive: true, force: true });
  if (!kept) fs.rmSync(faildir, { recursive: true, force: true });
}
console.log(`# ${passed} passed, ${failed.length} failed, ${((Date.now() - t0) / 1000).toFixed(1)} s`);
if (failed.length) {
  console.log('# failed:\n#   ' + failed.join('\n#   ').slice(0, 20000));
  process.exit(1);
}
