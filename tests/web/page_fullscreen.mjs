// page_fullscreen.mjs: full screen on a tablet or a whiteboard: its own controls beside the picture
// (back, Play/Pause, on, a way out), named in the page's language, doing what the page's buttons
// do, reachable with Tab, fading when unused and back on any use; a tap on the picture plays or
// pauses; Exit leaves. On every screen of the layout test they take a room of their own, below or
// beside the picture, and never hide its bottom axis, where a cluster's white dwarfs are counted.
// (Esc is the browser's own way out, outside the page: a key sent to the page by the test does
// not reach it, so it is not tried here; the page takes Esc for nothing else.)
//
// Usage: node page_fullscreen.mjs --browser chromium|firefox --site DIR --modelframe PATH
// A browser that does not go full screen headless even on a real click skips (77), saying so.
import { options, check, session, settle, pageState, waitState, skip, run } from './harness.mjs';
import { screens, name, viewport, axisBand, bandBox, overlaps } from './screens.mjs';

const opt = options('node page_fullscreen.mjs --browser chromium|firefox --site DIR --modelframe PATH');
const controls = ['fs-back', 'fs-play', 'fs-on', 'fs-exit'];
// Each control's name as a screen reader hears it, in both languages.
const names = {
  en: { 'fs-back': 'Back', 'fs-play': 'Play', 'fs-on': 'Forward', 'fs-exit': 'Exit full screen' },
  ja: { 'fs-back': '戻る', 'fs-play': '再生', 'fs-on': '進む', 'fs-exit': '全画面表示を終える' },
};

const state = (page) => page.evaluate(() => {
  const o = document.getElementById('overlay');
  const name = (e) => (e.getAttribute('aria-label') || [...e.childNodes].filter((n) => !(n.nodeType === 1 && n.getAttribute('aria-hidden') === 'true'))
    .map((n) => n.textContent).join('')).replace(/\s+/g, ' ').trim();
  return {
    full: document.fullscreenElement ? document.fullscreenElement.id : null,
    // Faded: on its way to nothing (the opacity is mid-transition for a moment either way).
    shown: !o.hidden && o.getClientRects().length > 0, faded: getComputedStyle(o).opacity !== '1' && o.classList.contains('faded'),
    playing: document.body.dataset.playing, focus: document.activeElement.id,
    names: Object.fromEntries([...o.querySelectorAll('button')].map((b) => [b.id, name(b)])),
    // Each control in view and the one a press at its centre reaches.
    out: [...o.querySelectorAll('button')].filter((b) => {
      const r = b.getBoundingClientRect(), hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight || !hit || !b.contains(hit);
    }).map((b) => b.id),
  };
});

// Full screen by a real click on the page's button, through "More" where it is behind it.
async function enter(page) {
  if (!(await page.$eval('#full', (e) => e.getClientRects().length > 0))) await page.click('#more-open');
  await page.click('#full');
  try {
    await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
    await settle(page);
    return true;
  } catch {
    return false;
  }
}

async function lesson(b, base) {
  const page = await b.open(`${base}?lang=en`, { label: 'full en', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } });
  const before = await state(page);
  check('outside full screen its controls are not shown', !before.shown && before.full === null, JSON.stringify(before));
  if (!(await enter(page))) {
    // Firefox headless may refuse the Fullscreen API; Chromium must not.
    if (b.name === 'firefox') skip('Firefox headless did not go full screen on a real click on "Full screen" within 5 s');
    check('full screen: a click on "Full screen" makes the picture full screen', false, 'no full-screen element within 5 s');
    return;
  }
  let s = await state(page);
  check('full screen: back, Play, on and Exit shown, in view, none covered', s.full === 'view' && s.shown && !s.faded &&
    !s.out.length, JSON.stringify(s));
  check('full screen: their names in English', controls.every((id) => s.names[id] === names.en[id]), JSON.stringify(s.names));
  // The same actions as the page's own buttons.
  await page.click('#fs-on');
  await waitState(page, '1.00 1 1');
  await page.click('#fs-on');
  await page.click('#fs-back');
  await waitState(page, '1.00 1 1');
  check('full screen: ▶ steps on and ◀ back, as the page\'s buttons do', true);
  await page.click('#fs-play');
  await page.waitForFunction(() => document.body.dataset.playing === '1', { timeout: 5000 });
  s = await state(page);
  const pageplay = await page.$eval('#play', (e) => e.getAttribute('aria-pressed'));
  check('full screen: Play plays, and then says Pause, as the page\'s Play does', s.names['fs-play'] === 'Pause' && pageplay === 'true',
    `${s.names['fs-play']}, page's Play pressed ${pageplay}`);
  await page.click('#fs-play');
  await page.waitForFunction(() => document.body.dataset.playing === '0', { timeout: 5000 }).catch(() => {});
  check('full screen: a second press pauses', (await state(page)).playing === '0', JSON.stringify(await state(page)));
  // A tap on the picture, above the controls.
  const box = await page.$eval('#screen', (e) => { const r = e.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 4 }; });
  await page.mouse.click(box.x, box.y);
  await settle(page);
  const tapped = (await state(page)).playing;
  await page.mouse.click(box.x, box.y);
  await settle(page);
  check('full screen: a tap on the picture plays, the next one pauses', tapped === '1' && (await state(page)).playing === '0',
    `after one tap ${tapped}, after two ${(await state(page)).playing}`);
  const at = await pageState(page);
  // Left alone, the controls fade and let taps through; any use brings them back.
  try {
    await page.waitForFunction(() => getComputedStyle(document.getElementById('overlay')).opacity === '0', { timeout: 15000 });
  } catch { /* checked below */ }
  s = await state(page);
  const through = await page.evaluate(() => { const b = document.getElementById('fs-play'), r = b.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return b.contains(hit) ? 'fs-play' : hit.id; });
  // Faded, they keep their room beside the picture, and a tap there reaches the picture's room
  // (where a tap plays or pauses), not them.
  check('full screen: unused, the controls fade, and a tap where they were reaches the picture\'s room', s.faded &&
    (through === 'screen' || through === 'view'),
    `${JSON.stringify(s)}, a tap at Play reaches ${through}`);
  await page.mouse.move(box.x + 10, box.y + 10);
  await settle(page);
  check('full screen: a move of the pointer brings them back', !(await state(page)).faded, JSON.stringify(await state(page)));
  // Tab reaches them, and a key brings them back too.
  await page.waitForFunction(() => getComputedStyle(document.getElementById('overlay')).opacity === '0', { timeout: 15000 }).catch(() => {});
  let tabs = 0;
  while (tabs < 80 && (await page.evaluate(() => document.activeElement.id)) !== 'fs-play') {
    await page.keyboard.press('Tab');
    tabs++;
  }
  s = await state(page);
  check('full screen: Tab reaches Play, and the key brings the controls back', s.focus === 'fs-play' && !s.faded, `${tabs} Tabs: ${JSON.stringify(s)}`);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.playing === '1', { timeout: 5000 }).catch(() => {});
  check('full screen: Enter on the focused Play plays', (await state(page)).playing === '1', `${at} ${JSON.stringify(await state(page))}`);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.playing === '0', { timeout: 5000 }).catch(() => {});
  // Exit leaves, and the controls go with it.
  await page.click('#fs-exit');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 }).catch(() => {});
  await settle(page);
  s = await state(page);
  check('full screen: Exit leaves it, and its controls go', s.full === null && !s.shown, JSON.stringify(s));
  await page.close();
}

