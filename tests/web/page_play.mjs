// page_play.mjs: Play and Pause. Nothing plays on load; #play and Space start and stop it, the
// button saying so in both languages; playing steps Right along the track, never ahead of the
// pace's steps since it began, one frame at most per animation frame, and stops by itself at the
// track's last step, where Play starts again from step 0; a change of pace keeps it playing and
// counts from the change, so that the star does not jump ahead.
// Every key, state button and slider pauses it and then does its own action; Space does nothing
// in a slider or with a dialog open; with reduced motion the pace starts slow.
//
// Usage: node page_play.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
// (--snap, or $VEVO_SNAP, names vevo-snap, whose --csv table gives each step's stage.)
import { options, shot, press, settle, pageState, waitState, check, session, run } from './harness.mjs';
import { models, Viewer, last } from './model.mjs';
import { differ } from './png.mjs';
import { snapTable } from './snaptable.mjs';

const opt = options('node page_play.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');
const model = models(opt.modelframe, opt.keep);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const pace = { slow: 5, normal: 19, fast: 60 }; // steps a second

// The first steps of the stage caption runs of a mass, from vevo-snap's table.
const table = snapTable(opt);
const runFirsts = (m10) => table(m10).runs.map((r) => r.first);

const parse = (state) => {
  const [m, s, w] = String(state).split(' ');
  return { m10: Math.round(Number(m) * 10), step: Number(s), style: Number(w) };
};
const playing = (page) => page.evaluate(() => document.body.dataset.playing);
async function waitPlaying(page, want, ms = 10000) {
  try {
    await page.waitForFunction((w) => document.body.dataset.playing === w, { timeout: ms }, want);
  } catch {
    throw new Error(`data-playing did not become "${want}" (it is "${await playing(page)}", state "${await pageState(page)}")`);
  }
}
// Every state and playing flag the page publishes from now on, with the time, and the animation
// frames that pass; take() returns them since the last record().
const record = (page) => page.evaluate(() => {
  const w = window;
  w.seen = [];
  w.rafs = 0;
  w.frames0 = Number(document.body.dataset.frames);
  w.t0 = performance.now();
  if (!w.watcher) {
    w.watcher = new MutationObserver(() => {
      const d = document.body.dataset, at = w.seen.at(-1);
      if (!at || at.state !== d.state || at.playing !== d.playing) w.seen.push({ t: performance.now(), state: d.state, playing: d.playing });
    });
    w.watcher.observe(document.body, { attributes: true, attributeFilter: ['data-state', 'data-playing'] });
    (function tick() { w.rafs++; requestAnimationFrame(tick); })();
  }
});
const take = (page) => page.evaluate(() => ({ seen: window.seen, rafs: window.rafs, frames: Number(document.body.dataset.frames) - window.frames0, t0: window.t0 }));
const buttonText = (page) => page.$eval('#play', (e) => ({ text: e.textContent.replace(/\s+/g, ' ').trim(), pressed: e.getAttribute('aria-pressed') }));

