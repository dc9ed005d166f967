// page_keys.mjs: the arrow keys after pointer use. A slider or the pace select that a click (or a
// click on its label) focused leaves every key to the star: Right steps the star on, Up raises its
// mass, Home and End jump, and the control keeps its value and the focus. One reached with Tab
// keeps its own keys (a tap on a touch screen counts as a click): Right on the mass slider is a tenth more mass, Up on the step slider a step
// on, Down on the pace the next pace, and the star's step does not move. Tabbing away and back
// to a clicked control gives it its keys again. The mass slider's value in words (aria-valuetext)
// follows every change, during a held key as well, in the page's language; the numbers beside the
// sliders are plain text, no live region.
//
// Usage: node page_keys.mjs --browser chromium|firefox --site DIR --modelframe PATH
import { options, settle, pageState, waitState, check, session, run } from './harness.mjs';

const opt = options('node page_keys.mjs --browser chromium|firefox --site DIR --modelframe PATH');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const parse = (s) => { const [m, st, w] = s.split(' '); return { m10: Math.round(Number(m) * 10), step: Number(st), style: Number(w) }; };
const fmt = (v) => `${(v.m10 / 10).toFixed(2)} ${v.step} ${v.style}`;
const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');
const pace = (page) => page.$eval('#pace', (e) => e.value);
// The state a few frames after a key, or after nothing.
async function now(page) {
  await settle(page);
  await settle(page);
  return parse(await pageState(page));
}
// A real click at a point of an element (fraction fx of its width), as a mouse makes it.
async function clickAt(page, selector, fx = 0.5) {
  const r = await page.$eval(selector, (e) => {
    e.scrollIntoView({ block: 'nearest' });
    const b = e.getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  await page.mouse.click(r.x + r.w * fx, r.y + r.h / 2);
}

// A key after which the star (want: the expected state from `from`) and the control (its id
// still focused; value unchanged where given) must be as said.
async function expectKey(page, label, key, from, want, control) {
  const before = control.value ? await control.value(page) : null;
  await page.keyboard.press(key);
  try {
    await waitState(page, fmt(want), 5000);
  } catch {
    // reported below
  }
  const got = await now(page), f = await focused(page), after = control.value ? await control.value(page) : null;
  check(`${label}: ${key} takes the star from ${fmt(from)} to ${fmt(want)}${control.value ? `, the control stays at ${before}` : ''}, #${control.id} keeps the focus`,
    fmt(got) === fmt(want) && f === control.id && after === before, `state ${fmt(got)}, focus #${f}, control ${before} -> ${after}`);
  return got;
}

async function pointer(b, base) {
  const page = await b.open(`${base}?lang=en#mass=4.9&step=10`, { label: 'pointer', viewport: { width: 1024, height: 768 } });
  await waitState(page, '4.90 10 1');
  // A click on the mass slider sets the mass where it lands; the arrows then drive the star.
  await clickAt(page, '#mass-slider', 0.3);
  let v = await now(page);
  check('a click on #mass-slider sets a mass and focuses it', v.m10 !== 49 && v.step === 10 && (await focused(page)) === 'mass-slider',
    `${fmt(v)}, focus #${await focused(page)}`);
  const slider = { id: 'mass-slider', value: (p) => p.$eval('#mass-slider', (e) => e.value) };
  v = await expectKey(page, 'after a click on the mass slider', 'ArrowRight', v, { ...v, step: v.step + 1 }, { id: 'mass-slider' });
  v = await expectKey(page, 'after a click on the mass slider', 'ArrowLeft', v, { ...v, step: v.step - 1 }, { id: 'mass-slider' });
  v = await expectKey(page, 'after a click on the mass slider', 'ArrowUp', v, { ...v, m10: v.m10 + 1 }, { id: 'mass-slider' });
  v = await expectKey(page, 'after a click on the mass slider', 'End', v, { ...v, step: v.m10 >= 80 ? 180 : 189 }, slider);
  v = await expectKey(page, 'after a click on the mass slider', 'Home', v, { ...v, step: 0 }, slider);
  // The step slider likewise; Up is then the star's mass, not a step.
  await clickAt(page, '#step-slider', 0.1);
  v = await now(page);
  check('a click on #step-slider sets a step and focuses it', (await focused(page)) === 'step-slider', `${fmt(v)}, focus #${await focused(page)}`);
  const stepper = { id: 'step-slider', value: null };
  v = await expectKey(page, 'after a click on the step slider', 'ArrowUp', v, { ...v, m10: v.m10 + 1 }, stepper);
  v = await expectKey(page, 'after a click on the step slider', 'ArrowDown', v, { ...v, m10: v.m10 - 1 }, stepper);
  v = await expectKey(page, 'after a click on the step slider', 'ArrowRight', v, { ...v, step: v.step + 1 }, stepper);
  // A click on the slider's label focuses the slider too: the same.
  await clickAt(page, 'label[for="mass-slider"]', 0.1);
  check('a click on the mass slider\'s label focuses it', (await focused(page)) === 'mass-slider', await focused(page));
  v = await now(page);
  v = await expectKey(page, 'after a click on the mass slider\'s label', 'ArrowRight', v, { ...v, step: v.step + 1 }, slider);
  // The pace chosen with the mouse: the arrows then drive the star, the pace stays.
  await page.select('#pace', 'fast'); // the choice in the list, which the browser draws outside the page
  await clickAt(page, '#pace');
  await sleep(300);
  await page.keyboard.press('Escape'); // the list closed again, the select keeping the focus
  await sleep(300);
  await page.select('#pace', 'slow');
  v = await now(page);
  check('a click on #pace focuses it', (await focused(page)) === 'pace', await focused(page));
  const paced = { id: 'pace', value: pace };
  v = await expectKey(page, 'after choosing a pace with the mouse', 'ArrowRight', v, { ...v, step: v.step + 1 }, paced);
  v = await expectKey(page, 'after choosing a pace with the mouse', 'ArrowDown', v, { ...v, m10: v.m10 - 1 }, paced);
  v = await expectKey(page, 'after choosing a pace with the mouse', 'ArrowLeft', v, { ...v, step: v.step - 1 }, paced);
  check('after choosing a pace with the mouse and the keys: nothing plays', await page.evaluate(() => document.body.dataset.playing) === '0');
  // Tabbed away and back, the clicked slider has its own keys again: Right is a tenth of mass.
  await clickAt(page, '#mass-slider', 0.6);
  v = await now(page);
  await page.keyboard.press('Tab');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  check('Tab and Shift+Tab come back to #mass-slider', (await focused(page)) === 'mass-slider', await focused(page));
  v = await expectKey(page, 'the mass slider tabbed back to', 'ArrowRight', v, { ...v, m10: v.m10 + 1 }, { id: 'mass-slider' });
  await page.close();
}

async function keyboard(b, base) {
  const page = await b.open(`${base}?lang=en#mass=3.0&step=20`, { label: 'keyboard', viewport: { width: 1024, height: 768 } });
  await waitState(page, '3.00 20 1');
  // Reached with Tab from the button before it (Play; "More" is hidden where every control
  // has room, as at 1024x768): the slider's own keys.
  await page.focus('#play');
  await page.keyboard.press('Tab');
  check('Tab from #play reaches #mass-slider', (await focused(page)) === 'mass-slider', await focused(page));
  let v = await now(page);
  v = await expectKey(page, 'the mass slider reached with Tab', 'ArrowRight', v, { ...v, m10: v.m10 + 1 }, { id: 'mass-slider' });
  v = await expectKey(page, 'the mass slider reached with Tab', 'ArrowLeft', v, { ...v, m10: v.m10 - 1 }, { id: 'mass-slider' });
  await page.keyboard.press('Tab');
  check('Tab from #mass-slider reaches #step-slider', (await focused(page)) === 'step-slider', await focused(page));
  v = await expectKey(page, 'the step slider reached with Tab', 'ArrowUp', v, { ...v, step: v.step + 1 }, { id: 'step-slider' });
  v = await expectKey(page, 'the step slider reached with Tab', 'ArrowDown', v, { ...v, step: v.step - 1 }, { id: 'step-slider' });
  // The pace reached with Tab from the last jump button: Down is the next pace, not the star.
  await page.focus('#next-stage');
  await page.keyboard.press('Tab');
  check('Tab from #next-stage reaches #pace', (await focused(page)) === 'pace', await focused(page));
  const p0 = await pace(page);
  await page.keyboard.press('ArrowDown');
  const after = await now(page), p1 = await pace(page);
  check(`the pace reached with Tab: ArrowDown chooses the next pace (${p0} -> ${p1}), the star stays at ${fmt(v)}`,
    p0 === 'normal' && p1 === 'fast' && fmt(after) === fmt(v), `${p0} -> ${p1}, state ${fmt(after)}`);
  await page.close();
}

// The mass slider's words: after every change, while a key is held too, in either language.
async function valuewords(b, base) {
  for (const [lang, unit] of [['en', 'solar masses'], ['ja', '太陽質量']]) {
    const page = await b.open(`${base}?lang=${lang}#mass=2.0`, { label: `words ${lang}`, viewport: { width: 1024, height: 768 } });
    await waitState(page, '2.00 0 1');
    const text = () => page.$eval('#mass-slider', (e) => e.getAttribute('aria-valuetext'));
    const bad = [];
    const look = async (m10) => {
      const t = await text(), want = `${(m10 / 10).toFixed(1)} ${unit}`;
      if (t !== want) bad.push(`at ${m10 / 10}: "${t}", not "${want}"`);
    };
    await look(20);
    // Held: keydown repeats, no keyup until the end; the words follow each frame meanwhile.
    for (let m10 = 21; m10 <= 26; m10++) {
      await page.keyboard.down('ArrowUp');
      await waitState(page, `${(m10 / 10).toFixed(2)} 0 1`);
      await settle(page);
      await look(m10);
    }
    await page.keyboard.up('ArrowUp');
    // Set through the slider itself.
    await page.$eval('#mass-slider', (e) => { e.value = '7.3'; e.dispatchEvent(new Event('input', { bubbles: true })); });
    await look(73);
    await waitState(page, '7.30 0 1');
    await settle(page);
    await look(73);
    check(`${lang}: #mass-slider's aria-valuetext is "M.M ${unit}" at every change, a key held or not`, !bad.length, bad.join('; '));
    const plain = await page.evaluate(() => ['mass-out', 'step-out'].map((id) => {
      const e = document.getElementById(id);
      return `${e.tagName} ${e.getAttribute('role')} ${e.getAttribute('aria-live')} "${e.textContent}" ${e.getClientRects().length > 0}`;
    }));
    check(`${lang}: the numbers beside the sliders are shown, plain text without a live region`,
      plain.every((p) => /^SPAN null null "\d+(\.\d)?" true$/.test(p)), plain.join('; '));
    await page.close();
  }
}

// A tap on a touch screen, as a click: the arrow keys (of a keyboard beside the tablet) then
// drive the star.
async function tap(t, base) {
  const page = await t.open(`${base}?lang=en#mass=4.9&step=10`, { label: 'tap', viewport: { width: 820, height: 1180, deviceScaleFactor: 1, hasTouch: true } });
  await waitState(page, '4.90 10 1');
  const r = await page.$eval('#mass-slider', (e) => {
    e.scrollIntoView({ block: 'nearest' });
    const b = e.getBoundingClientRect();
    return { x: b.left + b.width * 0.3, y: b.top + b.height / 2 };
  });
  await page.touchscreen.tap(r.x, r.y);
  let v = await now(page);
  // Whether a tap focuses a slider is the browser's choice (neither here does); either way the
  // keys are the star's.
  const f = await focused(page);
  check(`a tap on #mass-slider sets a mass (focus on #${f})`, v.m10 !== 49, fmt(v));
  v = await expectKey(page, 'after a tap on the mass slider', 'ArrowRight', v, { ...v, step: v.step + 1 }, { id: f });
  await expectKey(page, 'after a tap on the mass slider', 'ArrowUp', v, { ...v, m10: v.m10 + 1 }, { id: f });
  await page.close();
}

// Removing kept tracks one after the other with Enter, on screens where "Keep this track" is in
// view and where it stands behind "More": the focus always on a control in view (never lost to
// the page's body), the next remove button while one is left, and after the last, "Keep this
// track" where it shows, else "More", which leads to it.
async function unkeeping(b, base) {
  for (const vp of [{ width: 1024, height: 768, deviceScaleFactor: 1 }, { width: 390, height: 844, deviceScaleFactor: 1 }]) {
    const page = await b.open(`${base}#cluster=1&age=1e8&keep=5.0,2.0`, { label: `unkeep ${vp.width}x${vp.height}`, viewport: vp });
    await page.waitForFunction(() => document.querySelectorAll('#legend li button').length === 2, { timeout: 10000 });
    await settle(page);
    await page.focus('#legend li button');
    const seen = [];
    for (let n = 2; n > 0; n--) {
      await page.keyboard.press('Enter');
      await page.waitForFunction((k) => document.querySelectorAll('#legend li button').length === k, { timeout: 5000 }, n - 1);
      await settle(page);
      seen.push(await page.evaluate(() => {
        const e = document.activeElement, r = e.getBoundingClientRect();
        const shown = e !== document.body && e.getClientRects().length > 0 && !e.closest('dialog:not([open])') &&
          r.bottom > 0 && r.top < innerHeight && document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.closest('button') === e;
        const keep = document.getElementById('keep');
        return { id: e.id || (e.closest('#legend') ? 'legend' : e.tagName), shown,
          keepshown: keep.getClientRects().length > 0 && !keep.closest('dialog:not([open])') };
      }));
    }
    const [one, none] = seen;
    check(`${vp.width}x${vp.height}: after each removal the focus is on a control in view (${seen.map((x) => x.id).join(', ')})`,
      seen.every((x) => x.shown) && one.id === 'legend' && none.id === (none.keepshown ? 'keep' : 'more-open'), JSON.stringify(seen));
    await page.close();
  }
}

let b; // the browser
await run(opt, async ({ base, start }) => {
  b = await start({ lang: 'en', viewport: { width: 1024, height: 768 } });
  await session(`${opt.browser} keys after a pointer`, () => pointer(b, base));
  await session(`${opt.browser} keys after Tab`, () => keyboard(b, base));
  await session(`${opt.browser} the mass slider in words`, () => valuewords(b, base));
  await session(`${opt.browser} the focus after removing kept tracks`, () => unkeeping(b, base));
  const t = await start({ lang: 'en', touch: true });
  await session(`${opt.browser} keys after a tap`, () => tap(t, base));
});
