// page_layout.mjs: the page on a classroom's screens. For a table of viewports (phones with touch
// at device scale 3, tablets at 2, laptops and projectors at 1), in both languages: no horizontal
// scrolling, nothing cut off, the whole picture and the mass, step and star buttons in view,
// touch targets of 44 CSS px, the picture at the size the Fit rule gives for its room and as large
// as the controls allow and never smaller than before the controls were rearranged; at a whole
// factor the model frame enlarged by it pixel for pixel, enlarged otherwise without smoothing,
// reduced with it. The controls a lesson uses all the time (mass, step, Play, both sliders) in view
// and not covered, every other one in view or one press of "More" away, also with the cluster's
// controls in place; the captions as text above a picture too small for its own. The cluster's age
// and turn-off in view without scrolling on every screen, in both languages, with and without
// three kept tracks, in the captions' text where it shows, and while the cluster plays, following
// the picture. Then Fit at widths between whole factors, and full screen.
//
// Usage: node page_layout.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
// (--snap, or $VEVO_SNAP, names vevo-snap, which draws the English picture; the Japanese one is
// the model frame.)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { options, shot, check, session, settle, pageState, press, waitState, run } from './harness.mjs';
import { snapTable, snapRun, fields } from './snaptable.mjs';
import { ageOk } from './ageform.mjs';
import { models, Viewer } from './model.mjs';
import { decode, differ, enlarge } from './png.mjs';
import { screens, name, viewport } from './screens.mjs';

const opt = options('node page_layout.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');
const model = models(opt.modelframe, opt.keep);
const start = new Viewer().drawn;
model.need([start]);

// The start frame in a language: the model frame in Japanese, vevo-snap's picture in English.
let english;
function startFrame(lang) {
  if (lang === 'ja') return model.frame(start);
  if (!english) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-layout-'));
    try {
      snapRun(opt, ['--lang', 'en', '-o', path.join(dir, 'start.png')]);
      english = decode(fs.readFileSync(path.join(dir, 'start.png')));
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }
  return english;
}

// The screens on which the cluster's controls must find room too: the classroom's nine and 800x600,
// where the strip under the picture has no room for them. The other two (the Chromebook at
// 125 %, 480x320) have the lesson's in view and the rest one press away without them, and with
// three kept tracks 480x320 scrolls its column to the legend.
const withCluster = new Set(['320x480@1', '390x844@3', '844x390@3', '768x1024@2', '820x1180@2', '1024x768@1', '1024x768@2',
  '1366x768@1', '1920x1080@1', '3840x2160@1', '800x600@1']);
const mainControls = ['mass-down', 'mass-up', 'step-back', 'step-on', 'style-open', 'style-filled'];
// What a lesson uses all the time, in view without scrolling on every screen; in the cluster view
// the age slider stands in for the step slider.
const lessonControls = ['mass-down', 'mass-up', 'step-back', 'step-on', 'play', 'mass-slider', 'step-slider'];
const clusterControls = ['mass-down', 'mass-up', 'step-back', 'step-on', 'play', 'mass-slider', 'age-slider'];

// The picture's CSS width on each screen before this layout (main at fd8ddbc, Chromium, English
// and Japanese alike, each page opened afresh at the screen's size and read from the canvas's
// getBoundingClientRect()): the picture may grow, never shrink. Firefox showed the upright
// phones and tablets 12 px narrower then, for the page's scroll bar.
const before = {
  '390x844@3': 374, '844x390@3': 498.65, '768x1024@2': 752, '820x1180@2': 800, '1024x768@2': 800,
  '1024x768@1': 800, '1366x768@1': 1002, '1093x614@1.25': 796.79, '1920x1080@1': 1418, '3840x2160@1': 2858,
  '320x480@1': 304, '480x320@1': 256, '800x600@1': 576,
};

// The fitting rule, in device pixels: s, the largest scale at which the frame fits
// the room; a whole factor n where n reaches 90 % of s, else s itself, the picture then as many
// whole device pixels as fit.
function fitRule(room, dpr) {
  const s = Math.min(room.w / 800, room.h / 600) * dpr;
  const n = Math.floor(s);
  if (n >= 1 && n >= 0.9 * s) return { whole: n, w: 800 * n, h: 600 * n, s };
  return { whole: 0, w: Math.floor(800 * s), h: Math.floor(600 * s), s };
}

