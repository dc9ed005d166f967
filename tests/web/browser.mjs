// browser.mjs: the exactness walk of the browser edition in one headless browser (Chromium or
// Firefox), served on 127.0.0.1 and opened from file://: real key presses and button clicks, the
// canvas as the user sees it compared pixel for pixel, within one unit a channel, with the model
// frame that modelframe draws for the same state; zoom, the saved picture, the status line, and
// a console without errors or warnings throughout.
//
// Usage: node browser.mjs --browser chromium|firefox --site DIR --modelframe PATH [--keep DIR]
// (--keep leaves the model frames in DIR; failing frames are kept and their paths printed.)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { decode, differ, enlarge } from './png.mjs';
import { age as ageForm } from './ageform.mjs';
import { Viewer, models } from './model.mjs';
import { options, shot, press, settle, pageState, waitState, canvasBox, check, session, timed, tap, run } from './harness.mjs';

const opt = options('node browser.mjs --browser chromium|firefox --site DIR --modelframe PATH [--keep DIR]');
const model = models(opt.modelframe, opt.keep);
const faildir = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-browser-failed-'));
let kept = 0;
let b; // the browser
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const text = (page, sel) => page.$eval(sel, (e) => e.textContent);

function keep(name, im) {
  const p = path.join(faildir, `${opt.browser}-${name}`.replace(/[^\w.-]+/g, '_') + '.ppm');
  fs.writeFileSync(p, Buffer.concat([Buffer.from(`P6\n${im.w} ${im.h}\n255\n`), Buffer.from(im.rgb)]));
  return p;
}
// The canvas, enlarged k times when zoomed, against the model frame of a state.
async function expectFrame(page, label, drawn, k = 1) {
  const got = await shot(page);
  const want = k === 1 ? await model.frame(drawn) : enlarge(await model.frame(drawn), k);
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
      await timed('wait', waitState(this.page, want));
    } catch (e) {
      throw new Error(`${this.label}: ${e.message}`);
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
    model.need(states);
    // Between compared frames the keys go on without waiting, as fast typing does: the page
    // may draw their states in fewer frames, as the desktop program would.
    let before = this.v.state, last;
    for (let i = 0; i < n; i++) {
      await press(this.page, key);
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
    await press(this.page, key);
    if (this.v.copy().key(key)) throw new Error(`${key} is not inert in the model`);
    await settle(this.page);
    check(`${this.label} ${key} at ${before}: state unchanged`, (await pageState(this.page)) === before && this.page.url() === url,
      `page shows "${await pageState(this.page)}" at ${this.page.url()}`);
    await this.frame(`after ${key}`);
  }
  // The status line (the page opens in Japanese, so that the picture's captions are the model
  // frame's) names the mass, the age (when given) and the stage; with en, the language switch
  // gives the English line with the English stage, and switching back gives the same line and frame.
  async status(age, ja, en) {
    const line = (await text(this.page, '#status')).replace(/\s+/g, ' ');
    const want = [[`質量 ${this.v.mass}`, { test: (t) => t.includes(`質量 ${this.v.mass}`) }], [ja, { test: (t) => t.includes(ja) }]];
    if (age) want.push([`年齢 ${age} x 10^8 years in words`, { test: (t) => saysAge(t, /年齢 (\S+?年)。/, age, 'ja') }]);
    const missing = want.filter(([, re]) => !re.test(line)).map(([n]) => n);
    check(`${this.label} status line at ${this.v.state} gives ${want.map(([n]) => n).join(', ')}`, !missing.length,
      `"${line}" lacks ${missing.join(', ')}`);
    if (en) {
      await this.page.click('#lang');
      await settle(this.page);
      const eline = (await text(this.page, '#status')).replace(/\s+/g, ' ');
      const ewant = [`Mass ${this.v.mass} solar masses`, en];
      // The age in words: "10.5 billion years", "0 years".
      const emiss = ewant.filter((w) => !eline.includes(w));
      if (age && !saysAge(eline, /age (.+? years)\./, age, 'en')) emiss.push(`age ${age} x 10^8 years in words`);
      check(`${this.label} status line in English gives ${ewant.join(', ')}`, !emiss.length, `"${eline}" lacks ${emiss.join(', ')}`);
      await this.page.click('#lang');
      await settle(this.page);
      const back = (await text(this.page, '#status')).replace(/\s+/g, ' ');
      check(`${this.label} status line back in Japanese`, back === line, `"${back}", was "${line}"`);
      await this.frame('after the language switch and back');
    }
  }
}

