// page_access.mjs: the page for a screen reader and on a locked-down device. axe-core finds no
// violation, best-practice rules included, on a phone and a laptop, in both languages, with the
// help and the data panel open and closed; the status line is the one live region, announced
// once per settled state (a held button or key speaks where it stops) and, in a whole life played,
// once per new stage and once at the end; it says the step among steps 0 to the last, the star's
// numbers against vevo-snap's table (luminosity, radius and the age, in words, to three figures)
// and the end of the track; the star-style
// buttons say which is pressed; without JavaScript or WebAssembly the page says so in both
// languages.
//
// Usage: node page_access.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
// (--snap, or $VEVO_SNAP, names vevo-snap, whose --csv table holds the numbers the line must say.)
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { options, check, session, settle, waitState, pageState, tap, run } from './harness.mjs';
import { Viewer, last } from './model.mjs';
import { snapRun, fields } from './snaptable.mjs';

const opt = options('node page_access.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');
const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const statusText = (page) => page.$eval('#status', (e) => e.textContent.replace(/\s+/g, ' ').trim());
// Every element a screen reader may treat as a live region.
const LIVE = '[aria-live], [role="status"], [role="log"], [role="alert"], [role="marquee"], [role="timer"], output';
// Steps are numbered from 0: the words name the range, and the last as the last.
const stepWords = (lang, s, last) => (lang === 'en'
  ? (s === last ? `Step ${s}, the last of steps 0 to ${last}` : `Step ${s} of steps 0 to ${last}`)
  : `ステップ ${s}（0〜${last}${s === last ? ' の最後' : ''}）`);
// x written to three significant figures somewhere in a text (digit groups allowed): a number
// of at most three figures within half a unit of its third figure of x.
const figures = (n) => n.replace(/^[0.]+/, '').replace(/\./, '').replace(/0+$/, '').length;
const unit3 = (x) => 10 ** (Math.floor(Math.log10(Math.abs(x))) - 2);
function threeFigures(t, x) {
  return [...t.matchAll(/\d[\d,]*(?:\.\d+)?/g)].map((m) => m[0].replace(/,/g, ''))
    .some((n) => figures(n) <= 3 && Math.abs(Number(n) - x) <= unit3(x) * 0.5 * (1 + 1e-9));
}
// The ages written in a text, in years: "10.5 billion years", "459,000 years", "105億年", "45万9000年".
const scale = { billion: 1e9, million: 1e6, 億: 1e8, 万: 1e4, '': 1 };
const jaages = (t) => [...t.matchAll(/(?:(\d+)億)?(?:(\d+)万)?(\d+(?:\.\d+)?)?年/g)].filter((m) => m[1] || m[2] || m[3])
  .map((m) => { const y = Number(m[1] ?? 0) * 1e8 + Number(m[2] ?? 0) * 1e4 + Number(m[3] ?? 0); return { n: String(y), years: y }; });
const ages = (t) => [...t.matchAll(/(\d[\d,]*(?:\.\d+)?)\s*(billion|million|)\s*years?/g)]
  .map((m) => ({ n: m[1].replace(/,/g, ''), years: Number(m[1].replace(/,/g, '')) * scale[m[2]] })).concat(jaages(t));

// vevo-snap's table for a mass: the rows by step, each its fields.
const tables = new Map();
function table(mass) {
  if (!tables.has(mass)) {
    tables.set(mass, snapRun(opt, ['--mass', mass, '--life', '--csv', '-']).toString('utf8').trim().split('\n').slice(1).map(fields));
  }
  return tables.get(mass);
}

