// page_jump.mjs: the jumps and the sliders. Home, End, PageUp, PageDown, N and P (either case)
// and the buttons #first, #last, #prev-stage and #next-stage each give exactly the state and the
// frame that the equivalent arrow presses give, the stage runs read from vevo-snap's table: at
// 1.0, at both mass bounds (PageUp from 9.1 to 9.6 stops at 10.0) and across 7.9 <-> 8.0 above
// step 180. The mass and step sliders move the state by the equivalent presses, follow the state
// after every key, keep their arrow keys to themselves, and a jump key typed into one does
// nothing.
//
// Usage: node page_jump.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
// (--snap, or $VEVO_SNAP, names vevo-snap, whose --csv table gives each step's stage.)
import { options, shot, press, settle, pageState, waitState, check, session, run } from './harness.mjs';
import { models, Viewer, last } from './model.mjs';
import { differ } from './png.mjs';
import { snapTable } from './snaptable.mjs';

const opt = options('node page_jump.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');
const model = models(opt.modelframe, opt.keep);

// The stage caption runs of a mass, from vevo-snap's table.
const table = snapTable(opt);
function runs(m10) {
  const r = table(m10).runs;
  if (r.at(-1).last !== last(m10)) throw new Error(`vevo-snap's table at ${m10 / 10} ends at ${r.at(-1).last}, not ${last(m10)}`);
  return r;
}

// A jump as the arrow presses it stands for, applied to the model viewer.
function jump(v, key) {
  const press = (k, until) => { while (!until() && v.key(k)); };
  const run = () => { const r = runs(v.m10), s = Math.min(v.step, last(v.m10)); return [r, r.findIndex((x) => s >= x.first && s <= x.last)]; };
  switch (key) {
    case 'Home': press('ArrowLeft', () => false); break;
    case 'End': press('ArrowRight', () => false); break;
    case 'PageUp': for (let i = 0; i < 10; i++) v.key('ArrowUp'); break;
    case 'PageDown': for (let i = 0; i < 10; i++) v.key('ArrowDown'); break;
    case 'n': case 'N': {
      const [r, k] = run();
      if (k < r.length - 1) press('ArrowRight', () => v.step === r[k + 1].first);
      break;
    }
    case 'p': case 'P': {
      const [r, k] = run();
      const to = k > 0 ? r[k - 1].first : 0;
      press('ArrowLeft', () => v.step === to);
      break;
    }
    default: v.key(key);
  }
}
const buttons = { first: 'Home', last: 'End', 'prev-stage': 'p', 'next-stage': 'n' };

// The sliders as the page shows them.
const sliders = (page) => page.evaluate(() => {
  const m = document.getElementById('mass-slider'), s = document.getElementById('step-slider');
  return { mass: m.value, mmin: m.min, mmax: m.max, mstep: m.step, step: s.value, smin: s.min, smax: s.max };
});
// A slider set as a pointer or the keyboard sets it: the value, then input and change.
const setSlider = (page, id, value) => page.evaluate((id, value) => {
  const e = document.getElementById(id);
  e.value = String(value);
  e.dispatchEvent(new Event('input', { bubbles: true }));
  e.dispatchEvent(new Event('change', { bubbles: true }));
}, id, value);