// What the page shows, in CSS pixels: the picture (the canvas on screen), its room, the controls.
const measure = (page) => page.evaluate(() => {
  const box = (e) => { const r = e.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom, w: r.width, h: r.height }; };
  const shown = [...document.querySelectorAll('canvas')].find((c) => !c.hidden && getComputedStyle(c).display !== 'none' &&
    getComputedStyle(c).visibility !== 'hidden');
  const view = document.getElementById('view');
  const visible = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  return {
    iw: innerWidth, ih: innerHeight, dpr: devicePixelRatio,
    sw: document.scrollingElement.scrollWidth,
    room: { w: view.getBoundingClientRect().width, h: view.getBoundingClientRect().height },
    canvas: shown ? { id: shown.id, render: getComputedStyle(shown).imageRendering, ...box(shown) } : null,
    side: box(document.getElementById('side')), status: box(document.getElementById('status')),
    buttons: [...document.querySelectorAll('#app button')].filter(visible).map((e) => ({ id: e.id || e.textContent, ...box(e),
      clipped: e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1 })),
    // Anything of the page that reaches past the window's right edge.
    beyond: [...document.querySelectorAll('#app *')].filter(visible).filter((e) => e.getBoundingClientRect().right > innerWidth + 0.5)
      .map((e) => e.id || e.tagName).slice(0, 5),
  };
});

// A lit pixel of the frame enlarged without smoothing keeps its own colour somewhere in its block,
// and no other colour appears. Colours match within one unit a channel, as the model frame's
// rounding of the track's colour differs from the browser's by one (see png.mjs's differ).
const near = (a, i, b, j) => Math.abs(a[i] - b[j]) <= 1 && Math.abs(a[i + 1] - b[j + 1]) <= 1 && Math.abs(a[i + 2] - b[j + 2]) <= 1;
function keptByNearest(got, frame) {
  const sx = got.w / frame.w, sy = got.h / frame.h;
  const colours = new Set();
  for (let i = 0; i < frame.w * frame.h; i++) colours.add((frame.rgb[3 * i] << 16) | (frame.rgb[3 * i + 1] << 8) | frame.rgb[3 * i + 2]);
  const own = (r, g, b) => {
    for (let dr = -1; dr <= 1; dr++) for (let dg = -1; dg <= 1; dg++) for (let db = -1; db <= 1; db++)
      if (colours.has(((r + dr) << 16) | ((g + dg) << 8) | (b + db))) return true;
    return false;
  };
  let foreign = 0, lost = 0;
  for (let i = 0; i < got.w * got.h; i++)
    if (!own(got.rgb[3 * i], got.rgb[3 * i + 1], got.rgb[3 * i + 2])) foreign++;
  for (let y = 0; y < frame.h; y++)
    for (let x = 0; x < frame.w; x++) {
      const i = 3 * (y * frame.w + x);
      if (frame.rgb[i] + frame.rgb[i + 1] + frame.rgb[i + 2] < 60) continue;
      let found = false;
      for (let Y = Math.max(0, Math.floor(y * sy) - 1); Y < Math.min(got.h, Math.ceil((y + 1) * sy) + 1) && !found; Y++)
        for (let X = Math.max(0, Math.floor(x * sx) - 1); X < Math.min(got.w, Math.ceil((x + 1) * sx) + 1); X++)
          if (near(got.rgb, 3 * (Y * got.w + X), frame.rgb, i)) { found = true; break; }
      if (!found) lost++;
    }
  return { foreign, lost };
}

// Grey levels of the frame reduced to w x h by averaging each output pixel's area (the faithful
// reduction), by picking one frame pixel per output pixel (nearest), and of an image as shown.
function grey(im) {
  const g = new Float64Array(im.w * im.h);
  for (let i = 0; i < g.length; i++) g[i] = 0.2126 * im.rgb[3 * i] + 0.7152 * im.rgb[3 * i + 1] + 0.0722 * im.rgb[3 * i + 2];
  return g;
}
function reductions(frame, w, h) {
  const f = grey(frame), area = new Float64Array(w * h), near = new Float64Array(w * h);
  const sx = frame.w / w, sy = frame.h / h;
  for (let Y = 0; Y < h; Y++)
    for (let X = 0; X < w; X++) {
      let s = 0, a = 0;
      for (let y = Math.floor(Y * sy); y < Math.min(frame.h, Math.ceil((Y + 1) * sy)); y++)
        for (let x = Math.floor(X * sx); x < Math.min(frame.w, Math.ceil((X + 1) * sx)); x++) {
          const wt = (Math.min(x + 1, (X + 1) * sx) - Math.max(x, X * sx)) * (Math.min(y + 1, (Y + 1) * sy) - Math.max(y, Y * sy));
          s += wt * f[y * frame.w + x];
          a += wt;
        }
      area[Y * w + X] = s / a;
      near[Y * w + X] = f[Math.floor((Y + 0.5) * sy) * frame.w + Math.floor((X + 0.5) * sx)];
    }
  return { area, near };
}
const meandiff = (a, b) => { let s = 0; for (let i = 0; i < a.length; i++) s += Math.abs(a[i] - b[i]); return s / a.length; };

function crop(im, w, h) {
  if (im.w === w && im.h === h || im.w < w || im.h < h || im.w > w + 1 || im.h > h + 1) return im;
  const rgb = new Uint8Array(w * h * 3);
  for (let y = 0; y < h; y++) rgb.set(im.rgb.subarray(3 * y * im.w, 3 * (y * im.w + w)), 3 * y * w);
  return { w, h, rgb };
}

