// page_data.mjs: the data dialog against vevo-snap's table of the same mass. #data-open opens a
// modal dialog with the star's present numbers and stage; a bar and a table of the stage caption
// runs, each run's steps exact and its duration in years within the table's rounding, from its
// first step to the next run's first (the last run to the track's last step), together the age
// of the last step, the supernova's row saying what happens instead of a duration; a table row
// per step; a CSV link named by the mass whose file is vevo-snap's --life --csv byte for byte; the
// same table and the stage times as files for a spreadsheet (a byte-order mark, CRLF, headings
// and stages in the page's language), byte for byte as built here from vevo-snap's table.
// Keys do nothing while it is open, #data-close closes it; in Japanese and in English, at both
// mass bounds and at 8.0 standing above its track's end.
//
// Usage: node page_data.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
// (--snap, or $VEVO_SNAP, names vevo-snap.)
import { options, press, settle, pageState, waitState, check, session, run } from './harness.mjs';
import { last } from './model.mjs';
import { snapTable, fields } from './snaptable.mjs';

const opt = options('node page_data.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');

const table = snapTable(opt);
// The numbers written in a text, thousands separators allowed.
const numbers = (t) => [...t.matchAll(/-?\d[\d,]*(?:\.\d+)?(?:e[+-]?\d+)?/gi)].map((m) => Number(m[0].replace(/,/g, '')));
const near = (ns, x, rel, abs = 0) => ns.some((n) => Math.abs(n - x) <= Math.max(abs, Math.abs(x) * rel));
// The ages written in a text, in years: "1.18 billion years", "45.7 million years", "0 years",
// "107 億年", "4,060 万年", "0 年".
const scale = { billion: 1e9, million: 1e6, thousand: 1e3, 'hundred million': 1e8, 億: 1e8, 万: 1e4, '': 1 };
// Japanese combines 億 and 万: "1億1000万年".
const ages = (t) => [...t.matchAll(/(\d[\d,]*(?:\.\d+)?)\s*(billion|million|thousand|hundred million|)\s*years?/gi)]
  .map((m) => Number(m[1].replace(/,/g, '')) * scale[m[2].toLowerCase()])
  .concat([...t.matchAll(/(?:(\d+)\s*億)?(?:([\d,]+)\s*万)?(\d+(?:\.\d+)?)?\s*年/g)].filter((m) => m[1] || m[2] || m[3])
    .map((m) => Number(m[1] ?? 0) * 1e8 + Number((m[2] ?? '0').replace(/,/g, '')) * 1e4 + Number(m[3] ?? 0)));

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
  // Keys pressed while it was open may have set the dialog scrolling (smoothly, in Chromium):
  // the click waits until it stands still for a frame, or it lands where the button was.
  await page.waitForFunction(() => {
    const at = [...document.querySelectorAll('#data, #data .scroll')].map((e) => e.scrollTop).join();
    const still = at === window.vevoScrolled;
    window.vevoScrolled = at;
    return still;
  }, { polling: 'raf', timeout: 5000 });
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
  // (each age to 1e-4 x 10^8 years, so two of them to 1e4 years): each run lasts from its first
  // step to the next run's first step, the last run to the track's last step; together they
  // make the age of the last step.
  const bad = [], end = (i) => (i + 1 < rs.length ? rs[i + 1].first : rs[i].last);
  if (d.segs.length !== rs.length) bad.push(`${d.segs.length} segments for ${rs.length} runs`);
  rs.forEach((r, i) => {
    const s = d.segs[i];
    if (!s) return;
    const want = (rows[end(i)].age - rows[r.first].age) * 1e8;
    if (s.tag !== 'DIV' || Number(s.first) !== r.first || Number(s.last) !== r.last || s.first !== String(r.first) || s.last !== String(r.last))
      bad.push(`segment ${i}: ${s.tag} ${s.first}..${s.last}, not ${r.first}..${r.last}`);
    if (!/^\d+(\.\d+)?$/.test(s.years ?? '') || Math.abs(Number(s.years) - want) > 1e4 + 1e-9 * want)
      bad.push(`segment ${i} (${r.first}..${end(i)}): ${s.years} years, not ${want.toFixed(0)} ± 1e4`);
  });
  check(`${label}: #stage-bar has a segment per stage run (${rs.map((r) => `${r.first}-${r.last}`).join(' ')}) with its years to the next run`,
    !bad.length, bad.join('; '));
  const sum = d.segs.reduce((a, s) => a + Number(s.years), 0), life = rows.at(-1).age * 1e8;
  check(`${label}: the stage times add up to the age of the last step, ${life.toFixed(0)} years`, Math.abs(sum - life) <= 1e4 + 1e-9 * life,
    `${sum.toFixed(0)} years`);
  check(`${label}: #stage-bar is hidden from screen readers`, d.bar === 'true', d.bar);
  const unit = lang === 'ja' ? /年/ : /\byears?\b/i, boom = lang === 'ja' ? /爆発/ : /explosion/;
  const tbad = d.stages.length !== rs.length ? [`${d.stages.length} rows for ${rs.length} runs`] :
    rs.map((r, i) => {
      const c = d.stages[i], sn = r.en === 'Supernova explosion';
      return c[0].includes(lang === 'ja' ? r.ja : r.en) && (sn ? boom.test(c.at(-1)) && !/\d/.test(c.at(-1)) : unit.test(c.at(-1))) ? '' : c.join(' | ');
    }).filter(Boolean);
  check(`${label}: #stage-table has a row per run, its caption and its duration in ${lang === 'ja' ? '年' : 'years'}, the supernova's what happens`,
    !tbad.length, tbad.join('; '));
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
  // The same table for a spreadsheet, and the stage times: a byte-order mark, CRLF, headings and
  // stages in the page's language, vevo-snap's numbers, the age in 億年 or million years.
  for (const [id, name, want] of [['csv-sheet', `vevo-m${(m10 / 10).toFixed(2)}-${lang}.csv`, sheetOf(m10, lang)],
    ['csv-times', `vevo-m${(m10 / 10).toFixed(2)}-stages-${lang}.csv`, timesOf(m10, lang)]]) {
    // As the browser saves it (the page's security policy lets no script of the page fetch it).
    const f = await b.save(page, `#${id}`).catch((e) => ({ error: e.message }));
    const file = Buffer.from(f.png ?? []);
    let why = f.error ?? (f.name !== name ? `named ${f.name}` : '');
    if (!why && !file.equals(want)) {
      const gl = file.toString('utf8').split('\r\n'), wl = want.toString('utf8').split('\r\n'), i = wl.findIndex((l, k) => l !== gl[k]);
      why = `${file.length} bytes, not ${want.length}; line ${i + 1}: ${JSON.stringify(gl[i])} not ${JSON.stringify(wl[i])}`;
    }
    check(`${label}: a#${id} downloads ${name}, UTF-8 with a byte-order mark and CRLF, in ${lang === 'ja' ? 'Japanese' : 'English'}`, !why, why);
  }
}