// The stage captions in Japanese, and the English of the core's caption table.
const stage = {
  ms: '水素燃焼 (H→He) [主系列星]',
  sub: 'ヘリウムコア収縮 [準巨星]',
  rg: 'ヘリウムコア収縮 [赤色巨星]',
  he: 'ヘリウム燃焼 (He→C,O) [クランプ星/ブルーループ星]',
  agb: '炭素酸素コア収縮 [漸近巨星]',
  pn: '惑星状星雲を経て白色矮星へ',
  wd: '白色矮星へ',
  sn: '超新星爆発',
};
const english = {
  ms: 'Hydrogen burning (H->He) [main-sequence star]',
  sub: 'Helium core contraction [subgiant]',
  rg: 'Helium core contraction [red giant]',
  he: 'Helium burning (He->C,O) [clump star / blue-loop star]',
  agb: 'Carbon-oxygen core contraction [asymptotic giant]',
  pn: 'Through a planetary nebula to a white dwarf',
  wd: 'To a white dwarf',
  sn: 'Supernova explosion',
};

// The age the caption gives (10^8 years, one decimal) in the page's words, read by the pattern re:
// the language's one form (ageform.mjs), within the caption's own rounding of a tenth.
function saysAge(line, re, age, lang) {
  const m = re.exec(line), a = m && ageForm(m[1], lang);
  if (!a) return false;
  return Number(age) === 0 ? a.years === 0 : Math.abs(a.years - Number(age) * 1e8) <= 0.05e8 * (1 + 1e-9) + 0.005 * a.years;
}