async function expectFrame(page, label, v) {
  await settle(page);
  const d = differ(await shot(page), await model.frame(v.drawn));
  check(`${label}: the frame of ${v.state}`, !d.bad, d.text);
}
// Paused: data-playing "0", and the state stays where it is while more than a step of the
// slowest pace goes by.
async function stays(page, label) {
  const at = await pageState(page);
  await sleep(450);
  await settle(page);
  const now = await pageState(page), p = await playing(page);
  check(`${label}: paused, and it stays at ${at}`, now === at && p === '0', `now "${now}", playing "${p}"`);
  return parse(now);
}
// A run of play from step `start`, which began at step `from` (start, or 0 at the end) and the
// time t0 at `rate` steps a second: each published step further on than the one before, never
// more than the pace's steps since t0 (a step of slack for rounding), at most one frame per
// animation frame.
function judgeRun(label, run, start, from, rate, m10, style) {
  const states = [];
  for (const x of run.seen) {
    const s = { ...parse(x.state), t: x.t };
    if (!states.length ? s.step !== start : s.step !== states.at(-1).step || s.m10 !== states.at(-1).m10) states.push(s);
  }
  const bad = [];
  for (const [i, s] of states.entries()) {
    if (s.m10 !== m10 || s.style !== style) bad.push(`mass or style changed: ${s.m10 / 10} ${s.style}`);
    if (i ? s.step <= states[i - 1].step : s.step < from) bad.push(`step ${s.step} after ${i ? states[i - 1].step : from}`);
    const due = (rate * (s.t - run.t0 + 20)) / 1000 + 1;
    if (s.step - from > due) bad.push(`step ${s.step} at ${((s.t - run.t0) / 1000).toFixed(2)} s, ahead of ${rate}/s from ${from}`);
  }
  check(`${label}: each frame one or more Right presses on, never ahead of ${rate} steps a second`, states.length > 0 && !bad.length,
    states.length ? bad.slice(0, 5).join('; ') : 'no step published');
  check(`${label}: at most one frame per animation frame`, run.frames <= run.rafs + 1, `${run.frames} frames in ${run.rafs} animation frames`);
}
// Play stopped by itself: data-playing "0" and, by the frame that follows, the track's last step.
async function stopsAt(page, label, state, ms) {
  await waitPlaying(page, '0', ms);
  const ok = await waitState(page, state, 5000).then(() => true, () => false);
  check(`${label}: stops by itself at ${state}`, ok, await pageState(page));
}
const blur = (page) => page.evaluate(() => document.activeElement?.blur());

async function open(b, url, label) {
  return b.open(url, { label, viewport: { width: 1024, height: 768 } });
}

// The English page: nothing plays by itself, the words, Space both ways, a whole life at the
// fast pace.
async function english(b, base) {
  const page = await open(b, `${base}?lang=en`, 'english');
  const opts = await page.$$eval('#pace option', (os) => os.map((o) => o.value));
  check('#pace offers slow, normal, fast and by age, normal chosen', opts.join() === 'slow,normal,fast,age' &&
    (await page.$eval('#pace', (e) => e.value)) === 'normal', `${opts.join()} (${await page.$eval('#pace', (e) => e.value)})`);
  let t = await buttonText(page);
  check('English: #play says Play, not pressed', /\bPlay\b/.test(t.text) && t.pressed === 'false', JSON.stringify(t));
  await stays(page, 'on load nothing plays');
  await record(page);
  await press(page, ' ');
  await waitPlaying(page, '1');
  t = await buttonText(page);
  check('English: Space plays; #play says Pause, pressed', /\bPause\b/.test(t.text) && t.pressed === 'true', JSON.stringify(t));
  await page.waitForFunction(() => Number(document.body.dataset.state.split(' ')[1]) > 0, { timeout: 10000 });
  await press(page, ' ');
  await waitPlaying(page, '0');
  await stays(page, 'English: Space again');
  t = await buttonText(page);
  check('English: paused, #play says Play again, not pressed', /\bPlay\b/.test(t.text) && t.pressed === 'false', JSON.stringify(t));
  judgeRun('English: Space, normal pace', await take(page), 0, 0, pace.normal, 10, 1);
  // Space on the focused #play: one toggle, not the page's and the button's both.
  await page.click('#play');
  await waitPlaying(page, '1');
  await press(page, ' ');
  await waitPlaying(page, '0');
  const here = await stays(page, 'Space on the focused #play pauses');
  await blur(page);
  // The whole life at the fast pace, stopping by itself at the end.
  await page.select('#pace', 'fast');
  await record(page);
  await page.click('#play');
  await stopsAt(page, 'fast pace', '1.00 189 1', 60000);
  const run = await take(page);
  judgeRun('fast pace, a whole life', run, here.step, here.step, pace.fast, 10, 1);
  await page.close();
}