// Everything the page must hold to on one screen; label names the screen and the language.
async function checkScreen(page, label, vp, lang) {
  const m = await measure(page);
  check(`${label}: no horizontal scrolling`, m.sw <= m.iw, `scroll width ${m.sw} in a window ${m.iw} wide`);
  check(`${label}: nothing reaches past the right edge`, !m.beyond.length, m.beyond.join(', '));
  if (!check(`${label}: the picture is shown`, m.canvas !== null)) return;
  const c = m.canvas;
  check(`${label}: the whole picture is in the window`, c.l >= 0 && c.t >= 0 && c.r <= m.iw + 0.01 && c.b <= m.ih + 0.01, JSON.stringify(c));
  const out = mainControls.map((id) => m.buttons.find((e) => e.id === id) || { id, missing: true })
    .filter((e) => e.missing || e.l < 0 || e.t < 0 || e.r > m.iw || e.b > m.ih);
  check(`${label}: the mass, step and star buttons are in the window`, !out.length, JSON.stringify(out));
  const small = m.buttons.filter((e) => e.w < 44 || e.h < 44);
  check(`${label}: every button is at least 44x44 CSS px`, !small.length, small.map((e) => `${e.id} ${e.w}x${e.h}`).join(', '));
  const clipped = m.buttons.filter((e) => e.clipped);
  check(`${label}: no button's words are cut off`, !clipped.length, clipped.map((e) => e.id).join(', '));
  // The room the controls leave: left of them when they are beside the picture, above the
  // status line when they are below it.
  const beside = m.side.l >= c.r;
  const left = beside ? { w: m.side.l, h: m.ih } : { w: m.iw, h: m.status.t };
  check(`${label}: the picture takes at least 90 % of the width or the height the controls leave`,
    c.w >= 0.9 * left.w || c.h >= 0.9 * left.h, `picture ${c.w}x${c.h}, left ${left.w}x${left.h} (${beside ? 'beside' : 'below'})`);
  check(`${label}: the controls are ${vp.width > vp.height ? 'beside' : 'below'} the picture`,
    beside === (vp.width > vp.height), JSON.stringify({ side: m.side, canvas: c }));
  const want = fitRule(m.room, m.dpr);
  const got = { w: Math.round(c.w * m.dpr), h: Math.round(c.h * m.dpr) };
  const tol = want.whole ? 0 : 1;
  check(`${label}: Fit gives ${want.whole ? `the whole factor ${want.whole}` : `scale ${want.s.toFixed(3)}`} for a room of ${m.room.w}x${m.room.h}`,
    Math.abs(got.w - want.w) <= tol && Math.abs(got.h - want.h) <= tol, `picture ${got.w}x${got.h} device px, want ${want.w}x${want.h}`);
  // The pixels. A browser may widen a capture whose edge falls inside a device pixel by that
  // pixel; the picture is the device pixels it covers.
  const frame = await startFrame(lang);
  const im = crop(await shot(page, `#${c.id}`), got.w, got.h);
  if (want.whole) {
    const d = differ(im, enlarge(frame, want.whole));
    check(`${label}: the picture is the model frame enlarged ${want.whole} times`, !d.bad, d.text);
  } else if (want.s >= 1) {
    const k = keptByNearest(im, frame);
    check(`${label}: enlarged without smoothing: only the frame's colours, every lit pixel kept`, !k.foreign && !k.lost,
      `${k.foreign} device pixels of other colours, ${k.lost} lit pixels lost`);
  } else {
    const r = reductions(frame, im.w, im.h), g = grey(im);
    const shown = meandiff(g, r.area), nearest = meandiff(r.near, r.area);
    check(`${label}: reduced closer to the area average than picking pixels does`, shown < nearest,
      `mean difference from the area average ${shown.toFixed(2)}, nearest pixels ${nearest.toFixed(2)}`);
  }
  if (vp.width === 1920 && vp.height === 1080)
    check(`${label}: the picture is at least 864 px high`, c.h >= 864, `${c.h}`);
  check(`${label}: the picture is no smaller than before (${before[name(vp)]} px wide)`, c.w >= before[name(vp)] - 0.01, `${c.w}`);
  await captionLine(page, label, lang, c);
  await reach(page, label, lessonControls);
}

// Where on the page a control is, and whether a press at its centre reaches it.
const where = (page, ids) => page.evaluate((ids) => ids.map((id) => {
  const e = document.getElementById(id);
  if (!e || !e.getClientRects().length) return { id, out: 'not shown' };
  const r = e.getBoundingClientRect();
  if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5)
    return { id, out: `at ${Math.round(r.left)},${Math.round(r.top)}-${Math.round(r.right)},${Math.round(r.bottom)} in ${innerWidth}x${innerHeight}` };
  const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  if (!hit || !(hit === e || e.contains(hit))) return { id, out: `covered by ${hit ? hit.id || hit.tagName : 'nothing'}` };
  return { id };
}).filter((x) => x.out), ids);