// ---- axe-core ----
async function audit(page, label) {
  await page.evaluate(axeSource);
  const found = await page.evaluate(async () => {
    // Every rule but the experimental ones: WCAG A and AA, and the best practices.
    const r = await axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`);
  });
  check(`${label}: axe-core finds no violation`, !found.length, found.join('; '));
}

async function axeSession(b, base, vp, size) {
  for (const lang of ['en', 'ja']) {
    const page = await b.open(`${base}?lang=${lang}`, { label: `axe ${size} ${lang}`, viewport: vp });
    await audit(page, `${size} ${lang}`);
    await tap(page, '#help-open');
    await page.waitForFunction(() => document.getElementById('help').open);
    await audit(page, `${size} ${lang}, help open`);
    await page.click('#help-close');
    await page.waitForFunction(() => !document.getElementById('help').open);
    check(`${size} ${lang}: the help closes with its button`, true);
    // The data panel, at a state where every stage has a row and its table holds the whole track.
    await page.keyboard.press('End');
    await tap(page, '#data-open');
    await page.waitForFunction(() => document.getElementById('data').open && document.querySelectorAll('#track-table tbody tr').length > 100);
    await audit(page, `${size} ${lang}, data open`);
    await page.click('#data-close');
    await page.waitForFunction(() => !document.getElementById('data').open);
    await page.close();
  }
}

// ---- announcements ----
// Every change of the status line's text from now on, counted in the page.
const listen = (page) => page.evaluate(() => {
  window.vevoSaid = [];
  const s = document.getElementById('status');
  new MutationObserver(() => window.vevoSaid.push(s.textContent)).observe(s, { childList: true, characterData: true, subtree: true });
});
const said = (page) => page.evaluate(() => window.vevoSaid.splice(0));

async function announcements(b, base) {
  const page = await b.open(`${base}?lang=en`, { label: 'announce', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } });
  // <output> is a live region too (role status): the numbers beside the sliders once were.
  const regions = await page.evaluate((sel) => [...document.querySelectorAll(sel)].filter((e) => !e.hidden && e.getAttribute('aria-live') !== 'off')
    .map((e) => `${e.tagName.toLowerCase()}#${e.id}`), LIVE);
  check('the status line is the one live region', await page.$eval('#status', (e) => e.getAttribute('aria-live') === 'polite') &&
    regions.length === 1 && regions[0] === 'p#status', regions.join(', '));
  await listen(page);
  // A button held for 3 s: it repeats, and the line speaks once, where it stops.
  const r = await page.$eval('#step-on', (e) => { const b = e.getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + b.height / 2 }; });
  await page.mouse.move(r.x, r.y);
  await page.mouse.down();
  await sleep(3000);
  const during = await said(page);
  const frames = Number(await page.evaluate(() => document.body.dataset.frames));
  await page.mouse.up();
  await sleep(600);
  const after = await said(page);
  const state = await pageState(page), step = Number(state.split(' ')[1]);
  check('a held button repeats', step >= 20 && frames >= 20, `${state} after ${frames} frames`);
  check('a held button: nothing said while it is held', during.length === 0, JSON.stringify(during));
  check('a held button: one announcement when it is let go, of the step it stopped at', after.length === 1 &&
    after[0].includes(stepWords('en', step, 189)), JSON.stringify(after));
  // A held key: the browser repeats keydown, then one keyup.
  await page.keyboard.down('ArrowLeft');
  for (let i = 0; i < 15; i++) {
    await sleep(30);
    await page.keyboard.down('ArrowLeft'); // a repeat, as a held key sends
  }
  const held = await said(page);
  await page.keyboard.up('ArrowLeft');
  await sleep(600);
  const released = await said(page);
  const now = Number((await pageState(page)).split(' ')[1]);
  check('a held key: nothing said while it is held, once when it is let go', held.length === 0 && released.length === 1 &&
    now === step - 16 && released[0].includes(stepWords('en', now, 189)), JSON.stringify({ held, released, now }));
  const at = now + 1; // after the single Right below
  // Single presses each settle: one announcement each, but none for the star's symbol, of which
  // the line says nothing (its buttons' aria-pressed does).
  for (const [k, n] of [['ArrowUp', 1], ['ArrowRight', 1], ['0', 0]]) {
    const before = await pageState(page);
    await page.keyboard.press(k);
    await page.waitForFunction((s) => document.body.dataset.state !== s, {}, before);
    await sleep(300);
    const one = await said(page);
    check(`a single ${k}: ${n} announcement${n === 1 ? '' : 's'}`, one.length === n, JSON.stringify(one));
  }
  // The language switch: one announcement, in the other language.
  await tap(page, '#lang');
  await sleep(300);
  const switched = await said(page);
  check('the language switch: one announcement, in Japanese', switched.length === 1 && switched[0].startsWith('ステップ'), JSON.stringify(switched));
  await tap(page, '#lang');
  await sleep(300);
  await said(page);
  // The star-style buttons say which one is on.
  const pressed = () => page.evaluate(() => ['style-open', 'style-filled'].map((id) => document.getElementById(id).getAttribute('aria-pressed')));
  check('after 0 the open circle is the pressed style', JSON.stringify(await pressed()) === '["true","false"]', JSON.stringify(await pressed()));
  await page.click('#style-filled');
  await waitState(page, `1.10 ${at} 1`);
  check('after the filled button the filled disc is the pressed style', JSON.stringify(await pressed()) === '["false","true"]', JSON.stringify(await pressed()));
  await page.close();
}

// ---- one life played ----
// Every change of every live region while a whole life plays at the fast pace, and the state of
// every frame drawn: the status line speaks once per change of stage among the frames drawn
// (naming the stage), and once when play stops at the last step (the whole line), in both
// languages; nothing else speaks.
async function playedLife(b, base) {
  for (const lang of ['en', 'ja']) {
    const page = await b.open(`${base}?lang=${lang}#mass=1.0&step=0`, { label: `played ${lang}`, viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } });
    await page.select('#pace', 'fast');
    await settle(page);
    await sleep(300);
    await page.evaluate((sel) => {
      window.vevoLive = [];
      window.vevoStates = [];
      new MutationObserver((records) => {
        const regions = new Set();
        for (const r of records) {
          const e = r.target.nodeType === 1 ? r.target : r.target.parentElement;
          const region = e && e.closest(sel);
          if (region && region.getAttribute('aria-live') !== 'off') regions.add(region);
        }
        for (const region of regions) window.vevoLive.push(`${region.id}: ${region.textContent}`);
      }).observe(document.body, { childList: true, characterData: true, subtree: true, attributes: true, attributeFilter: ['value'] });
      new MutationObserver(() => window.vevoStates.push(document.body.dataset.state))
        .observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
    }, LIVE);
    await page.click('#play');
    await page.waitForFunction(() => document.body.dataset.playing === '0' && document.body.dataset.state === '1.00 189 1', { timeout: 30000 });
    await sleep(800);
    const { live, states } = await page.evaluate(() => ({ live: window.vevoLive, states: window.vevoStates }));
    // The stages of the frames drawn, from vevo-snap's table, and their changes.
    const rows = table('1.00'), col = lang === 'en' ? 8 : 7;
    const seen = states.map((st) => rows[Number(st.split(' ')[1])][col]);
    const changes = seen.filter((x, i) => x !== (i ? seen[i - 1] : rows[0][col]));
    const want = [...changes.map((x) => `status: ${lang === 'en' ? `Stage: ${x}.` : `段階：${x}。`}`), 'status: (the whole line)'];
    const ok = live.length === want.length && changes.every((x, i) => live[i] === want[i]) &&
      /^status: /.test(live.at(-1)) && live.at(-1).includes(stepWords(lang, 189, 189));
    check(`${lang}: one life played (${states.length} frames): ${want.length} announcements, one per new stage and one at the end`,
      ok && states.at(-1) === '1.00 189 1', `heard ${live.length}: ${JSON.stringify(live)}; wanted ${JSON.stringify(want)}`);
    await page.close();
  }
}

