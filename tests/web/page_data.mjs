// page_data.mjs: the data dialog against vevo-snap's table of the same mass. #data-open opens a
// modal dialog with the star's present numbers and stage; a bar and a table of the stage caption
// runs, each run's steps exact and its duration in years within the table's rounding; a table
// row per step; a CSV link named by the mass whose file is vevo-snap's --life --csv byte for byte.
// Keys do nothing while it is open, #data-close closes it; in Japanese and in English, at both
// mass bounds and at 8.0 standing above its track's end.
//
// Usage: node page_data.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
// (--snap, or $VEVO_SNAP, names vevo-snap.)
import { options, launch, press, settle, pageState, waitState, check, checkConsole, session, finish } from './harness.mjs';
import { last } from './model.mjs';
import { serve } from './serve.mjs';
import { snapTable } from './snaptable.mjs';

const opt = options('node page_data.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');

const table = snapTable(opt);
// The numbers written in a text, thousands separators allowed.
const numbers = (t) => [...t.matchAll(/-?\d[\d,]*(?:\.\d+)?(?:e[+-]?\d+)?/gi)].map((m) => Number(m[0].replace(/,/g, '')));
const near = (ns, x, rel, abs = 0) => ns.some((n) => Math.abs(n - x) <= Math.max(abs, Math.abs(x) * rel));
// The ages written in a text, in years: "1.18 billion years", "45.7 million years", "0 years",
// "107 億年", "4,060 万年", "0 年".
const scale = { billion: 1e9, million: 1e6, thousand: 1e3, 'hundred million': 1e8, 億: 1e8, 万: 1e4, '': 1 };
const ages = (t) => [...t.matchAll(/(\d[\d,]*(?:\.\d+)?)\s*(billion|million|thousand|hundred million|億|万|)\s*(?:years?|年)/gi)]
  .map((m) => Number(m[1].replace(/,/g, '')) * scale[m[2].toLowerCase()]);

const dialog = (page) => page.evaluate(() => {
  const d = document.getElementById('data'), a = document.getElementById('csv');
  const cells = (tr) => [...tr.cells].map((c) => c.textContent.replace(/\s+/g, ' ').trim());
  return {
    open: d.open, modal: d.open && d.matches(':modal'),
    now: document.getElementById('data-now').textContent.replace(/\s+/g, ' ').trim(),
    bar: document.getElementById('stage-bar').getAttribute('aria-hidden'),
    segs: [...document.querySelectorAll('#stage-bar .seg')].map((s) => ({ tag: s.tagName, first: s.dataset.first, last: s.dataset.last, years: s.dataset.years })),
    stages: [...document.querySelectorAll('#stage-table tbody tr')].map(cells),
    track: [...document.querySelectorAll('#track-table tbody tr')].map((tr) => cells(tr)[0]),
    csv: { download: a.getAttribute('download'), href: a.href, text: a.textContent },
  };
});
// The file as the browser saves it: the page's security policy lets no script in the page fetch
// a blob: address.
const csvBytes = async (page) => (await b.save(page, '#csv')).png;

async function openData(page) {
  await page.click('#data-open');
  await page.waitForFunction(() => document.getElementById('data').open && document.querySelectorAll('#track-table tbody tr').length > 0,
    { timeout: 5000 });
}
async function closeData(page, label) {
  await page.click('#data-close');
  await settle(page);
  check(`${label}: #data-close closes the dialog`, !(await page.$eval('#data', (d) => d.open)));
}