class Session {
  constructor(page, label) { this.page = page; this.label = label; this.v = new Viewer(); }
  // After an action the model says gives v: the state, the frame, and the sliders following it.
  async expect(what, before) {
    const v = this.v, tag = `${this.label}: ${what} at ${before}`;
    if (v.state === before) await settle(this.page);
    try {
      await waitState(this.page, v.state);
    } catch (e) {
      check(`${tag} gives ${v.state}`, false, e.message);
      Object.assign(this.v, parse(await pageState(this.page)));
      return;
    }
    await settle(this.page);
    const d = differ(await shot(this.page), await model.frame(v.drawn));
    check(`${tag} gives ${v.state} and its frame (step ${v.drawn[1]} drawn)`, !d.bad, d.text);
    const s = await sliders(this.page), lastStep = last(v.m10);
    check(`${tag}: the sliders follow (mass ${v.m10 / 10}, step ${Math.min(v.step, lastStep)} of 0..${lastStep})`,
      Math.abs(Number(s.mass) - v.m10 / 10) < 1e-9 && Number(s.step) === Math.min(v.step, lastStep) && Number(s.smin) === 0 &&
      Number(s.smax) === lastStep, JSON.stringify(s));
  }
  async key(key, n = 1) {
    for (let i = 0; i < n; i++) {
      const before = this.v.state;
      await press(this.page, key);
      jump(this.v, key);
      await this.expect(key, before);
    }
  }
  // Arrow presses to set up a state, checked once at the end. Each group waits for the frame of
  // the one before: as in the desktop program, a step key takes the track's end from the last
  // frame, so Right typed before 8.0 -> 7.9 is drawn still stops at 180.
  async walk(keys) {
    const before = this.v.state;
    for (const [i, [k, n]] of keys.entries()) {
      if (i) await waitState(this.page, this.v.state);
      for (let j = 0; j < n; j++) { await press(this.page, k); this.v.key(k); }
    }
    await this.expect(keys.map(([k, n]) => `${k}x${n}`).join(' '), before);
  }
  async button(id) {
    const before = this.v.state;
    await this.page.click(`#${id}`);
    jump(this.v, buttons[id]);
    await this.expect(`#${id}`, before);
  }
}
const parse = (state) => {
  const [m, s, w] = state.split(' ');
  return { m10: Math.round(Number(m) * 10), step: Number(s), style: Number(w) };
};

async function open(b, base, label) {
  const page = await b.open(`${base}?lang=ja`, { label, viewport: { width: 1024, height: 768 } });
  return new Session(page, label);
}

// Every jump key from states that test its ends: the last run and the first, the mass bounds,
// 8.0 standing above its track's end after 7.9 -> 8.0.
async function keys(b, base) {
  const s = await open(b, base, 'keys');
  await s.key('End');
  await s.key('End');              // at the last step: nothing
  await s.key('P');                // from the last run to the one before it
  await s.key('p');
  await s.key('N');
  await s.key('n', 2);             // into the last run, then nothing
  await s.key('Home');
  await s.key('p');                // at step 0: nothing
  await s.walk([['ArrowRight', 45]]);
  await s.key('p');                // from inside a run: the first step of the run before
  await s.key('n', 3);
  await s.walk([['ArrowRight', 3]]);
  await s.key('P');                // 73, inside its run, to the first step of the one before
  await s.key('Home');
  await s.key('PageDown');         // 1.0 -> 0.8: stops at the bound
  await s.key('PageDown');
  await s.key('PageUp', 10);       // 0.8 up to 10.0, the last press stopping at the bound
  await s.key('End');
  await s.key('p');                // the supernova's one-step run
  await s.key('N');
  await s.key('PageDown', 3);      // 10.0 at 180 down to 7.0, whose track is longer
  await s.walk([['ArrowUp', 9], ['ArrowRight', 5]]);
  await s.key('PageUp');           // 7.9 at 185 -> 8.9, drawn at its last step 180
  await s.key('End');              // Right does nothing above the end: so does End
  await s.key('n');
  await s.key('PageDown');         // back to 7.9 at 185
  await s.walk([['ArrowUp', 1]]);  // 8.0 at 185
  await s.key('N');
  await s.key('End');
  await s.key('P');                // from above the end to the run before the last
  await s.walk([['ArrowDown', 1], ['ArrowRight', 39]]);
  await s.walk([['ArrowUp', 1]]);  // 8.0 at 189
  await s.key('Home');
  await s.key('PageUp', 3);        // 10.0 at step 0
  // From 9.1 to 9.6 the bound comes within the ten presses: each stops at exactly 10.0.
  for (let down = 9; down >= 4; down--) {
    await s.walk([['ArrowDown', down]]);
    await s.key('PageUp');
  }
  await s.page.close();
}