// Every control the page offers (not those it hides on purpose: full screen's own, the cluster's
// until they exist), by id.
const offered = (page) => page.evaluate(() => [...document.querySelectorAll('#side button, #side select, #side input, #side a')]
  .filter((e) => !e.closest('[hidden]') && e.id !== 'more-open').map((e) => e.id));

// The lesson's controls in view with the page unscrolled; each other control in view too, or in
// view after one press of "More" (which then closes with Esc).
async function reach(page, label, lesson) {
  const at = await page.evaluate(() => [scrollX, scrollY]);
  check(`${label}: the page opens unscrolled`, at[0] === 0 && at[1] === 0, JSON.stringify(at));
  // Nothing over the picture: its middle and, 2 px in, its corners are the picture's own.
  const over = await page.evaluate(() => {
    const c = [...document.querySelectorAll('canvas')].find((e) => !e.hidden && getComputedStyle(e).visibility !== 'hidden');
    const r = c.getBoundingClientRect();
    return [[0.5, 0.5], [0, 0], [1, 0], [0, 1], [1, 1]].map(([fx, fy]) => {
      const hit = document.elementFromPoint(r.left + 2 + fx * (r.width - 4), r.top + 2 + fy * (r.height - 4));
      return hit === c ? null : `${fx},${fy}: ${hit ? hit.id || hit.tagName : 'nothing'}`;
    }).filter(Boolean);
  });
  check(`${label}: nothing covers the picture`, !over.length, over.join('; '));
  const out = await where(page, lesson);
  check(`${label}: ${lesson.join(', ')} in view, not covered`, !out.length, JSON.stringify(out));
  const rest = (await offered(page)).filter((id) => !lesson.includes(id));
  const away = (await where(page, rest)).map((x) => x.id);
  if (!away.length) return;
  const more = await where(page, ['more-open']);
  if (!check(`${label}: "More" in view where ${away.join(', ')} are not`, !more.length, JSON.stringify(more))) return;
  await page.click('#more-open');
  await settle(page);
  const still = await where(page, away);
  check(`${label}: one press of "More" shows ${away.join(', ')}`, !still.length, JSON.stringify(still));
  await page.keyboard.press('Escape');
  await settle(page);
  const back = await page.evaluate(() => ({ open: !!document.querySelector('dialog[open]'), focus: document.activeElement.id }));
  check(`${label}: Esc closes "More", the focus back on its button`, !back.open && back.focus === 'more-open', JSON.stringify(back));
}

// The captions as the page's text above the picture: shown exactly where the picture's own
// (16 frame pixels high) would be under 12 CSS px, then at least 12 px high, whole, just above
// the picture, hidden from a screen reader (the status line says the same), and at the start
// saying the start's mass and stage in the page's language.
const startStage = { en: 'Hydrogen burning (H->He) [main-sequence star]', ja: '水素燃焼 (H→He) [主系列星]' };
async function captionLine(page, label, lang, c) {
  const t = await page.evaluate(() => {
    const e = document.getElementById('caption'), r = e.getBoundingClientRect();
    return { shown: !e.hidden && e.getClientRects().length > 0, text: e.textContent, size: parseFloat(getComputedStyle(e).fontSize),
      hidden: e.getAttribute('aria-hidden'), whole: e.scrollWidth <= e.clientWidth + 1 && e.scrollHeight <= e.clientHeight + 1,
      l: r.left, t: r.top, r: r.right, b: r.bottom };
  });
  const want = 16 * c.w / 800 < 12;
  check(`${label}: the captions as text ${want ? 'above' : 'not above'} a picture ${c.w} px wide (its own ${(16 * c.w / 800).toFixed(1)} px high)`,
    t.shown === want, JSON.stringify(t));
  if (!want || !t.shown) return;
  check(`${label}: the captions' text is at least 12 px, whole, hidden from a screen reader`, t.size >= 12 && t.whole && t.hidden === 'true',
    JSON.stringify(t));
  check(`${label}: the captions' text is just above the picture`, t.t >= -0.5 && t.b <= c.t + 0.5 && c.t - t.b <= 16 && t.l < c.r && t.r > c.l,
    `text ${JSON.stringify(t)}, picture ${JSON.stringify(c)}`);
  check(`${label}: the captions' text says the mass and the stage in the page's language`,
    t.text.includes('1.00') && t.text.includes(startStage[lang]), t.text);
}

