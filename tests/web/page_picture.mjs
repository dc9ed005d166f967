// page_picture.mjs: the picture in the page's language and in high contrast. The English picture
// equals vevo-snap's English picture of the same state and the Japanese model frame outside the
// captions' band; the language switch redraws it; high contrast (the button, or ?colors=contrast
// in the address) equals the model frame passed through the colour map that docs/colours.md
// documents, and switching it off gives the program's own colours again.
//
// Usage: node page_picture.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
// (--snap, or $VEVO_SNAP, names vevo-snap, which draws the English pictures.)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { options, shot, check, session, settle, waitState, run } from './harness.mjs';
import { models, Viewer } from './model.mjs';
import { decode, differ } from './png.mjs';
import { snapRun } from './snaptable.mjs';

const opt = options('node page_picture.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');
const model = models(opt.modelframe, opt.keep);
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-picture-'));

// States along one walk of keys: the start; 1.0 at step 40; 2.1 at 150 with the open circle;
// 10.0 at its last step, the supernova.
const walk = [
  [],
  [['ArrowRight', 40]],
  [['ArrowUp', 11], ['ArrowRight', 110], ['0', 1]],
  [['ArrowUp', 79], ['ArrowRight', 40], ['1', 1]],
];

// vevo-snap's picture of a state, in English or in high contrast.
function snapped(drawn, args) {
  const [m10, step, style] = drawn;
  const file = path.join(tmp, `s${m10}-${step}-${style}-${args.join('')}.png`);
  if (!fs.existsSync(file))
    snapRun(opt, ['--mass', String(m10 / 10), '--step', String(step), '--style', style ? 'filled' : 'open', ...args, '-o', file]);
  return decode(fs.readFileSync(file));
}

// The high-contrast map as docs/colours.md gives it: the diagram's dark blue and the track's
// blue (with the neighbours that rounding the other way gives) become lighter; nothing else moves.
const contrastMap = new Map([
  ['26,51,204', [120, 150, 255]], ['25,51,204', [120, 150, 255]],
  ['76,102,255', [0, 224, 255]], ['77,102,255', [0, 224, 255]],
]);
function mapped(im) {
  const rgb = Uint8Array.from(im.rgb);
  for (let i = 0; i < rgb.length; i += 3) {
    const to = contrastMap.get(`${rgb[i]},${rgb[i + 1]},${rgb[i + 2]}`);
    if (to) rgb.set(to, i);
  }
  return { w: im.w, h: im.h, rgb };
}

// The captions' band: their line's glyphs are 16 rows high with the baseline at row 24; the
// diagram begins well below row 48.
const band = 48;
function outsideBand(a, b) {
  let below = 0, inside = 0;
  for (let y = 0; y < a.h; y++)
    for (let x = 0; x < a.w; x++) {
      const i = 3 * (y * a.w + x);
      if (Math.abs(a.rgb[i] - b.rgb[i]) > 1 || Math.abs(a.rgb[i + 1] - b.rgb[i + 1]) > 1 || Math.abs(a.rgb[i + 2] - b.rgb[i + 2]) > 1) {
        if (y < band) inside++;
        else below++;
      }
    }
  return { below, inside };
}

async function expectImage(page, label, want) {
  const d = differ(await shot(page), want);
  check(label, !d.bad, d.text);
}

async function pictures(b, base) {
  const page = await b.open(`${base}?lang=en`, { label: 'english', viewport: { width: 1024, height: 768, deviceScaleFactor: 1 } });
  const v = new Viewer();
  for (const keys of walk) {
    for (const [k, n] of keys) for (let i = 0; i < n; i++) { await page.keyboard.press(k); v.key(k); }
    await waitState(page, v.state);
    await settle(page);
    const got = await shot(page), ja = await model.frame(v.drawn), en = snapped(v.drawn, ['--lang', 'en']);
    const d = differ(got, en);
    check(`English at ${v.state}: the picture equals vevo-snap's English picture`, !d.bad, d.text);
    const o = outsideBand(got, ja);
    check(`English at ${v.state}: the picture equals the Japanese one below the captions' band, and differs in it`,
      o.below === 0 && o.inside > 0, JSON.stringify(o));
    // The switch redraws the picture in the other language and back.
    await page.click('#lang');
    await settle(page);
    await expectImage(page, `Japanese at ${v.state}, switched: the picture equals the model frame`, ja);
    await page.click('#lang');
    await settle(page);
    await expectImage(page, `English at ${v.state}, switched back: the picture equals vevo-snap's English picture`, en);
  }
  await page.close();
}

async function contrast(b, base) {
  // Opened in high contrast from the address.
  const page = await b.open(`${base}?lang=ja&colors=contrast`, { label: 'contrast', viewport: { width: 1024, height: 768, deviceScaleFactor: 1 } });
  const pressed = () => page.$eval('#contrast', (e) => e.getAttribute('aria-pressed'));
  const v = new Viewer();
  check('?colors=contrast: the switch is pressed', (await pressed()) === 'true', await pressed());
  for (const keys of walk) {
    for (const [k, n] of keys) for (let i = 0; i < n; i++) { await page.keyboard.press(k); v.key(k); }
    await waitState(page, v.state);
    await settle(page);
    const want = mapped(await model.frame(v.drawn));
    await expectImage(page, `high contrast at ${v.state}: the model frame through the colour map`, want);
  }
  // Off, on again; and in English, as vevo-snap draws it.
  await page.click('#contrast');
  await settle(page);
  check('high contrast off: the switch is not pressed', (await pressed()) === 'false', await pressed());
  await expectImage(page, `high contrast off at ${v.state}: the program's own colours`, await model.frame(v.drawn));
  await page.click('#contrast');
  await page.click('#lang');
  await settle(page);
  const both = snapped(v.drawn, ['--lang', 'en', '--colors', 'contrast']);
  await expectImage(page, `high contrast in English at ${v.state}: vevo-snap's --lang en --colors contrast`, both);
  // "Save picture" keeps the picture as shown, named by the state.
  const saved = await b.save(page), name = `vevo-m${v.mass}-s${String(v.drawn[1]).padStart(3, '0')}.png`;
  const d = differ(decode(saved.png), both);
  check(`high contrast in English at ${v.state}: the saved picture is ${name} and equals vevo-snap's`,
    saved.name === name && !d.bad, `${saved.name} ${d.text}`);
  await page.close();
  // The page opens in the program's own colours.
  const plain = await b.open(`${base}?lang=ja`, { label: 'plain', viewport: { width: 1024, height: 768, deviceScaleFactor: 1 } });
  check('without ?colors the switch is not pressed', (await plain.$eval('#contrast', (e) => e.getAttribute('aria-pressed'))) === 'false');
  await expectImage(plain, 'without ?colors: the program\'s own colours', await model.frame(new Viewer().drawn));
  await plain.close();
}

let b; // the browser
await run(opt, async ({ base, start }) => {
  b = await start();
  await session(`${opt.browser} the picture in English`, () => pictures(b, base));
  await session(`${opt.browser} high contrast`, () => contrast(b, base));
}, { after: [() => model.close(), () => fs.rmSync(tmp, { recursive: true, force: true })] });