// The Japanese page: the words, the stop at the end and the restart from 0, a pace changed while
// playing, a stop at the end of the shorter track.
async function japanese(b, base) {
  const page = await open(b, `${base}?lang=ja`, 'japanese');
  const v = new Viewer();
  let t = await buttonText(page);
  check('Japanese: #play says 再生', t.text.includes('再生') && t.pressed === 'false', JSON.stringify(t));
  // Near the end at the normal pace.
  await press(page, 'ArrowRight', 180);
  await waitState(page, '1.00 180 1');
  await record(page);
  await page.click('#play');
  await waitPlaying(page, '1');
  t = await buttonText(page);
  check('Japanese: playing, #play says 一時停止', t.text.includes('一時停止') && t.pressed === 'true', JSON.stringify(t));
  await stopsAt(page, 'normal pace', '1.00 189 1', 30000);
  judgeRun('normal pace from 180', await take(page), 180, 180, pace.normal, 10, 1);
  t = await buttonText(page);
  check('Japanese: stopped at the end, #play says 再生', t.text.includes('再生') && !t.text.includes('一時停止') && t.pressed === 'false', JSON.stringify(t));
  for (let i = 0; i < 189; i++) v.key('ArrowRight');
  await expectFrame(page, 'stopped at the end', v);
  // Play at the end: step 0 first, then on; slow, then fast without stopping.
  await page.select('#pace', 'slow');
  await record(page);
  await page.click('#play');
  await page.waitForFunction(() => { const s = Number(document.body.dataset.state.split(' ')[1]); return s >= 1 && s < 189; }, { timeout: 10000 });
  const early = await take(page);
  judgeRun('Play at the last step: from step 0, at the slow pace', early, 189, 0, pace.slow, 10, 1);
  check('Play at the last step: still playing', early.seen.at(-1)?.playing !== '0' && (await playing(page)) === '1');
  await page.select('#pace', 'fast');
  await sleep(300);
  check('a pace changed while playing: still playing', (await playing(page)) === '1', await playing(page));
  await stopsAt(page, 'after the change to fast', '1.00 189 1', 60000);
  const rest = await take(page);
  const steps = rest.seen.map((x) => parse(x.state).step).filter((s, i, a) => i === 0 || s !== a[i - 1]);
  if (steps[0] === 189) steps.shift(); // the flag's change before the first frame
  check('after the change to fast: on to the end, step by step upwards', steps.at(-1) === 189 &&
    steps.every((s, i) => i === 0 || s > steps[i - 1]), steps.join(' '));
  // 10.0's track ends at 180.
  await press(page, 'ArrowUp', 90);
  await press(page, 'ArrowLeft', 20);
  await waitState(page, '10.00 169 1');
  await record(page);
  await page.click('#play');
  Object.assign(v, { m10: 100, step: 180 });
  await stopsAt(page, '10.0, fast pace', v.state, 30000);
  judgeRun('fast pace at 10.0 from 169', await take(page), 169, 169, pace.fast, 100, 1);
  await expectFrame(page, '10.0 stopped at the end', v);
  await page.close();
}

// A pace changed while playing counts from the change, so the star does not jump: after a
// while at the slow pace, a change to fast must not press at once the steps that fast would have
// taken since play began. Each step published after the change stays within the fast pace's
// steps since the change, with a slack of 100 ms and two steps for the animation frame's time
// stamp, which may precede the change by a frame or more on a busy machine; the jump it guards
// against is some 70 steps.
async function paceChange(b, base) {
  const page = await open(b, `${base}?lang=en`, 'pace change');
  await page.select('#pace', 'slow');
  await blur(page);
  await page.click('#play');
  await waitPlaying(page, '1');
  // Six slow steps, more than a second: counted from play's start, fast would owe some 70 steps.
  await page.waitForFunction(() => Number(document.body.dataset.state.split(' ')[1]) >= 6, { timeout: 20000 });
  await record(page);
  // The moment of the change and the state it found, taken in the change event itself.
  await page.evaluate(() => document.getElementById('pace').addEventListener('change', () => {
    window.changed = { t: performance.now(), state: document.body.dataset.state };
  }, { once: true }));
  await page.select('#pace', 'fast');
  await sleep(600);
  const still = await playing(page);
  await page.click('#play');
  await waitPlaying(page, '0');
  const run = await take(page), at = await page.evaluate(() => window.changed);
  const from = parse(at.state).step;
  const after = run.seen.filter((x) => x.t >= at.t).map((x) => ({ step: parse(x.state).step, dt: x.t - at.t }));
  const ahead = after.filter((x) => x.step - from > (pace.fast * (x.dt + 100)) / 1000 + 2);
  check(`slow, then fast from step ${from} while playing: no step ahead of ${pace.fast} a second since the change`,
    after.length > 0 && !ahead.length, after.length ? ahead.slice(0, 3).map((x) => `step ${x.step} ${x.dt.toFixed(0)} ms after the change`).join('; ')
      : 'no step published after the change');
  check('slow, then fast: still playing after the change', still === '1', still);
  await page.close();
}