// Windows whose room is 1.05 to 3.2 times the frame's width, high enough for the width to decide.
const factors = [1.05, 1.11, 1.12, 1.5, 1.75, 1.95, 2.05, 2.5, 2.95, 3.2];
// Either side of the 90 % threshold, the picture's CSS size worked out by hand: in a room 888 px
// wide (s = 1.11) 1 is 90.09 % of s, so the picture is 1x; at 896 px (s = 1.12) 1 is 89.3 % of s,
// so the picture fills the room, 896 x 672. A threshold of 89 % or 91 % turns one of them over.
const threshold = { 1.11: { room: 888, w: 800, h: 600 }, 1.12: { room: 896, w: 896, h: 672 } };
async function betweenFactors(b, base) {
  const page = await b.open(`${base}?lang=ja`, { label: 'between', viewport: { width: 1600, height: 1200, deviceScaleFactor: 1 } });
  for (const f of factors) {
    // The room is the window less the controls' column and the margins, which the test reads
    // from the page once and then widens the window by what is missing. Rounded, not raised:
    // 800 x 1.11 is a hair above 888 in binary, and a room of 889 px lies past the threshold.
    const wide = Math.round(800 * f);
    let vp = { width: wide + 224, height: Math.ceil(600 * f) + 120, deviceScaleFactor: 1 };
    await page.setViewport(vp);
    await settle(page);
    let m = await measure(page);
    vp = { ...vp, width: vp.width + wide - m.room.w };
    await page.setViewport(vp);
    await settle(page);
    m = await measure(page);
    const ratio = m.room.w / 800, label = `Fit in ${vp.width}x${vp.height} (room ${(ratio).toFixed(3)} frames wide)`;
    if (!check(`${label}: the room is as wide as meant and the width decides`, Math.abs(ratio - f) < 0.002 && m.room.h >= 600 * ratio,
      JSON.stringify(m.room))) continue;
    const c = m.canvas, want = fitRule(m.room, 1);
    check(`${label}: the picture fits in its room and the window`, c.w <= m.room.w && c.h <= m.room.h && c.r <= m.iw && c.b <= m.ih,
      JSON.stringify(c));
    check(`${label}: Fit gives ${want.whole ? `${want.whole}x` : `scale ${want.s.toFixed(3)}`}`,
      Math.abs(c.w - want.w) <= (want.whole ? 0 : 1) && Math.abs(c.h - want.h) <= (want.whole ? 0 : 1), `${c.w}x${c.h}, want ${want.w}x${want.h}`);
    const t = threshold[f];
    if (t) {
      check(`${label}: by hand, ${t.w === 800 ? '1x' : 'the picture fills the room'} (${t.w}x${t.h})`,
        m.room.w === t.room && c.w === t.w && c.h === t.h, `room ${m.room.w} wide, picture ${c.w}x${c.h}`);
    }
    if (want.whole) {
      const d = differ(await shot(page), enlarge(await model.frame(start), want.whole));
      check(`${label}: the picture is the model frame enlarged ${want.whole} times`, !d.bad, d.text);
    }
  }
  await page.close();
}

// A press of a control, through "More" where it is behind it.
async function tap(page, selector) {
  if (!(await page.$eval(selector, (e) => e.getClientRects().length > 0))) await page.click('#more-open');
  await page.click(selector);
}

// Full screen: the picture alone at the largest fit of the room that its own controls leave
// (a band below it, or a column at its right with as much kept free at its left), in the middle
// of that room; the keys still work.
async function fullScreen(b, base) {
  const page = await b.open(`${base}?lang=ja`, { label: 'full', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } });
  await tap(page, '#full');
  try {
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  } catch {
    check('full screen: the button makes the picture full screen', false, 'no full-screen element within 5 s');
    await page.close();
    return;
  }
  await settle(page);
  const m = await page.evaluate(() => {
    const e = document.fullscreenElement, c = document.getElementById('screen').getBoundingClientRect();
    const o = document.getElementById('overlay').getBoundingClientRect();
    return { id: e.id, w: e.clientWidth, h: e.clientHeight, sw: innerWidth, sh: innerHeight, c: { l: c.left, t: c.top, w: c.width, h: c.height },
      o: { l: o.left, t: o.top, r: o.right, b: o.bottom } };
  });
  check('full screen: the picture\'s room fills the window, now the screen', m.id === 'view' && m.w === m.sw && m.h === m.sh, JSON.stringify(m));
  const beside = m.o.l > 0, cw = m.o.r - m.o.l;
  const room = beside ? { l: cw, t: 0, w: m.w - 2 * cw, h: m.h } : { l: 0, t: 0, w: m.w, h: m.o.t };
  const want = fitRule(room, 1);
  check(`full screen: the picture at the largest fit of the room its controls leave ${beside ? 'beside' : 'below'} it, in its middle`,
    Math.abs(m.c.w - want.w) <= 1 && Math.abs(m.c.h - want.h) <= 1 &&
    Math.abs(m.c.l - (room.l + (room.w - m.c.w) / 2)) <= 1 && Math.abs(m.c.t - (room.t + (room.h - m.c.h) / 2)) <= 1,
    `${JSON.stringify(m.c)}, want ${want.w}x${want.h} in ${JSON.stringify(room)}`);
  await page.keyboard.press('ArrowRight');
  await settle(page);
  check('full screen: the keys still work', (await pageState(page)) === '1.00 1 1', await pageState(page));
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => document.fullscreenElement === null);
  await settle(page);
  const back = await measure(page);
  check('full screen: leaving it restores the page', back.canvas.r <= back.side.l && back.canvas.h <= back.room.h + 0.01, JSON.stringify(back.canvas));
  await page.close();
}