// The buttons do what their keys do.
async function buttonSession(b, base) {
  const s = await open(b, base, 'buttons');
  for (const id of ['last', 'last', 'prev-stage', 'prev-stage', 'next-stage', 'next-stage', 'next-stage', 'first',
    'prev-stage', 'next-stage', 'next-stage'])
    await s.button(id);
  await s.walk([['ArrowUp', 69], ['ArrowRight', 129]]);  // 7.9 at 189
  await s.walk([['ArrowUp', 1]]);                        // 8.0 at 189
  for (const id of ['last', 'next-stage', 'prev-stage', 'last', 'prev-stage', 'first']) await s.button(id);
  await s.page.close();
}

async function sliderSession(b, base) {
  const s = await open(b, base, 'sliders');
  const a = await sliders(s.page);
  check('sliders: mass 0.8 to 10 by 0.1, step 0 to 189, at the start\'s 1.0 and 0',
    Number(a.mmin) === 0.8 && Number(a.mmax) === 10 && Number(a.mstep) === 0.1 && Number(a.mass) === 1 &&
    Number(a.smin) === 0 && Number(a.smax) === 189 && Number(a.step) === 0, JSON.stringify(a));
  // Set by value: the difference in tenths or steps, pressed.
  const set = async (id, value) => {
    const before = s.v.state;
    await setSlider(s.page, id, value);
    if (id === 'mass-slider') {
      const to = Math.round(value * 10);
      while (s.v.m10 !== to && s.v.key(to > s.v.m10 ? 'ArrowUp' : 'ArrowDown'));
    } else {
      const from = Math.min(s.v.step, last(s.v.m10));
      for (let i = from; i < value; i++) s.v.key('ArrowRight');
      for (let i = s.v.step; i > value; i--) s.v.key('ArrowLeft');
    }
    await s.expect(`#${id} set to ${value}`, before);
  };
  await set('mass-slider', 2.1);
  await set('step-slider', 150);
  await set('mass-slider', 10);
  await set('step-slider', 180);
  await set('mass-slider', 0.8);
  await set('step-slider', 0);
  await set('step-slider', 189);
  await set('mass-slider', 7.9);
  await s.walk([['ArrowLeft', 4]]);            // 7.9 at 185
  await set('mass-slider', 8);                 // 8.0 at 185: the step slider shows 180 of 180
  await set('step-slider', 179);               // Left from 185
  await s.walk([['ArrowRight', 1]]);
  await s.walk([['ArrowDown', 1], ['ArrowRight', 5]]);
  await set('mass-slider', 8);                 // 8.0 at 185 again
  await set('mass-slider', 7.9);               // and back: 185 within the longer track
  // Focused, the arrows are the slider's own: one tenth or one step, nothing else.
  await s.page.focus('#mass-slider');
  for (const [k, m] of [['ArrowRight', 1], ['ArrowUp', 1], ['ArrowLeft', -1], ['ArrowDown', -1], ['ArrowLeft', -1]]) {
    const before = s.v.state;
    await press(s.page, k);
    s.v.key(m > 0 ? 'ArrowUp' : 'ArrowDown');
    await s.expect(`${k} on the focused mass slider`, before);
  }
  await s.page.focus('#step-slider');
  for (const [k, d] of [['ArrowLeft', -1], ['ArrowUp', 1], ['ArrowDown', -1], ['ArrowRight', 1]]) {
    const before = s.v.state;
    await press(s.page, k);
    s.v.key(d > 0 ? 'ArrowRight' : 'ArrowLeft');
    await s.expect(`${k} on the focused step slider`, before);
  }
  // A jump key typed into a slider is not a jump.
  for (const id of ['mass-slider', 'step-slider']) {
    await s.page.focus(`#${id}`);
    for (const k of ['n', 'P']) {
      const before = s.v.state;
      await press(s.page, k);
      await s.expect(`${k} typed into the focused #${id} (nothing)`, before);
    }
  }
  await s.page.close();
}

let b; // the browser
await run(opt, async ({ base, start }) => {
  b = await start({ viewport: { width: 1024, height: 768 } });
  await session(`${opt.browser} jump keys`, () => keys(b, base));
  await session(`${opt.browser} jump buttons`, () => buttonSession(b, base));
  await session(`${opt.browser} sliders`, () => sliderSession(b, base));
}, { after: [() => model.close()] });