// The controls' names in Japanese.
async function japanese(b, base) {
  const page = await b.open(`${base}?lang=ja`, { label: 'full ja', viewport: { width: 1024, height: 768, deviceScaleFactor: 1 } });
  if (!(await enter(page))) {
    check('full screen in Japanese: a click on 全画面表示 makes the picture full screen', false, 'no full-screen element within 5 s');
    return;
  }
  const s = await state(page);
  check('full screen: their names in Japanese', s.shown && controls.every((id) => s.names[id] === names.ja[id]), JSON.stringify(s.names));
  await page.click('#fs-exit');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 }).catch(() => {});
  await page.close();
}

// On every screen of the layout test, in a cluster whose white dwarfs are counted on the bottom
// axis: the controls in the window, and neither they nor their band over the picture's bottom
// axis band (axisBand: from the count's top to the frame's bottom edge); the whole picture on the
// screen. Japanese: its words are the longer.
async function everyScreen(b, base) {
  const band = axisBand(opt);
  const page = await b.open(`${base}?lang=ja#cluster=1&age=3.5e9`, { label: 'full everywhere', viewport: viewport(screens[0]) });
  for (const vp of screens) {
    const label = `full screen on ${name(vp)}`;
    await page.setViewport(viewport(vp));
    await settle(page);
    if (!(await enter(page))) {
      check(`${label}: a click on 全画面表示 makes the picture full screen`, false, 'no full-screen element within 5 s');
      continue;
    }
    const m = await page.evaluate(() => {
      const box = (e) => { const r = e.getBoundingClientRect(); return { id: e.id, l: r.left, t: r.top, r: r.right, b: r.bottom }; };
      return { iw: innerWidth, ih: innerHeight, picture: box(document.getElementById('screen')), overlay: box(document.getElementById('overlay')),
        buttons: [...document.querySelectorAll('#overlay button')].map(box),
        clipped: [...document.querySelectorAll('#overlay button')].filter((e) => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
          .map((e) => `${e.id} ${e.scrollWidth}x${e.scrollHeight} in ${e.clientWidth}x${e.clientHeight}`) };
    });
    const axis = await bandBox(page, band);
    const inside = (r) => r.l >= -0.5 && r.t >= -0.5 && r.r <= m.iw + 0.5 && r.b <= m.ih + 0.5;
    check(`${label}: the whole picture on the screen`, inside(m.picture), JSON.stringify(m.picture));
    check(`${label}: its controls on the screen, no button's words cut off`, [m.overlay, ...m.buttons].every(inside) && !m.clipped.length,
      JSON.stringify(m));
    check(`${label}: its controls beside the picture, not over it`, !overlaps(m.overlay, m.picture), JSON.stringify(m));
    const over = [m.overlay, ...m.buttons].filter((r) => overlaps(r, axis)).map((r) => r.id);
    check(`${label}: neither its controls nor their band cover the bottom axis band (${JSON.stringify(axis)})`, !over.length,
      `${over.join(', ')}: ${JSON.stringify(m)}`);
    await page.click('#fs-exit');
    await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 }).catch(() => {});
    await settle(page);
  }
  await page.close();
}

let b; // the browser
await run(opt, async ({ base, start }) => {
  b = await start();
  await session(`${opt.browser} full screen's controls`, () => lesson(b, base));
  await session(`${opt.browser} full screen's controls beside the picture's bottom axis on every screen`, () => everyScreen(b, base));
  await session(`${opt.browser} full screen in Japanese`, () => japanese(b, base));
});