// The cluster's two facts a class reads, its age and its turn-off, in view with the page
// unscrolled: some text on the screen, whole (not cut off or ellipsed, nor any box around it), says
// both: the age as a teacher writes it and the turn-off's mass. At 3.5 billion years the turn-off
// is 1.30 solar masses (vevo-snap's cluster table).
const facts = { en: ['3.5 billion years', '1.30'], ja: ['35億年', '1.30'] };
async function factsInView(page, label, lang) {
  const got = await page.evaluate((want) => {
    const seen = (e) => {
      if (e.closest('[hidden]') || e.getClientRects().length === 0 || getComputedStyle(e).visibility === 'hidden') return false;
      const r = e.getBoundingClientRect();
      if (r.top < 0 || r.left < 0 || r.bottom > innerHeight + 0.5 || r.right > innerWidth + 0.5) return false;
      for (let p = e; p && p !== document.body; p = p.parentElement)
        if (p.scrollWidth > p.clientWidth + 1 && getComputedStyle(p).overflowX !== 'visible') return false;
      return true;
    };
    // The text as drawn (innerText): a part the page hides is not said.
    const says = [...document.querySelectorAll('#app *')].filter((e) => want.every((w) => (e.innerText ?? e.textContent).includes(w)));
    // The smallest elements that say both: each must be whole and in view.
    const least = says.filter((e) => !says.some((o) => o !== e && e.contains(o)));
    return { inview: least.filter(seen).map((e) => e.id || e.tagName), all: least.map((e) => e.id || e.tagName) };
  }, facts[lang]);
  check(`${label}: the cluster's age and turn-off (${facts[lang].join(', ')}) whole and in view without scrolling`, got.inview.length > 0,
    JSON.stringify(got));
  // Above a picture too small for its own captions, their text says both too.
  const caption = await page.$eval('#caption', (e) => (e.hidden || !e.getClientRects().length ? null : e.textContent));
  if (caption !== null)
    check(`${label}: the captions' text above the picture says the age and the turn-off`, facts[lang].every((w) => caption.includes(w)), caption);
}

// The turn-off as vevo-snap's cluster table at an age gives it: the heaviest star on the main
// sequence, "above" where that is the heaviest of all, "none" where there is none.
const turnoffs = new Map();
function snapTurnoff(years) {
  if (!turnoffs.has(years)) {
    const rows = snapRun(opt, ['--cluster', '--age', String(years), '--csv', '-']).toString('utf8').trim().split('\n').slice(1).map(fields);
    const ms = rows.filter((f) => /main-sequence star/.test(f[9]));
    turnoffs.set(years, !ms.length ? 'none' : ms.at(-1) === rows.at(-1) ? 'above' : ms.at(-1)[0]);
  }
  return turnoffs.get(years);
}
// The ages and turn-offs a text says, in the language's forms ("3.5 billion years", "35億年";
// "turn-off 1.30", "Turn-off at 1.30", "転向点 1.30", "above", 「より上」).
const agesIn = { en: /\d[\d,.]*(?: billion| million)? years/g, ja: /(?:\d+億)?(?:\d+万)?\d*(?:\.\d+)?年/g };
function turnoffIn(text, lang) {
  const m = lang === 'en' ? /[Tt]urn-off(?:\sat)?\s([\d.]+)|[Tt]urn-off\s(above)|turn-off:\s(none)|(No star is on the main sequence)/.exec(text)
    : /転向点\s?([\d.]+)(?![\d.]|\sより上)|転向点(?:は)?\s?[\d.]+\s(?:太陽質量)?より上|転向点：(なし)|(主系列の星はもうありません)/.exec(text);
  if (!m) return null;
  return m[1] ?? (m[2] || /より上/.test(m[0]) ? 'above' : 'none');
}
// While the cluster plays, the age and the turn-off of the frame shown stand in view, whole, in
// some text that follows the picture: read at a few moments of play, each in the same task as
// the frame's age the page publishes, against vevo-snap's turn-off at that age.
async function factsWhilePlaying(page, label, lang) {
  await page.evaluate(() => { location.hash = '#mass=1.0&cluster=1&age=1e8'; });
  await page.waitForFunction(() => Number(document.body.dataset.age) === 1e8, { timeout: 10000 });
  await settle(page);
  const play = await page.$('#play');
  await play.click();
  await page.waitForFunction(() => document.body.dataset.playing === '1', { timeout: 5000 });
  const bad = [], seen = [];
  for (let i = 0; i < 3; i++) {
    await new Promise((r) => setTimeout(r, 400));
    const got = await page.evaluate(() => {
      const inview = (e) => {
        if (e.closest('[hidden]') || e.getClientRects().length === 0 || getComputedStyle(e).visibility === 'hidden') return false;
        const r = e.getBoundingClientRect();
        if (r.width < 2 || r.top < 0 || r.left < 0 || r.bottom > innerHeight + 0.5 || r.right > innerWidth + 0.5) return false;
        for (let p = e; p && p !== document.body; p = p.parentElement)
          if (p.scrollWidth > p.clientWidth + 1 && getComputedStyle(p).overflowX !== 'visible') return false;
        return true;
      };
      return { age: Number(document.body.dataset.age), playing: document.body.dataset.playing,
        texts: [...document.querySelectorAll('#app *')].filter((e) => !e.closest('dialog') && inview(e)).map((e) => e.innerText ?? e.textContent) };
    });
    if (got.playing !== '1') break;
    const want = snapTurnoff(got.age);
    const ok = got.texts.some((t) => turnoffIn(t, lang) === want && (t.match(agesIn[lang]) || []).some((a) => ageOk(a.trim(), lang, got.age)));
    seen.push(`${got.age}: ${want}`);
    if (!ok) bad.push(`at ${got.age} years (turn-off ${want}) no text in view says both`);
  }
  await play.click();
  await page.waitForFunction(() => document.body.dataset.playing === '0', { timeout: 5000 }).catch(() => {});
  check(`${label}: while the cluster plays, its age and turn-off in view, following the picture (${seen.join('; ')})`,
    seen.length >= 2 && !bad.length, bad.join('; '));
}