// The dialog at mass m10 and step `step` (the state's; the star shown is at most the last step).
async function expectData(page, label, m10, step, lang) {
  const { bytes, rows, runs: rs } = table(m10), at = rows[Math.min(step, last(m10))];
  const d = await dialog(page);
  check(`${label}: dialog#data is open and modal`, d.open && d.modal, JSON.stringify({ open: d.open, modal: d.modal }));
  // The star now: its step, age, temperature, luminosity, radius and stage.
  const ns = numbers(d.now), cap = lang === 'ja' ? at.ja : at.en, miss = [];
  if (!ns.includes(at.step)) miss.push(`step ${at.step}`);
  // Three figures are near enough.
  if (!near(ages(d.now), at.age * 1e8, 0.006)) miss.push(`age ${at.age} x 10^8 years`);
  if (!near(ns, at.teff, 0.005)) miss.push(`temperature ${at.teff}`);
  if (!near(ns, at.lum, 0.006)) miss.push(`luminosity ${at.lum}`);
  if (!near(ns, at.radius, 0.006)) miss.push(`radius ${at.radius}`);
  if (!d.now.includes(cap)) miss.push(`stage "${cap}"`);
  check(`${label}: #data-now gives step ${at.step}'s numbers and stage`, !miss.length, `"${d.now}" lacks ${miss.join(', ')}`);
  // The bar: one div.seg per run, exact steps, years from the ages within the table's rounding
  // (each age to 1e-4 x 10^8 years, so two of them to 1e4 years).
  const bad = [];
  if (d.segs.length !== rs.length) bad.push(`${d.segs.length} segments for ${rs.length} runs`);
  rs.forEach((r, i) => {
    const s = d.segs[i];
    if (!s) return;
    const want = (rows[r.last].age - rows[r.first].age) * 1e8;
    if (s.tag !== 'DIV' || Number(s.first) !== r.first || Number(s.last) !== r.last || s.first !== String(r.first) || s.last !== String(r.last))
      bad.push(`segment ${i}: ${s.tag} ${s.first}..${s.last}, not ${r.first}..${r.last}`);
    if (!/^\d+(\.\d+)?$/.test(s.years ?? '') || Math.abs(Number(s.years) - want) > 1e4 + 1e-9 * want)
      bad.push(`segment ${i} (${r.first}..${r.last}): ${s.years} years, not ${want.toFixed(0)} ± 1e4`);
  });
  check(`${label}: #stage-bar has a segment per stage run (${rs.map((r) => `${r.first}-${r.last}`).join(' ')}) with its years`,
    !bad.length, bad.join('; '));
  check(`${label}: #stage-bar is hidden from screen readers`, d.bar === 'true', d.bar);
  const unit = lang === 'ja' ? /年/ : /\byears?\b/i;
  const tbad = d.stages.length !== rs.length ? [`${d.stages.length} rows for ${rs.length} runs`] :
    rs.map((r, i) => (d.stages[i][0].includes(lang === 'ja' ? r.ja : r.en) && unit.test(d.stages[i].at(-1)) ? '' : d.stages[i].join(' | '))).filter(Boolean);
  check(`${label}: #stage-table has a row per run, its caption and its duration in ${lang === 'ja' ? '年' : 'years'}`, !tbad.length, tbad.join('; '));
  // The track: one row per step.
  const n = last(m10) + 1, tr = d.track;
  check(`${label}: #track-table has ${n} rows, steps 0..${n - 1}`, tr.length === n && tr.every((c, i) => c === String(i)),
    `${tr.length} rows: ${tr.slice(0, 3).join(',')}..${tr.slice(-2).join(',')}`);
  // The CSV: named by the mass, vevo-snap's table byte for byte.
  const name = `vevo-m${(m10 / 10).toFixed(2)}.csv`;
  check(`${label}: a#csv downloads ${name} from a blob: address`, d.csv.download === name && d.csv.href.startsWith('blob:'),
    `${d.csv.download} ${d.csv.href}`);
  const got = Buffer.from(await csvBytes(page));
  let where = '';
  if (!got.equals(bytes)) {
    const gl = got.toString('utf8').split('\n'), wl = bytes.toString('utf8').split('\n');
    const i = wl.findIndex((l, k) => l !== gl[k]);
    where = `${got.length} bytes, not ${bytes.length}; line ${i + 1}: "${gl[i]}" not "${wl[i]}"`;
  }
  check(`${label}: the CSV is vevo-snap --mass ${(m10 / 10).toFixed(1)} --life --csv's, byte for byte`, !where, where);
  if (lang === 'ja') check(`${label}: a#csv says CSV`, d.csv.text.includes('CSV'), d.csv.text);
}

// Keys change nothing while the dialog is open.
async function inert(page, label) {
  const before = await pageState(page);
  for (const k of ['ArrowUp', 'ArrowRight', 'ArrowLeft', 'ArrowDown', '0', 'Home', 'End', 'PageUp', 'PageDown', 'n', 'P']) await press(page, k);
  await settle(page);
  await settle(page);
  const s = await pageState(page), open = await page.$eval('#data', (d) => d.open);
  check(`${label}: keys do nothing while the dialog is open`, s === before && open, `state ${s} (was ${before}), open ${open}`);
}

async function language(b, base, lang) {
  const page = await b.open(`${base}?lang=${lang}`, { label: `data ${lang}`, viewport: { width: 1024, height: 768 } });
  const words = await page.evaluate(() => ['play', 'data-open', 'copy-link'].map((id) => document.getElementById(id).textContent.trim()));
  const want = lang === 'ja' ? [/再生/, /^データ$/, /リンク/] : [/Play/, /^Data$/, /link/i];
  check(`${lang}: #play, #data-open and #copy-link in ${lang === 'ja' ? 'Japanese' : 'English'}`, want.every((re, i) => re.test(words[i])), words.join(' | '));
  // [keys from the state before, mass in tenths and step reached]
  const walk = lang === 'en' ? [
    [[['ArrowUp', 11], ['ArrowRight', 150]], 21, 150],
    [[['ArrowDown', 13]], 8, 150],
    [[['ArrowUp', 71], ['ArrowRight', 35]], 79, 185],
    [[['ArrowUp', 1]], 80, 185],      // above 8.0's last step: the star shown is step 180's
    [[['ArrowUp', 20], ['ArrowLeft', 125]], 100, 60],
  ] : [
    [[['ArrowRight', 45]], 10, 45],
    [[['ArrowUp', 70], ['End', 1]], 80, 180],
  ];
  for (const [i, [keys, m10, step]] of walk.entries()) {
    for (const [k, n] of keys) await press(page, k, n);
    const want = `${(m10 / 10).toFixed(2)} ${step} 1`;
    await waitState(page, want);
    const label = `${lang} at ${want}`;
    await openData(page);
    await expectData(page, label, m10, step, lang);
    if (i === 0) {
      // The link as a browser downloads it (before the keys, which may scroll the dialog).
      const saved = await b.save(page, '#csv').catch((e) => ({ error: e.message }));
      check(`${label}: clicking a#csv downloads vevo-m${(m10 / 10).toFixed(2)}.csv, vevo-snap's table`,
        saved.name === `vevo-m${(m10 / 10).toFixed(2)}.csv` && Buffer.from(saved.png ?? []).equals(table(m10).bytes),
        saved.error ?? `${saved.name}, ${saved.png?.length} bytes`);
      await inert(page, label);
    }
    await closeData(page, label);
  }
  await page.close();
}

let server, b;
try {
  server = await serve(opt.site);
  b = await launch(opt.browser, { viewport: { width: 1024, height: 768 } });
  await session(`${opt.browser} data in English`, () => language(b, server.url, 'en'));
  await session(`${opt.browser} data in Japanese`, () => language(b, server.url, 'ja'));
  checkConsole(b);
} catch (e) {
  check(`${opt.browser} ran`, false, e.message);
} finally {
  await b?.close();
  await server?.close();
}
finish();