// ---- what the line says ----
// Along one walk of keys, in both languages: the step among steps 0 to the last (the drawn one,
// where 7.9 -> 8.0 leaves the step beyond the new track's end), the age in the language's one
// form to three figures, the temperature of vevo-snap's row, its luminosity and radius to three
// figures, the stage, and the end of the track at the last step.
const walk = [
  { keys: [], en: 'age 0 years', ja: '年齢 0年' },
  { keys: [['ArrowRight', 40]], en: 'age 10.5 billion years', ja: '年齢 105億年' },
  { keys: [['ArrowRight', 149]] },
  { keys: [['ArrowDown', 2]] },
  { keys: [['ArrowUp', 71], ['ArrowLeft', 4], ['ArrowUp', 1]] }, // 7.9 at 185, then 8.0
  { keys: [['ArrowUp', 20], ['ArrowLeft', 100]] },
];
async function words(b, base) {
  for (const lang of ['en', 'ja']) {
    const page = await b.open(`${base}?lang=${lang}`, { label: `words ${lang}`, viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } });
    const v = new Viewer();
    for (const c of walk) {
      for (const [k, n] of c.keys) for (let i = 0; i < n; i++) { await page.keyboard.press(k); v.key(k); }
      await waitState(page, v.state);
      await settle(page);
      const line = await statusText(page), end = last(v.m10), step = v.drawn[1];
      const row = table(v.mass)[step];
      const want = lang === 'en'
        ? [`${stepWords(lang, step, end)}.`, `Mass ${v.mass} solar masses`, `Surface temperature ${row[3]} K`, row[8]]
        : [`${stepWords(lang, step, end)}。`, `質量 ${v.mass} 太陽質量`, `表面温度 ${row[3]} K`, row[7]];
      if (c[lang]) want.push(c[lang]);
      if (step === end) want.push(lang === 'en' ? 'The star has reached the end of its track.' : '進化の道すじの終点に達しました。');
      const missing = want.filter((w) => !line.includes(w));
      const [lum, rad, age] = [Number(row[5]), Number(row[6]), Number(row[1]) * 1e8];
      if (!threeFigures(line.slice(line.indexOf(lang === 'en' ? 'luminosity' : '光度')), lum)) missing.push(`luminosity ${lum} to three figures`);
      if (!threeFigures(line.slice(line.indexOf(lang === 'en' ? 'radius' : '半径')), rad)) missing.push(`radius ${rad} to three figures`);
      const said = ages(line);
      if (said.length !== 1 || figures(said[0].n) > 3 || (age ? Math.abs(said[0].years - age) > unit3(age) * 0.5 * (1 + 1e-9) : said[0].years !== 0))
        missing.push(`one age, ${age} years to three figures (said: ${JSON.stringify(said)})`);
      check(`the status line in ${lang} at ${v.state} says ${want.join(' | ')}, L, R and the age to three figures`, !missing.length,
        `"${line}" lacks ${missing.join(' | ')}`);
      check(`the status line in ${lang} at ${v.state} reads no "10^8" and no "of ${end}" alone`,
        !line.includes('10^') && !line.includes('× 10') && !line.includes(`of ${end}.`) && !line.includes(`全 ${end}`), line);
      if (step !== end)
        check(`the status line in ${lang} at ${v.state} does not say the track has ended`, !/end of its track|終点に達しました|the last|の最後/.test(line), line);
    }
    await page.close();
  }
}