// What pauses, and what each does then. `before` is the state just before it, while playing;
// `top` the highest step published while playing. Each returns why its result is wrong, or ''.
const sameStep = (a, b) => (a.step >= b.step ? '' : `step went back from ${b.step} to ${a.step}`);
const massRule = (n) => (a, b) => (a.m10 === Math.max(8, Math.min(100, b.m10 + n)) && a.style === b.style ? sameStep(a, b) :
  `mass ${a.m10 / 10}, style ${a.style}`);
const styleRule = (st) => (a, b) => (a.m10 === b.m10 && a.style === st ? sameStep(a, b) : `mass ${a.m10 / 10}, style ${a.style}`);
const stepRule = (f) => (a, b, top) => (a.m10 === b.m10 && a.style === b.style ? f(a.step, b.step, top, a.m10) : `mass ${a.m10 / 10}, style ${a.style}`);
const rules = {
  ArrowUp: massRule(1), ArrowDown: massRule(-1), PageUp: massRule(10), PageDown: massRule(-10),
  '0': styleRule(0), '1': styleRule(1),
  ArrowRight: stepRule((s, b) => (s > b ? '' : `step ${s}, not beyond ${b}`)),
  ArrowLeft: stepRule((s, b, top) => (s >= b - 1 && s <= top ? '' : `step ${s} from ${b}..${top}`)),
  Home: stepRule((s) => (s === 0 ? '' : `step ${s}`)),
  End: stepRule((s, b, top, m10) => (s === last(m10) ? '' : `step ${s}`)),
  n: stepRule((s, b, top, m10) => (s > b && runFirsts(m10).includes(s) ? '' : `step ${s} from ${b}: not a later run's first step`)),
  p: stepRule((s, b, top, m10) => (s <= b && (s === 0 || runFirsts(m10).includes(s)) ? '' : `step ${s} from ${b}: not an earlier run's first step`)),
  pause: stepRule((s, b, top) => (s >= b && s <= top + 1 ? '' : `step ${s} from ${b}..${top}`)),
};
const triggers = [
  ...['ArrowUp', 'ArrowDown', 'ArrowRight', 'ArrowLeft', '0', '1', 'Home', 'End', 'PageUp', 'PageDown', 'n', 'N', 'p', 'P']
    .map((k) => ({ name: `key ${k}`, act: (page) => press(page, k), rule: rules[k.length === 1 && /[NP]/.test(k) ? k.toLowerCase() : k] })),
  ...[['mass-up', 'ArrowUp'], ['mass-down', 'ArrowDown'], ['step-on', 'ArrowRight'], ['step-back', 'ArrowLeft'],
    ['style-open', '0'], ['style-filled', '1'], ['first', 'Home'], ['last', 'End'], ['next-stage', 'n'], ['prev-stage', 'p']]
    .map(([id, k]) => ({ name: `button #${id}`, act: (page) => page.click(`#${id}`), rule: rules[k] })),
  { name: 'button #play', act: (page) => page.click('#play'), rule: rules.pause },
  { name: 'key Space', act: (page) => press(page, ' '), rule: rules.pause },
  { name: 'the mass slider set to 3.3', act: (page) => slide(page, 'mass-slider', 3.3),
    rule: (a, b) => (a.m10 === 33 && a.style === b.style ? sameStep(a, b) : `mass ${a.m10 / 10}`) },
  { name: 'the step slider set to 20', act: (page) => slide(page, 'step-slider', 20),
    rule: (a, b) => (a.m10 === b.m10 && a.style === b.style && a.step === 20 ? '' : `state ${a.m10 / 10} ${a.step} ${a.style}`) },
];
const slide = (page, id, value) => page.evaluate((id, value) => {
  const e = document.getElementById(id);
  e.value = String(value);
  e.dispatchEvent(new Event('input', { bubbles: true }));
  e.dispatchEvent(new Event('change', { bubbles: true }));
}, id, value);