// The files for a spreadsheet as they must be, from vevo-snap's table: text fields quoted,
// numbers as the table writes them, the age moved into the language's unit.
const quote = (t) => `"${t.replace(/"/g, '""')}"`;
const sheetFile = (rows) => Buffer.from('\ufeff' + rows.map((r) => r.join(',') + '\r\n').join(''), 'utf8');
const tenk = (age) => Math.round(Number(age) * 1e4); // the table's age in 10^4 years, exactly
const inUnit = (n, lang) => (lang === 'ja' ? (n / 1e4).toFixed(4) : (n / 100).toFixed(2));
const heads = {
  en: { sheet: ['Step', 'Age (million years)', 'log Teff', 'Surface temperature (K)', 'log L', 'Luminosity (Sun = 1)', 'Radius (Sun = 1)', 'Stage'],
    times: ['Stage', 'First step', 'Last step', 'Duration (million years)', 'Note'], moment: 'an explosion: it lasts moments' },
  ja: { sheet: ['ステップ', '年齢（億年）', 'log Teff', '表面温度（K）', 'log L', '光度（太陽 = 1）', '半径（太陽 = 1）', '段階'],
    times: ['段階', '最初のステップ', '最後のステップ', '期間（億年）', '備考'], moment: '爆発：一瞬で終わる' },
};
function sheetOf(m10, lang) {
  const lines = table(m10).bytes.toString('utf8').trim().split('\n').slice(1);
  return sheetFile([heads[lang].sheet.map(quote), ...lines.map((l) => {
    const f = fields(l);
    return [f[0], inUnit(tenk(f[1]), lang), f[2], f[3], f[4], f[5], f[6], quote(lang === 'ja' ? f[7] : f[8])];
  })]);
}
function timesOf(m10, lang) {
  const { rows, runs } = table(m10), ages = table(m10).bytes.toString('utf8').trim().split('\n').slice(1).map((l) => l.split(',')[1]);
  const out = [heads[lang].times.map(quote)];
  let total = 0;
  runs.forEach((r, i) => {
    const end = i + 1 < runs.length ? runs[i + 1].first : r.last, n = tenk(ages[end]) - tenk(ages[r.first]);
    total += n;
    out.push([quote(r[lang]), r.first, r.last, inUnit(n, lang), quote(r.en === 'Supernova explosion' ? heads[lang].moment : '')]);
  });
  if (total !== tenk(ages[rows.length - 1])) throw new Error(`the durations of ${m10 / 10} add up to ${total}, not the last age`);
  return sheetFile(out);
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
    [[['PageDown', 1]], 90, 60],      // 9, 5 and 1 solar masses: the stage times add up in both languages
    [[['PageDown', 4]], 50, 60],
    [[['PageDown', 4]], 10, 60],
  ] : [
    [[['ArrowRight', 45]], 10, 45],
    [[['ArrowUp', 70], ['End', 1]], 80, 180],
    [[['PageUp', 1]], 90, 180],
    [[['PageDown', 4]], 50, 180],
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

let b; // the browser
await run(opt, async ({ base, start }) => {
  b = await start({ viewport: { width: 1024, height: 768 } });
  await session(`${opt.browser} data in English`, () => language(b, base, 'en'));
  await session(`${opt.browser} data in Japanese`, () => language(b, base, 'ja'));
});