// ---- locked-down devices ----
const shownText = (page) => page.evaluate(() => {
  const visible = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  let t = '';
  while (w.nextNode()) if (w.currentNode.parentElement && visible(w.currentNode.parentElement)) t += w.currentNode.textContent;
  return t.replace(/\s+/g, ' ');
});
async function lockedDown(b, base) {
  // Without WebAssembly, as in Lockdown Mode.
  const page = await b.browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1 });
  await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await page.goto(`${base}?lang=en`);
  await page.waitForFunction(() => !document.getElementById('problem').hidden, { timeout: 10000 }).catch(() => {});
  const t = await shownText(page);
  check('without WebAssembly: the page says so in English and Japanese, and what to try', /needs WebAssembly/.test(t) &&
    /WebAssembly が必要/.test(t) && /another browser/.test(t) && /別のブラウザー/.test(t), t);
  check('without WebAssembly: no "Loading…" and no controls that cannot work', !t.includes('Loading') && !t.includes('読み込み中') &&
    (await page.$$eval('#keys button, #more button', (l) => l.filter((e) => e.getClientRects().length).length)) === 0, t);
  await page.close();
  // Without JavaScript.
  const off = await b.browser.newPage();
  let can = true;
  try {
    await off.setJavaScriptEnabled(false);
  } catch (e) {
    can = false;
    console.log(`# ${opt.browser} cannot switch JavaScript off for a page (${e.message.split('\n')[0]}): the check without it is left out`);
  }
  if (can) {
    await off.setViewport({ width: 1024, height: 768, deviceScaleFactor: 1 });
    await off.goto(`${base}?lang=en`);
    const n = await shownText(off);
    check('without JavaScript: the page says so in English and Japanese, and what to try', /needs JavaScript/.test(n) &&
      /JavaScript が必要/.test(n) && /another browser/.test(n) && /別のブラウザー/.test(n), n);
    check('without JavaScript: no "Loading…" and no controls that cannot work', !n.includes('Loading') &&
      (await off.$$eval('#keys button, #more button', (l) => l.filter((e) => e.getClientRects().length).length)) === 0, n);
  }
  await off.close();
}

await run(opt, async ({ base, start }) => {
  const b = await start();
  await session(`${opt.browser} axe-core on a laptop`, () => axeSession(b, base, { width: 1280, height: 800, deviceScaleFactor: 1 }, 'laptop'));
  await session(`${opt.browser} announcements`, () => announcements(b, base));
  await session(`${opt.browser} what the status line says`, () => words(b, base));
  await session(`${opt.browser} announcements in one played life`, () => playedLife(b, base));
  await session(`${opt.browser} locked-down devices`, () => lockedDown(b, base));
  const t = await start({ touch: true });
  await session(`${opt.browser} axe-core on a phone`, () => axeSession(t, base,
    { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 'phone'));
});