async function pausing(b, base) {
  const page = await open(b, `${base}?lang=ja`, 'pausing');
  await page.select('#pace', 'slow');
  for (const tr of triggers) {
    const label = `while playing, ${tr.name}`;
    // From somewhere with room to play in, in the filled style half of the time.
    let at = parse(await pageState(page));
    if (at.step > 120 || at.m10 >= 80) {
      await press(page, 'Home');
      if (at.m10 >= 80) await press(page, 'PageDown');
      await page.waitForFunction(() => { const [m, s] = document.body.dataset.state.split(' '); return s === '0' && Number(m) < 8; });
      at = parse(await pageState(page));
    }
    await record(page);
    await page.click('#play');
    await blur(page);
    await waitPlaying(page, '1');
    await page.waitForFunction((s) => Number(document.body.dataset.state.split(' ')[1]) > s, { timeout: 10000 }, at.step);
    const before = parse(await pageState(page));
    await tr.act(page);
    await waitPlaying(page, '0').catch((e) => check(`${label}: pauses`, false, e.message));
    await settle(page);
    const run = await take(page);
    const top = Math.max(...run.seen.filter((x) => x.state && x.playing === '1').map((x) => parse(x.state).step), before.step);
    const after = await stays(page, label);
    const why = tr.rule(after, before, top);
    check(`${label}: then does its own action (from ${before.m10 / 10} ${before.step} ${before.style} to ${after.m10 / 10} ${after.step} ${after.style})`, !why, why);
    await expectFrame(page, label, Object.assign(new Viewer(), after));
  }
  await page.close();
}

// Space in a slider and with a dialog open; nothing plays on opening a link; reduced motion.
async function quiet(b, base) {
  const page = await open(b, `${base}?lang=ja#mass=2.1&step=150&star=open&lang=ja`, 'quiet');
  await stays(page, 'opened at a link, nothing plays');
  for (const id of ['step-slider', 'mass-slider']) {
    await page.focus(`#${id}`);
    await press(page, ' ');
    await settle(page);
    check(`Space in #${id} does not play`, (await playing(page)) === '0', await playing(page));
  }
  await page.click('#help-open');
  await press(page, ' ');
  await settle(page);
  check('Space with the help open does not play', (await playing(page)) === '0', await playing(page));
  await page.close();

  // A blank page first (watched for errors like every page), so that the emulation is in place
  // before the viewer's page loads.
  const reduced = await b.open('about:blank', { label: 'reduced motion', frames: 0 });
  let how = 'emulated by the browser';
  try {
    await reduced.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  } catch (e) {
    // Firefox's driver cannot emulate media features: matchMedia answers for them instead,
    // installed before the page's own scripts run.
    how = `answered by matchMedia (${String(e.message).split('\n')[0]})`;
    await reduced.evaluateOnNewDocument(() => {
      const own = window.matchMedia.bind(window);
      window.matchMedia = (q) => (/prefers-reduced-motion:\s*reduce/.test(q) ? { matches: true, media: q, onchange: null,
        addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {}, dispatchEvent() { return true; } } : own(q));
    });
  }
  await reduced.goto(`${base}?lang=en`);
  await reduced.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 20000 });
  const media = await reduced.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches);
  const p = await reduced.$eval('#pace', (e) => e.value);
  console.log(`# ${b.name}: reduced motion ${how}`);
  check('prefers-reduced-motion: reduce: the pace starts slow', media && p === 'slow', `matches ${media}, pace "${p}"`);
  check('prefers-reduced-motion: reduce: nothing plays on load', (await playing(reduced)) === '0');
  await reduced.close();
}

let b; // the browser
await run(opt, async ({ base, start }) => {
  b = await start({ viewport: { width: 1024, height: 768 } });
  await session(`${opt.browser} play in English`, () => english(b, base));
  await session(`${opt.browser} play in Japanese`, () => japanese(b, base));
  await session(`${opt.browser} a pace changed while playing`, () => paceChange(b, base));
  await session(`${opt.browser} what pauses`, () => pausing(b, base));
  await session(`${opt.browser} Space elsewhere, reduced motion`, () => quiet(b, base));
}, { after: [() => model.close()] });