// ---- the sessions ----
const sessions = {
  // The desktop program's key help, word for word, on the page in English, but for ESC, which
  // only leaves full screen in a browser.
  async words(base) {
    const page = await b.open(base.replace('lang=ja', 'lang=en'), { label: 'words' });
    const help = ['[0/1]         open/filled circle', '[Up/Down]     change the mass', '[Left/Right]  evolve',
      '[ESC]         leave full screen (the desktop program: close the window)'];
    const all = await page.evaluate(() => document.body.textContent);
    const absent = help.filter((t) => !all.includes(t));
    check('words: the English page holds the key help', !absent.length, `missing: ${absent.join(' | ')}`);
    // The captions and their English, in the help, which makes their rows when first opened.
    await tap(page, '#help-open');
    await page.waitForFunction(() => document.getElementById('help').open);
    const inhelp = await page.evaluate(() => document.getElementById('help').textContent);
    const nocaption = [...Object.values(stage), ...Object.values(english)].filter((t) => !inhelp.includes(t));
    check('words: the help holds the stage captions with their English', !nocaption.length, `missing: ${nocaption.join(' | ')}`);
    await page.close();
  },

  // Keys from the start, without a click: whole lives at 1.0, 5.0 and 10.0 in both symbol
  // styles, the 7.9 -> 8.0 boundary above step 180, the mass bounds, the quit keys and the
  // status line.
  async keys(base) {
    const s = new Session(await b.open(base, { label: 'keys' }), 'keys');
    const box = await canvasBox(s.page);
    check('keys: the canvas is 800x600 at 1x when the page opens', box.w === 800 && box.h === 600 && box.bw === 800 && box.bh === 600,
      JSON.stringify(box));
    check('keys: the status line is an aria-live="polite" region',
      (await s.page.$eval('#status', (e) => e.getAttribute('aria-live'))) === 'polite');
    check('keys: first state is mass 1.00, step 0, filled', (await pageState(s.page)) === '1.00 0 1', await pageState(s.page));
    await s.frame('start');
    await s.status('0.0', stage.ms, english.ms);
    // Mass 1.0, filled disc: every step of the life, the status line at stage boundaries.
    await s.press('ArrowRight', 40);
    await s.status('105.0', stage.sub);
    await s.press('ArrowRight', 20);
    await s.status('114.5', stage.rg, english.rg);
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
    await s.status(null, stage.sn, english.sn);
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
    model.need(acts.map((_, i) => { const v = new Viewer(); for (const [, k] of acts.slice(0, i + 1)) v.key(k); return v.drawn; }));
    // The keys first, on a page of their own (one page at a time: a second open page slows
    // every capture), then the buttons on another.
    const k = new Session(await b.open(base, { label: 'keys2' }), 'keys2');
    const byKeys = [];
    for (const [, key] of acts) byKeys.push(await k.press(key));
    await k.page.close();
    const s = new Session(await b.open(base, { label: 'buttons' }), 'buttons');
    for (const [i, [id, key]] of acts.entries()) {
      const d = differ(await s.click(id, key), byKeys[i], 0);
      check(`buttons: #${id} (action ${i + 1}) gives the frame that ${key} gives`, !d.bad, d.text);
    }
    // The focus ring of a button reached with Tab stays off the picture.
    await press(s.page, 'Tab', 3);
    await settle(s.page);
    await s.frame('with a button focused by Tab');
    // Lower bound at 0.8: the button changes nothing either.
    await s.inert('ArrowDown');
    const before = await pageState(s.page);
    await s.page.click('#mass-down');
    await settle(s.page);
    check('buttons: #mass-down at 0.80 changes nothing', (await pageState(s.page)) === before, await pageState(s.page));
    // A held key repeats (auto-repeat key-downs, as a keyboard sends them).
    const stepBefore = s.v.step;
    for (let i = 0; i < 6; i++) await s.page.keyboard.down('ArrowRight');
    await s.page.keyboard.up('ArrowRight');
    for (let i = 0; i < 6; i++) s.v.key('ArrowRight');
    await s.arrive(`${s.v.mass} ${stepBefore} ${s.v.style}`);
    await s.frame('held Right, six key-downs');
    // A held button repeats: mass-up held for 1.5 s goes up more than one step, and the frame
    // is that of the mass it reached.
    await s.page.hover('#mass-up');
    await s.page.mouse.down();
    await sleep(1500);
    await s.page.mouse.up();
    await settle(s.page);
    await sleep(300);
    await settle(s.page);
    const [m] = (await pageState(s.page)).split(' ');
    const m10 = Math.round(Number(m) * 10);
    check('buttons: holding #mass-up for 1.5 s (after clicks on other buttons) raises the mass more than once', m10 >= s.v.m10 + 2 && m10 <= 100,
      `mass ${m} from ${s.v.mass}`);
    if (Number.isInteger(m10) && m10 >= 8 && m10 <= 100) {
      s.v.m10 = m10;
      await s.frame('held #mass-up');
    }
    await s.page.close();
  },

  // Zoom by whole pixels, and the saved picture against the canvas and the model.
  async zoom(base) {
    const s = new Session(await b.open(base, { label: 'zoom' }), 'zoom');
    await s.press('ArrowRight', 60, 60);
    for (const k of [2, 3, 1]) {
      await s.page.click(`#zoom-${k}`);
      await settle(s.page);
      const box = await canvasBox(s.page);
      check(`zoom: #zoom-${k} makes the canvas ${800 * k}x${600 * k}, backing store 800x600, pixelated`,
        box.w === 800 * k && box.h === 600 * k && box.bw === 800 && box.bh === 600 && box.render === 'pixelated', JSON.stringify(box));
      await expectFrame(s.page, `zoom ${k}x`, s.v.drawn, k);
    }
    // Fit in a 1024x768 window is exactly 1x (the page's layout tests check Fit on every screen).
    await s.page.click('#zoom-fit');
    await settle(s.page);
    const fit = await canvasBox(s.page);
    check('zoom: #zoom-fit in 1024x768 is 800x600', fit.w === 800 && fit.h === 600 && fit.bw === 800 && fit.bh === 600, JSON.stringify(fit));
    await expectFrame(s.page, 'zoom fit 1024x768', s.v.drawn, 1);
    await s.page.click('#zoom-1');
    await settle(s.page);
    await savePictures(s, [
      [[], 'vevo-m1.00-s060.png', 1],
      [[['ArrowUp', 11], ['0', 1], ['ArrowLeft', 55]], 'vevo-m2.10-s005.png', 2],
    ]);
    await s.page.click('#zoom-1');
    await s.page.close();
  },

  // Arrow keys never scroll the page, not even those that change nothing.
  async scroll(base) {
    const s = new Session(await b.open(base, { label: 'scroll', viewport: { width: 640, height: 400 } }), 'scroll');
    // At 2x the picture is larger than the window both ways (Fit never scrolls sideways). The
    // window is too small for all the controls: the zoom is behind "More".
    await tap(s.page, '#zoom-2');
    await settle(s.page);
    await s.page.evaluate(() => scrollTo(0, 0));
    const room = await s.page.evaluate(() => [document.scrollingElement.scrollWidth - innerWidth, document.scrollingElement.scrollHeight - innerHeight]);
    check('scroll: the page can scroll both ways in a 640x400 window', room[0] > 0 && room[1] > 0, JSON.stringify(room));
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowLeft', 'ArrowLeft']) {
      const before = s.v.state;
      await press(s.page, key);
      s.v.key(key);
      await s.arrive(before);
      const at = await s.page.evaluate(() => [scrollX, scrollY]);
      check(`scroll: ${key} at ${before} leaves the page unscrolled`, at[0] === 0 && at[1] === 0, JSON.stringify(at));
    }
    await expectFrame(s.page, 'scroll after the arrows at 2x', s.v.drawn, 2);
    await s.page.close();
  },

  // The same folder opened as a file: keys, a button, and Save.
  async file() {
    const url = pathToFileURL(path.join(opt.site, 'index.html')).href + '?lang=ja';
    const s = new Session(await b.open(url, { label: 'file' }), 'file');
    await s.frame('start');
    await s.press('ArrowRight', 60, 20);
    await s.press('ArrowUp', 3, 3);
    await s.press('0');
    await s.click('mass-up', 'ArrowUp');
    await s.inert('Escape');
    await savePictures(s, [[[], 'vevo-m1.40-s060.png', 1]]);
    await s.page.close();
  },
};