// The cluster's controls as the cluster module shows them: its switch and Keep, the age slider
// in the step slider's place, three kept tracks, each entry its swatch, mass and remove button.
// The page's layout follows them by itself; the picture keeps its size and place.
async function clusterView(page, label, lang = 'en') {
  const box = () => page.evaluate(() => { const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  const was = await box();
  // The cluster's facts in view without kept tracks, then with three.
  await page.evaluate(() => { location.hash = '#mass=1.0&star=filled&cluster=1&age=3.5e9'; });
  await page.waitForFunction(() => !document.getElementById('age-block').hidden && /Cluster at|星団の年齢/.test(document.getElementById('status').textContent),
    { timeout: 10000 });
  await settle(page);
  await factsInView(page, `${label}, no kept track`, lang);
  // The cluster's own controls, by a link: the age control for the step slider, three kept
  // tracks in the legend (each remove button named here by its track's mass, for the report).
  await page.evaluate(() => { location.hash = '#mass=1.0&step=0&star=filled&cluster=1&age=3.5e9&keep=5.0,2.0,1.0'; });
  await page.waitForFunction(() => document.querySelectorAll('#legend li button').length === 3 && !document.getElementById('age-block').hidden,
    { timeout: 10000 });
  await page.evaluate(() => {
    for (const li of document.querySelectorAll('#legend li')) li.querySelector('button').id = `kept-${/\d+\.\d/.exec(li.textContent)[0]}`;
  });
  await settle(page);
  await settle(page);
  const now = await box();
  check(`${label}: with the cluster's controls the picture keeps its size and place`, now.every((v, i) => Math.abs(v - was[i]) < 0.01),
    `${was} then ${now}`);
  await reach(page, label, [...clusterControls, 'kept-5.0', 'kept-2.0', 'kept-1.0']);
  await factsInView(page, `${label}, three kept tracks`, lang);
  // Each kept track's mass written where a class sees it, not only as a button's name: some text
  // of its entry, drawn (not clipped to a pixel), says it.
  const masses = await page.$$eval('#legend li', (l) => l.map((li) => [...li.querySelectorAll('*')]
    .filter((e) => e.children.length === 0 && e.getBoundingClientRect().width > 4 && getComputedStyle(e).display !== 'none' &&
      getComputedStyle(e).clipPath === 'none')
    .map((e) => e.textContent).join(' ')));
  check(`${label}: the legend shows the masses 5.0, 2.0 and 1.0 (${JSON.stringify(masses)})`,
    masses.length === 3 && ['5.0', '2.0', '1.0'].every((m, i) => masses[i].includes(m)));
}

// The captions' text follows the state, in the page's language, with the status line's age.
async function captionFollows(b, base) {
  const table = snapTable(opt);
  const page = await b.open(`${base}?lang=en`, { label: 'caption', viewport: viewport(screens[0]) });
  await press(page, 'ArrowUp', 11);
  await press(page, 'ArrowRight', 150);
  await waitState(page, '2.10 150 1');
  await page.waitForFunction(() => !document.getElementById('status').textContent.startsWith('Step 0 '));
  const row = table(21).rows[150];
  for (const lang of ['en', 'ja']) {
    const t = await page.evaluate(() => ({ caption: document.getElementById('caption').textContent, status: document.getElementById('status').textContent }));
    const age = lang === 'en' ? /Age:\s(.*?) · /.exec(t.caption) : /年齢:\s(.*?)　/.exec(t.caption);
    check(`caption ${lang}: at 2.10 and step 150 the text says the mass, the stage of vevo-snap's table and the status line's age`,
      t.caption.includes('2.10') && t.caption.includes(row[lang]) && !!age && t.status.includes(age[1]), JSON.stringify(t));
    if (lang === 'en') {
      await tap(page, '#lang');
      await page.waitForFunction(() => document.documentElement.lang === 'ja');
      await settle(page);
      // The switch rewrites its own words under the press; "More"'s dialog closes all the same.
      check('caption: the language switch pressed in "More" closes it', !(await page.evaluate(() => !!document.querySelector('dialog[open]'))));
    }
  }
  // In the cluster the status line says the cluster's age in words of its own ("1.1 billion
  // years"): the text says it the same way. Japanese first, as the page now is.
  await tap(page, '#cluster');
  await page.waitForFunction(() => /^(星団|Cluster)/.test(document.getElementById('status').textContent));
  for (const lang of ['ja', 'en']) {
    if (lang === 'en') {
      await tap(page, '#lang');
      await page.waitForFunction(() => document.documentElement.lang === 'en' && /^Cluster/.test(document.getElementById('status').textContent));
      await settle(page);
    }
    const t = await page.evaluate(() => ({ caption: document.getElementById('caption').textContent, status: document.getElementById('status').textContent }));
    const age = lang === 'en' ? /Age:\s(.*?) · /.exec(t.caption) : /年齢:\s(.*?)　/.exec(t.caption);
    const said = lang === 'en' ? /^Cluster at (.*?)\. /.exec(t.status) : /^星団の年齢 (.*?)。/.exec(t.status);
    check(`caption ${lang}: in the cluster the text says the cluster's age as the status line does`,
      !!age && !!said && age[1] === said[1] && t.caption.includes('2.10'), JSON.stringify(t));
  }
  await page.close();
}

await run(opt, async ({ base, start }) => {
  for (const touch of [false, true]) {
    const b = await start({ touch });
    const mine = screens.filter((vp) => !!vp.touch === touch);
    // English: a page opened afresh on each screen. Japanese: one page taken through them all
    // by resizing, which is the other way a page meets a screen.
    await session(`${opt.browser} layout${touch ? ' with touch' : ''}, English`, async () => {
      for (const vp of mine) {
        const page = await b.open(`${base}?lang=en`, { label: name(vp), viewport: viewport(vp) });
        await checkScreen(page, `${name(vp)} en`, vp, 'en');
        await page.close();
      }
    });
    await session(`${opt.browser} layout${touch ? ' with touch' : ''}, Japanese, resized`, async () => {
      const page = await b.open(`${base}?lang=ja`, { label: 'resized', viewport: viewport(mine[0]) });
      for (const vp of mine) {
        await page.setViewport(viewport(vp));
        await settle(page);
        await checkScreen(page, `${name(vp)} ja`, vp, 'ja');
      }
      await page.close();
    });
    await session(`${opt.browser} layout${touch ? ' with touch' : ''} with the cluster's controls, English`, async () => {
      for (const vp of mine.filter((v) => withCluster.has(name(v)))) {
        const page = await b.open(`${base}?lang=en`, { label: `cluster ${name(vp)}`, viewport: viewport(vp) });
        await clusterView(page, `${name(vp)} cluster`);
        await page.close();
      }
    });
    // The cluster's facts on every screen of the table, in both languages, with and without
    // three kept tracks, at rest and while playing.
    for (const lang of ['en', 'ja'])
      await session(`${opt.browser} the cluster's facts in view${touch ? ' with touch' : ''}, ${lang}`, async () => {
        for (const vp of mine) {
          const page = await b.open(`${base}?lang=${lang}`, { label: `cluster facts ${name(vp)}`, viewport: viewport(vp) });
          for (const keep of ['', '&keep=5.0,2.0,1.0']) {
            await page.evaluate((h) => { location.hash = h; }, `#mass=1.0&cluster=1&age=3.5e9${keep}`);
            await page.waitForFunction((n) => document.querySelectorAll('#legend li').length === n &&
              /星団の年齢|Cluster at/.test(document.getElementById('status').textContent), { timeout: 10000 }, keep ? 3 : 0);
            await settle(page);
            const label = `${name(vp)} ${lang}${keep ? ', three kept tracks' : ''}`;
            await factsInView(page, label, lang);
            await factsWhilePlaying(page, label, lang);
          }
          await page.close();
        }
      });
    if (touch)
      await session(`${opt.browser} the captions' text follows the state`, () => captionFollows(b, base));
    if (!touch) {
      await session(`${opt.browser} Fit between whole factors`, () => betweenFactors(b, base));
      await session(`${opt.browser} full screen`, () => fullScreen(b, base));
    }
  }
}, { after: [() => model.close()] });