// Save at each [keys, file name, zoom]: the download's name, and its PNG against the model frame
// and against the canvas as shown.
async function savePictures(s, saves) {
  for (const [keys, name, k] of saves) {
    for (const [key, n] of keys) await s.press(key, n, n);
    await s.page.click(`#zoom-${k}`);
    await settle(s.page);
    const got = await b.save(s.page);
    check(`${s.label}: #save at ${s.v.state} downloads ${name}`, got.name === name, got.name);
    let png;
    try {
      png = decode(got.png);
    } catch (e) {
      check(`${s.label}: ${name} is a PNG`, false, e.message);
      continue;
    }
    const canvas = await shot(s.page), want = await model.frame(s.v.drawn);
    const zoomed = k === 1 ? want : enlarge(want, k);
    check(`${s.label}: ${name} (saved at ${k}x) is 800x600 and equals the model frame`, !differ(png, want).bad, differ(png, want).text);
    check(`${s.label}: ${name} equals the canvas as shown at ${k}x`, !differ(enlarge(png, k), canvas).bad && !differ(canvas, zoomed).bad,
      differ(enlarge(png, k), canvas).text || differ(canvas, zoomed).text);
  }
}

await run(opt, async ({ base, server, start }) => {
  // 1024x768: Fit is exactly 1x there. ?lang=ja: the picture's captions are the model frame's.
  b = await start({ viewport: { width: 1024, height: 768 } });
  for (const [name, walk] of Object.entries(sessions)) await session(`${opt.browser} ${name}`, () => walk(base + '?lang=ja'));
  const misses = server.misses.filter((u) => u !== '/favicon.ico');
  check('the server was asked for no missing file', !misses.length, misses.join(', '));
}, { after: [() => model.close(), () => kept || fs.rmSync(faildir, { recursive: true, force: true })] });
