// page_cluster.mjs: the cluster at one age, tracks side by side and play by age, against
// vevo-snap, which draws the same state and writes the cluster's table from the core natively.
// A link #cluster=1&age=3.5e9&keep=1.0,5.0 opens the picture vevo-snap draws for it, in both
// languages and colour maps, and a status line whose turn-off and stage counts are those of
// vevo-snap's cluster table; the data panel has that table and its very CSV file; the age control
// and the step keys move the age and the turn-off with it, a mass key keeps the age; tracks are
// kept and removed with one tap, and the legend passes axe-core in both colour maps with swatches
// of the picture's colours at 3:1 or more; play in the cluster raises the age to the oldest, from
// any age (0, at a star's first step, too), and
// by age a Sun spends most of its frames on the main sequence; links with the cluster's parts,
// valid, out of range, unreadable, written as people write numbers and given twice. Every age the
// cluster writes in words (the status line, the age control's number and value, the data panel's
// sentence and table) is in the language's one form of an age (ageform.mjs), and the star's step
// is counted among steps 0 to the last.
//
// Usage: node page_cluster.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
// (--snap, or $VEVO_SNAP, names vevo-snap.)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { options, shot, press, settle, pageState, waitState, check, session, run } from './harness.mjs';
import { decode, differ } from './png.mjs';
import { snapTable, snapRun, fields } from './snaptable.mjs';
import { ageOk, number3 } from './ageform.mjs';

const opt = options('node page_cluster.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-cluster-'));
const lives = snapTable(opt);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- vevo-snap ----
const pictures = new Map();
function picture(args) {
  const key = args.join(' ');
  if (!pictures.has(key)) {
    const file = path.join(tmp, `p${pictures.size}.png`);
    snapRun(opt, [...args, '-o', file]);
    pictures.set(key, decode(fs.readFileSync(file)));
  }
  return pictures.get(key);
}
// The cluster's table at an age (years, as vevo-snap reads it): its bytes and its rows.
const tables = new Map();
function cluster(age) {
  if (!tables.has(age)) {
    const bytes = snapRun(opt, ['--cluster', '--age', String(age), '--csv', '-']);
    const rows = bytes.toString('utf8').trim().split('\n').slice(1).map(fields).map((f) => ({ mass: f[0], step: f[1], age: f[2],
      teff: f[4], lum: f[6], rad: f[7], ja: f[8], en: f[9] }));
    tables.set(age, { bytes, rows });
  }
  return tables.get(age);
}

// The status line's kinds of star, by vevo-snap's captions in English: English as [one, many]
// ("1 white dwarf", "65 white dwarfs"), Japanese with its counter (「白色矮星 65 個」). A kind of
// star, never a process ("helium burning 3").
const stageNames = [
  [/main-sequence star/, ['main-sequence star', 'main-sequence stars'], '主系列星'], [/\[subgiant\]/, ['subgiant', 'subgiants'], '準巨星'],
  [/\[red giant\]/, ['red giant', 'red giants'], '赤色巨星'],
  [/^Helium burning/, ['helium-burning giant', 'helium-burning giants'], 'ヘリウム燃焼中の巨星'],
  [/^Carbon-oxygen/, ['asymptotic giant', 'asymptotic giants'], '漸近巨星分枝星'],
  [/planetary nebula/, ['star shedding a planetary nebula', 'stars shedding a planetary nebula'], '惑星状星雲を放出中の星'],
  [/^To a white dwarf/, ['white dwarf', 'white dwarfs'], '白色矮星'],
  [/^Supernova/, ['star exploding as a supernova', 'stars exploding as supernovae'], '超新星爆発中の星'],
  [/^Gone/, ['gone in a supernova', 'gone in supernovae'], '超新星で消滅'],
];
// What the status line must say of the table: the heaviest star on the main sequence (above
// the masses shown when the heaviest of all is), and the stars in each stage that has any.
function expected(rows, lang) {
  const counts = new Map();
  let turnoff = 'none';
  for (const r of rows) {
    const s = stageNames.find(([re]) => re.test(r.en));
    if (!s) throw new Error(`no stage for "${r.en}"`);
    counts.set(s, (counts.get(s) || 0) + 1);
    if (s === stageNames[0]) turnoff = r === rows.at(-1) ? 'above' : r.mass;
  }
  return { turnoff, counts: [...counts].map(([k, n]) => (lang === 'en' ? `${n} ${k[1][n === 1 ? 0 : 1]}` : `${k[2]} ${n} 個`)).sort().join('; ') };
}
// What the page's status line says of the cluster.
function said(line, lang) {
  const t = lang === 'en' ? /Turn-off (?:at ([\d.]+)|(above))/.exec(line) : /転向点(?: ([\d.]+) 太陽質量。|(は))/.exec(line);
  const c = (lang === 'en' ? /Stars: ([^.]*)\./ : /星の数：([^。]*)。/).exec(line);
  // The age it opens with, and the star's step with the last of the track.
  const a = (lang === 'en' ? /Cluster at ([^.]*(?:\.\d+[^.]*)?)\./ : /星団の年齢 ([^。]*)。/).exec(line);
  const st = (lang === 'en' ? /step (\d+)(?: of|, the last of) steps 0 to (\d+),/ : /ステップ (\d+)（0〜(\d+)(?: の最後)?）、/).exec(line);
  return { turnoff: t ? (t[1] ?? 'above') : 'none', counts: c ? c[1].split(lang === 'en' ? ', ' : '、').sort().join('; ') : '',
    age: a ? a[1] : '', step: st ? [Number(st[1]), Number(st[2])] : null };
}

// ---- the page ----
const statusText = (page) => page.$eval('#status', (e) => e.textContent.replace(/\s+/g, ' ').trim());
const years = (page) => page.evaluate(() => Number(document.body.dataset.age));
const legend = (page) => page.$$eval('#legend li', (l) => l.map((li) => li.textContent.trim().split(' ')[0]));
const pressed = (page, id) => page.$eval(id, (e) => e.getAttribute('aria-pressed'));
// The state rests: the status line speaks of it and the address follows it.
async function rested(page, hash) {
  await page.waitForFunction((h) => /Step \d|step \d|ステップ ?\d/.test(document.getElementById('status').textContent) &&
    (h === undefined || location.hash === h), { timeout: 10000 }, hash).catch(() => {});
  await settle(page);
}
async function open(b, url, label, vp = { width: 1024, height: 768, deviceScaleFactor: 1 }) {
  return b.open(url, { label, viewport: vp });
}
async function expectPicture(page, label, args) {
  await settle(page);
  const d = differ(await shot(page), picture(args));
  check(`${label}: the picture equals vevo-snap ${args.join(' ')}`, !d.bad, d.text);
}
async function expectStatus(page, label, age, lang) {
  const line = await statusText(page), want = expected(cluster(age).rows, lang), got = said(line, lang);
  check(`${label}: the status line's turn-off and stage counts are vevo-snap's table's at ${age} years (${want.turnoff}; ${want.counts})`,
    got.turnoff === want.turnoff && got.counts === want.counts, `"${line}"`);
  // The age in the language's one form; the star's step among steps 0 to its track's last.
  const [mass, step] = (await pageState(page)).split(' '), last = lives(Math.round(Number(mass) * 10)).rows.length - 1;
  check(`${label}: the status line says the age ${age} years in the one form ("${got.age}") and step ${step} among 0 to ${last}`,
    ageOk(got.age, lang, Number(age)) && got.step?.[0] === Number(step) && got.step?.[1] === last, `"${line}"`);
  // The age control's number and its value in words: the same age in the same form.
  const ctl = await page.evaluate(() => ({ out: document.getElementById('age-out').textContent,
    text: document.getElementById('age-slider').getAttribute('aria-valuetext') }));
  if (await page.$eval('#age-block', (e) => !e.hidden))
    check(`${label}: the age control shows and says the age in the one form ("${ctl.out}")`, ageOk(ctl.out, lang, Number(age)) && ctl.text === ctl.out,
      `"${ctl.out}", aria-valuetext "${ctl.text}"`);
  return got;
}
async function audit(page, label) {
  await page.evaluate(axeSource);
  const found = await page.evaluate(async () => (await axe.run(document, { resultTypes: ['violations'] })).violations
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`));
  check(`${label}: axe-core finds no violation`, !found.length, found.join('; '));
}
// WCAG 2's contrast ratio of two CSS colours "rgb(r, g, b)".
function contrast(a, b) {
  const lum = (c) => {
    const [r, g, bl] = c.match(/\d+/g).map(Number).map((v) => v / 255).map((v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}
// Each swatch at least 3:1 against the page's background, and in the colour of the picture's own
// legend line for that track (row 38, from x = 360 + 144 k, as the frame draws it).
async function swatches(page, label) {
  const s = await page.evaluate(() => ({ bg: getComputedStyle(document.documentElement).backgroundColor,
    sw: [...document.querySelectorAll('#legend .kept-swatch')].map((e) => getComputedStyle(e).backgroundColor) }));
  const im = await shot(page);
  s.sw.forEach((c, k) => {
    const i = 3 * (38 * im.w + 365 + 144 * k), drawn = `rgb(${im.rgb[i]}, ${im.rgb[i + 1]}, ${im.rgb[i + 2]})`;
    const r = contrast(c, s.bg);
    check(`${label}: swatch ${k + 1} is ${c}, ${r.toFixed(1)}:1 against the page's ${s.bg}, the colour the picture draws`, r >= 3 && c === drawn,
      `the picture's line is ${drawn}`);
  });
}

// A lesson's link, in both languages and colour maps, with its status line and data panel.
async function linked(b, base) {
  const hash = '#cluster=1&age=3.5e9&keep=1.0,5.0', args = ['--cluster', '--age', '3.5e9', '--keep', '1.0,5.0'];
  const table = cluster('3.5e9');
  const step = table.rows.find((r) => r.mass === '1.00').step;
  for (const lang of ['en', 'ja']) {
    const page = await open(b, `${base}?lang=${lang}${hash}`, `link ${lang}`);
    const want = `#mass=1.0&step=${step}&star=filled&lang=${lang}&cluster=1&age=3.5e9&keep=1.0,5.0`;
    await rested(page, want);
    const h = await page.evaluate(() => location.hash);
    check(`${lang}: ${hash} opens 1.0 at its step for 3.5e9 years (${step}), the address ${want}`,
      (await pageState(page)) === `1.00 ${step} 1` && h === want, `${await pageState(page)}, ${h}`);
    check(`${lang}: the cluster's switch is pressed, the age control shown in the step slider's place`,
      (await pressed(page, '#cluster')) === 'true' && (await page.$eval('#age-block', (e) => !e.hidden)) &&
      (await page.$eval('#step-block', (e) => e.hidden)));
    const lang0 = lang === 'en' ? ['--lang', 'en'] : [];
    await expectPicture(page, `${lang}, ${hash}`, [...args, ...lang0]);
    const got = await expectStatus(page, `${lang}, ${hash}`, '3.5e9', lang);
    check(`${lang}: the turn-off at 3.5 billion years is 1.30 solar masses`, got.turnoff === '1.30', got.turnoff);
    check(`${lang}: the legend lists 1.0 and 5.0`, (await legend(page)).join() === '1.0,5.0', (await legend(page)).join());
    await audit(page, `${lang}, the cluster with two kept tracks`);
    await swatches(page, `${lang}, the program's colours`);
    await page.click('#contrast');
    await expectPicture(page, `${lang}, ${hash}, high contrast`, [...args, ...lang0, '--colors', 'contrast']);
    await audit(page, `${lang}, high contrast`);
    await swatches(page, `${lang}, high contrast`);
    await page.click('#contrast');
    // The data panel: the cluster's table as the page writes it and its CSV, vevo-snap's bytes.
    await page.click('#data-open');
    await page.waitForFunction(() => document.getElementById('data').open);
    const rows = await page.$$eval('#cluster-table tbody tr', (l) => l.map((tr) => [...tr.cells].map((c) => c.textContent)));
    // vevo-snap's rows in the page's words: the age in the one form, luminosity and radius to
    // three figures, the rest as the table writes it.
    const bad = table.rows.filter((r, k) => {
      const g = rows[k] || [];
      if (r.step === '')
        return g.join('|') !== [r.mass, '', '', '', '', '', lang === 'en' ? 'Gone in its supernova explosion' : '超新星爆発で消滅'].join('|');
      return [g[0], g[1], g[3], g[6]].join('|') !== [r.mass, r.step, r.teff, lang === 'en' ? r.en : r.ja].join('|') ||
        !ageOk(g[2], lang, Number(r.age) * 1e8) || !number3(g[4], Number(r.lum)) || !number3(g[5], Number(r.rad));
    });
    check(`${lang}: the data panel's cluster table has vevo-snap's ${table.rows.length} rows, ages in words, L and R to three figures`,
      rows.length === table.rows.length && !bad.length,
      `${rows.length} rows; first differing: ${bad.slice(0, 2).map((r) => `${r.mass}: ${(rows[table.rows.indexOf(r)] || []).join('|')}`).join(', ')}`);
    const now = await page.$eval('#cluster-now', (e) => e.textContent), nowage = (lang === 'en' ? / at (.*)\.$/ : /^年齢 (.*)の星団/).exec(now);
    check(`${lang}: the cluster's sentence names 3.5e9 years in the one form`, !!nowage && ageOk(nowage[1], lang, 3.5e9), now);
    // As the browser saves it: the page's security policy lets no script of the page fetch a blob: address.
    const saved = await b.save(page, '#cluster-csv').catch((e) => ({ error: e.message }));
    const csv = { name: saved.error ?? saved.name, bytes: saved.png ?? [] };
    check(`${lang}: the cluster's CSV (${csv.name}) is byte for byte vevo-snap --cluster --age 3.5e9 --csv`,
      csv.name === 'vevo-cluster-3.5e9.csv' && Buffer.from(csv.bytes).equals(table.bytes), `${csv.bytes.length} bytes against ${table.bytes.length}`);
    await audit(page, `${lang}, the data panel with the cluster`);
    await page.click('#data-close');
    // The address it wrote opens the very same state, without a note.
    await page.reload();
    await rested(page, want);
    const line = await statusText(page);
    check(`${lang}: reloaded, the same state and no note`, (await pageState(page)) === `1.00 ${step} 1` && !/link|リンク/.test(line), line);
    await expectPicture(page, `${lang}, reloaded`, [...args, ...lang0]);
    await page.close();
  }
}

// The age control and the step keys move the age and the turn-off; a mass key keeps the age.
async function stepping(b, base) {
  const page = await open(b, `${base}?lang=en#cluster=1&age=3.5e9`, 'stepping');
  await rested(page);
  let y = await years(page), t = (await expectStatus(page, 'at 3.5e9', '3.5e9', 'en')).turnoff;
  // The ends of the range: every star on the main sequence (the turn-off above the masses
  // shown), and the oldest age.
  const moves = [['the age control, 10 positions up', '#age-slider', 'ArrowRight', 10, 1],
    ['the age control, to its youngest', '#age-slider', 'Home', 1, -1, 1e6],
    ['the age control, to its oldest', '#age-slider', 'End', 1, 1, 1.38e10],
    ['the age control, 40 positions down', '#age-slider', 'ArrowLeft', 40, -1],
    ['the star, 8 steps on', null, 'ArrowRight', 8, 1]];
  const heavy = (m) => (m === 'above' ? Infinity : Number(m));
  for (const [label, focus, key, n, dir, end] of moves) {
    if (focus) await page.focus(focus);
    else await page.evaluate(() => document.activeElement?.blur());
    for (let i = 0; i < n; i++) await page.keyboard.press(key);
    await sleep(300);
    await rested(page);
    const y1 = await years(page), t1 = (await expectStatus(page, `${label}, at ${y1} years`, String(y1), 'en')).turnoff;
    check(`${label}: the age ${dir > 0 ? 'rises' : 'falls'} (${y} to ${y1}), the turn-off ${dir > 0 ? 'lightens' : 'gets heavier'} (${t} to ${t1})`,
      dir * (y1 - y) > 0 && dir * (heavy(t1) - heavy(t)) < 0 && (end === undefined || y1 === end), `age ${y1}`);
    y = y1;
    t = t1;
  }
  // Stepped, the age is the star's step's own (vevo-snap's table has it to 4 decimals).
  const state = (await pageState(page)).split(' '), row = lives(10).rows[Number(state[1])];
  check(`stepped to ${state[1]}, the age is that step's, ${row.age} x 10^8 years`, Math.abs(y / 1e8 - row.age) < 6e-5, String(y));
  await expectPicture(page, `stepped to ${state[1]}`, ['--cluster', '--step', state[1], '--lang', 'en']);
  // A mass key: the same age, the next star of the cluster at its step for it.
  for (const [key, mass] of [['ArrowUp', '1.10'], ['PageUp', '2.10']]) {
    await page.keyboard.press(key);
    await sleep(200);
    await rested(page);
    const y1 = await years(page), s = await pageState(page), row1 = cluster(String(y)).rows.find((r) => r.mass === mass);
    check(`${key} in the cluster: the age stays (${y}), ${mass} at its step for it (${row1.step})`, y1 === y && s === `${mass} ${row1.step} 1`, `${y1}, ${s}`);
    await expectPicture(page, `${key} in the cluster`, ['--cluster', '--mass', mass, '--age', String(y), '--lang', 'en']);
  }
  // Out of the cluster the mass keys are the viewer's own again: the step stays.
  await page.click('#cluster');
  const before = (await pageState(page)).split(' ');
  await page.keyboard.press('ArrowDown');
  await waitState(page, `2.00 ${before[1]} 1`);
  check('the switch again: the cluster is off, the step slider back', (await pressed(page, '#cluster')) === 'false' &&
    (await page.$eval('#step-block', (e) => !e.hidden)) && (await page.$eval('#age-block', (e) => e.hidden)));
  await page.close();
}

// Keep this track, a legend entry per track, one tap to remove.
async function keeping(b, base) {
  const page = await open(b, `${base}?lang=en`, 'keeping');
  const green = async () => { const im = await shot(page); let n = 0; for (let i = 0; i < im.rgb.length; i += 3) n += im.rgb[i] === 51 && im.rgb[i + 1] === 204 && im.rgb[i + 2] === 51; return n; };
  await page.click('#keep');
  await press(page, 'PageUp', 4);
  await waitState(page, '5.00 0 1');
  await page.click('#keep');
  await rested(page, '#mass=5.0&step=0&star=filled&lang=en&keep=1.0,5.0');
  check('kept 1.0 and 5.0: the legend lists them, the address keeps them', (await legend(page)).join() === '1.0,5.0' &&
    (await page.evaluate(() => location.hash)).endsWith('&keep=1.0,5.0'), `${await legend(page)} ${await page.evaluate(() => location.hash)}`);
  const names = await page.$$eval('#legend button', (l) => l.map((e) => e.getAttribute('aria-label')));
  check('each remove button is named by its track', names.join('|') === 'Remove the track of 1.0 solar masses|Remove the track of 5.0 solar masses', names.join('|'));
  await expectPicture(page, 'kept 1.0 and 5.0', ['--mass', '5.0', '--keep', '1.0,5.0', '--lang', 'en']);
  const colours = await page.$$eval('#legend .kept-swatch', (l) => l.map((e) => getComputedStyle(e).backgroundColor));
  // Kept already; then full.
  await page.click('#keep');
  await page.waitForFunction(() => /kept already/.test(document.getElementById('status').textContent), { timeout: 5000 }).catch(() => {});
  check('keeping 5.0 again: the status line says it is kept already', /kept already/.test(await statusText(page)), await statusText(page));
  await press(page, 'ArrowUp');
  await page.click('#keep');
  await press(page, 'ArrowUp');
  await page.click('#keep');
  await page.waitForFunction(() => /Three tracks/.test(document.getElementById('status').textContent), { timeout: 5000 }).catch(() => {});
  check('a fourth track: the status line says three are kept, the legend stays at three', /Three tracks/.test(await statusText(page)) &&
    (await legend(page)).join() === '1.0,5.0,5.1', `${await legend(page)}: ${await statusText(page)}`);
  await audit(page, 'three kept tracks, the program\'s colours');
  await swatches(page, 'three kept tracks');
  const g = await green();
  // One tap removes 1.0: its green leaves the picture, the others keep their colours.
  await page.click('#legend button[data-kept="0"]');
  await rested(page, '#mass=5.2&step=0&star=filled&lang=en&keep=5.0,5.1');
  const after = await page.$$eval('#legend .kept-swatch', (l) => l.map((e) => getComputedStyle(e).backgroundColor));
  const focus = await page.evaluate(() => document.activeElement?.getAttribute('aria-label'));
  check('one tap removes 1.0: the legend lists 5.0 and 5.1 in their colours, its green leaves the picture', (await legend(page)).join() === '5.0,5.1' &&
    after[0] === colours[1] && g > 0 && (await green()) === 0, `${await legend(page)}; ${after} (was ${colours}); green pixels ${g}, now ${await green()}`);
  check('the focus goes to the button now in its place', focus === 'Remove the track of 5.0 solar masses', focus);
  await press(page, 'Enter');
  await press(page, 'Enter');
  await rested(page, '#mass=5.2&step=0&star=filled&lang=en');
  check('two more presses remove the rest: the legend hidden, the focus on "Keep this track"', (await page.$eval('#legend', (e) => e.hidden)) &&
    (await page.evaluate(() => document.activeElement?.id)) === 'keep', await page.evaluate(() => document.activeElement?.id));
  await page.close();
}

// Frames as the page draws them from now on: time, state, age, the play bar's mark, the line a
// class reads (the status line, or its twin while the cluster plays); each text the live status
// line is given (what a screen reader hears), and each change of the visible line.
const record = (page) => page.evaluate(() => {
  window.seen = [];
  window.heard = [];
  window.writes = 0;
  window.rafs = 0;
  const status = document.getElementById('status'), twin = document.getElementById('playline');
  const shown = () => (twin && !twin.hidden ? twin : status);
  new MutationObserver(() => {
    const d = document.body.dataset, bar = document.getElementById('playbar');
    window.seen.push({ t: performance.now(), state: d.state, age: Number(d.age), playing: d.playing, bar: getComputedStyle(bar).visibility === 'visible',
      mark: parseFloat(bar.querySelector('.mark').style.left), line: shown().textContent,
      lineshown: shown().getClientRects().length > 0 && shown().getBoundingClientRect().width > 1 });
  }).observe(document.body, { attributes: true, attributeFilter: ['data-frames'] });
  new MutationObserver(() => window.heard.push({ t: performance.now(), text: status.textContent, playing: document.body.dataset.playing }))
    .observe(status, { childList: true, characterData: true, subtree: true });
  if (twin) new MutationObserver(() => window.writes++).observe(twin, { childList: true, characterData: true, subtree: true });
  (function tick() { window.rafs++; requestAnimationFrame(tick); })();
});
async function playedOut(page, ms) {
  await page.waitForFunction(() => document.body.dataset.playing === '1', { timeout: 5000 });
  await page.waitForFunction(() => document.body.dataset.playing === '0', { timeout: ms });
  await sleep(200);
  return page.evaluate(() => ({ seen: window.seen, heard: window.heard, writes: window.writes, rafs: window.rafs,
    bar: getComputedStyle(document.getElementById('playbar')).visibility === 'visible' }));
}
// Playing the cluster, the line a class reads follows the picture: at each frame it names the
// frame's age and, at a few frames, vevo-snap's turn-off at that age; it is written no more often
// than a frame is drawn. A screen reader hears the turn-off alone while it plays, each time it
// has come to another mass, never two within a second, and the whole line once at rest.
async function followed(r) {
  const during = r.seen.filter((f) => f.playing === '1');
  const wrong = during.filter((f) => { const a = said(f.line, 'en'); return !f.lineshown || !ageOk(a.age, 'en', f.age); });
  check(`playing the cluster: the line in view names each of ${during.length} frames' age`, during.length > 10 && !wrong.length,
    wrong.slice(0, 2).map((f) => `${f.age}: "${f.line}"`).join('; '));
  const picks = [during[0], during[Math.floor(during.length / 2)], during.at(-1)];
  const off = picks.filter((f) => said(f.line, 'en').turnoff !== expected(cluster(String(f.age)).rows, 'en').turnoff);
  check('playing the cluster: the line names vevo-snap\'s turn-off at its first, middle and last frames', !off.length,
    off.map((f) => `${f.age}: "${f.line}" not ${expected(cluster(String(f.age)).rows, 'en').turnoff}`).join('; '));
  check(`playing the cluster: the line written ${r.writes} times in ${during.length} frames, no more often`, r.writes <= during.length + 1);
  const playheard = r.heard.filter((h) => h.playing === '1'), rest = r.heard.filter((h) => h.playing !== '1');
  const masses = playheard.map((h) => /^Turn-off (?:at ([\d.]+) solar masses\.|above ([\d.]+))|^(No star)/.exec(h.text)).map((m) => (m ? m[1] ?? (m[2] ? 'above' : 'none') : null));
  const bad = [];
  playheard.forEach((h, i) => {
    if (masses[i] === null) bad.push(`not the turn-off alone: "${h.text}"`);
    if (i && masses[i] === masses[i - 1]) bad.push(`the same turn-off twice: "${h.text}"`);
    // Each time is taken once the task that wrote the line ends: a frame's other work may delay
    // one said within a frame by a few tens of ms, not one said by the second's timer.
    if (i && h.t - playheard[i - 1].t < 950) bad.push(`${Math.round(h.t - playheard[i - 1].t)} ms after the last`);
  });
  // Each turn-off heard is one the picture showed, and every mass the turn-off stood at for more
  // than a second and a half is heard.
  const shownat = during.map((f) => said(f.line, 'en').turnoff);
  playheard.forEach((h, i) => { if (masses[i] !== null && !shownat.includes(masses[i])) bad.push(`never shown: ${masses[i]}`); });
  const stays = new Map();
  during.forEach((f, i) => { const m = shownat[i]; if (!stays.has(m)) stays.set(m, [f.t, f.t]); stays.get(m)[1] = f.t; });
  for (const [m, [a, z]] of stays) if (z - a > 1500 && !masses.includes(m)) bad.push(`${m} shown ${Math.round(z - a)} ms, never heard`);
  check(`playing the cluster: the turn-off heard ${playheard.length} times (${masses.join(', ')}), each a new mass, a second apart at least`,
    playheard.length >= 2 && !bad.length, bad.slice(0, 4).join('; '));
  check('playing the cluster: at rest the whole line is heard once', rest.length === 1 && /^Cluster at .*Turn-off.*Stars: .*step \d+/.test(rest[0].text),
    JSON.stringify(rest));
}

async function playing(b, base) {
  // In the cluster, at the fast pace: the age rises from 100 million years to the oldest.
  let page = await open(b, `${base}?lang=en#cluster=1&age=1e8`, 'cluster play');
  await rested(page);
  await page.select('#pace', 'fast');
  await record(page);
  await page.click('#play');
  let r = await playedOut(page, 30000);
  const ages = r.seen.filter((f) => f.playing === '1').map((f) => f.age);
  check(`playing the cluster: ${ages.length} frames, the age rising from 1e8 to 1.38e10 years and play stopping there`, ages.length > 10 &&
    ages.every((a, i) => a > (i ? ages[i - 1] : 1e8)) && (await years(page)) === 1.38e10, `${ages.slice(0, 3)} … ${ages.slice(-3)}; now ${await years(page)}`);
  check('playing the cluster: at most one frame per animation frame', r.seen.length <= r.rafs + 1, `${r.seen.length} frames in ${r.rafs}`);
  await followed(r);
  await page.close();
  // From age 0: the cluster switched on at a star's first step stands at that step's age, 0,
  // below the range; play starts from the youngest age and still reaches the oldest.
  page = await open(b, `${base}?lang=en#cluster=1`, 'cluster play from 0');
  await rested(page);
  const y0 = await years(page);
  await page.select('#pace', 'fast');
  await record(page);
  await page.click('#play');
  r = await playedOut(page, 30000).catch((e) => ({ seen: [], error: e.message.split('\n')[0] }));
  const from0 = r.seen.filter((f) => f.playing === '1').map((f) => f.age);
  check(`playing the cluster from age ${y0}: ${from0.length} frames, the age rising to 1.38e10 years and play stopping there`,
    y0 === 0 && from0.length > 10 && from0.every((a, i) => a > (i ? from0[i - 1] : y0)) && (await years(page)) === 1.38e10,
    `${r.error ?? ''} ${from0.slice(0, 3)} … ${from0.slice(-3)}; now ${await years(page)}`);
  await page.close();
  // A Sun by age: the same years every second, so most frames show its main sequence.
  page = await open(b, `${base}?lang=ja`, 'by age');
  await page.select('#pace', 'age');
  await record(page);
  await page.click('#play');
  r = await playedOut(page, 60000);
  const ms = lives(10).runs[0].last, during = r.seen.filter((f) => f.playing === '1');
  const on = during.filter((f) => Number(f.state.split(' ')[1]) <= ms).length;
  check(`a Sun by age: ${on} of ${during.length} frames on the main sequence (steps 0 to ${ms}), most of them`, on > during.length / 2);
  check('a Sun by age: play stops by itself at the last step', (await pageState(page)) === '1.00 189 1', await pageState(page));
  const marks = during.map((f) => f.mark);
  check('a Sun by age: the stage bar is shown during play, its mark moving on, and hidden after', during.length > 0 && during.every((f) => f.bar) &&
    marks.every((m, i) => !i || m >= marks[i - 1]) && marks.at(-1) > 95 && !r.bar, `${marks.slice(0, 3)} … ${marks.slice(-3)}; after: ${r.bar}`);
  await page.close();
}

// [hash, the state it opens at: mass, step (a number, or the age's step), cluster, age written,
// kept, a part replaced and noted, and what the status line then says, if it matters].
const cases = [
  ['#cluster=1&age=3.5e9&keep=1.0,5.0', '1.0', 'age', true, '3.5e9', '1.0,5.0', false],
  ['#cluster=1', '1.0', 0, true, null, '', false],
  ['#cluster=0&mass=2.0&step=30', '2.0', 30, false, null, '', false],
  ['#age=1e6', '1.0', 'age', false, '1e6', '', false],
  ['#age=3500000000', '1.0', 'age', false, '3.5e9', '', false],
  ['#age=13.8e9&mass=10', '10.0', 'age', false, '1.38e10', '', false],
  ['#age=2e10', '1.0', 'age', false, '1.38e10', '', true, /so it is 13\.8 billion years\./],
  ['#age=5e5', '1.0', 'age', false, '1e6', '', true],
  ['#age=-3', '1.0', 'age', false, '1e6', '', true],
  ['#age=abc&step=12', '1.0', 12, false, null, '', true],
  // An age that cannot be read leaves the star's own age, but never one below the age control's
  // youngest: at step 0 a cluster of 0 years would stand below the control's range.
  ['#age=&cluster=1', '1.0', 'age', true, '1e6', '', true, /so it is 1 million years\./],
  ['#cluster=1&age=NaN', '1.0', 'age', true, '1e6', '', true, /“NaN” cannot be shown, so it is 1 million years\./],
  ['#cluster=1&age=0x10', '1.0', 'age', true, '1e6', '', true],
  ['#cluster=1&age=3.5e+9', '1.0', 'age', true, '1e6', '', true],
  ['#mass=3.0&step=40&age=x', '3.0', 40, false, null, '', true, /so it is the age of the star's step\./],
  ['#cluster=yes', '1.0', 0, false, null, '', true],
  // Kept masses to hundredths, as vevo-snap's --keep keeps them: 7.99 is not 8.0's supernova.
  ['#keep=2.15', '1.0', 0, false, null, '2.15', false],
  ['#keep=7.99,8', '1.0', 0, false, null, '7.99,8.0', false],
  ['#keep=2.154', '1.0', 0, false, null, '2.15', true, /so it is 2\.15\./],
  ['#keep=1.0,1.0', '1.0', 0, false, null, '1.0', true],
  ['#keep=1,2,3,4', '1.0', 0, false, null, '1.0,2.0,3.0', true],
  ['#keep=20,0.1', '1.0', 0, false, null, '10.0,0.8', true],
  ['#keep=x,2', '1.0', 0, false, null, '2.0', true],
  ['#keep=', '1.0', 0, false, null, '', true],
  ['#mass=2.0&step=5&age=3.5e9', '2.0', 'age', false, '3.5e9', '', true],
  // Numbers as people write them, read as the star's parts read them: infinities and huge ones
  // to the nearest end, full-width digits, a decimal comma; a part given twice counts by its first.
  ['#age=Infinity', '1.0', 'age', false, '1.38e10', '', true],
  ['#age=1e309', '1.0', 'age', false, '1.38e10', '', true],
  ['#age=-Infinity', '1.0', 'age', false, '1e6', '', true],
  ['#age=３５００００００００', '1.0', 'age', false, '3.5e9', '', false],
  ['#age=3,5e9', '1.0', 'age', false, '3.5e9', '', false],
  ['#keep=Infinity,-Infinity', '1.0', 0, false, null, '10.0,0.8', true],
  ['#keep=１．０，５．０', '1.0', 0, false, null, '1.0,5.0', false],
  ['#cluster=1&cluster=0', '1.0', 0, true, null, '', true],
  ['#cluster=%EF%BC%91', '1.0', 0, true, null, '', false],              // １, full-width
  ['#cluster=2', '1.0', 0, false, null, '', true],
  ['#age=1e6&age=3.5e9', '1.0', 'age', false, '1e6', '', true],
];
async function links(b, base) {
  const page = await open(b, `${base}?lang=en`, 'links');
  for (const [i, [hash, mass, step, on, age, keep, noted, says]] of cases.entries()) {
    // The step at an age: vevo-snap's cluster table, or the last step for a star gone.
    const last = Number(mass) >= 8 ? 180 : 189, row = age && cluster(age).rows.find((r) => r.mass === Number(mass).toFixed(2));
    const s = step === 'age' ? (row.step === '' ? last : Number(row.step)) : step;
    const want = `#mass=${mass}&step=${s}&star=filled&lang=en${on ? '&cluster=1' : ''}${age ? `&age=${age}` : ''}${keep ? `&keep=${keep}` : ''}`;
    await page.goto(`${base}?lang=en&case=${i}${hash}`);
    await page.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 20000 });
    await rested(page, want);
    const got = await page.evaluate(() => location.hash), line = await statusText(page), kept = (await legend(page)).join();
    const y = await years(page), c = (await pressed(page, '#cluster')) === 'true';
    check(`"${hash}": ${want}${noted ? ', noted' : ''}`, got === want && c === on && kept === keep && /link/.test(line) === noted &&
      (!age || y === Number(age)), `${got}, cluster ${c}, kept "${kept}", age ${y}: "${line}"`);
    if (says) check(`"${hash}": the note says ${says}`, says.test(line), line);
  }
  // By hand: a hash without the cluster's parts leaves no cluster, age or kept track behind.
  await page.evaluate(() => { location.hash = '#mass=1.0&step=3'; });
  await rested(page, '#mass=1.0&step=3&star=filled&lang=en');
  check('a hash typed by hand without them: no cluster, age or kept track', (await pressed(page, '#cluster')) === 'false' &&
    (await legend(page)).length === 0 && Math.abs((await years(page)) / 1e8 - lives(10).rows[3].age) < 6e-5, `${await years(page)}`);
  await page.close();
}

let b; // the browser
await run(opt, async ({ base, start }) => {
  b = await start({ lang: 'en' });
  await session(`${opt.browser} the link of a cluster at 3.5 billion years`, () => linked(b, base));
  await session(`${opt.browser} stepping the age`, () => stepping(b, base));
  await session(`${opt.browser} kept tracks`, () => keeping(b, base));
  await session(`${opt.browser} play in the cluster and by age`, () => playing(b, base));
  await session(`${opt.browser} links`, () => links(b, base));
}, { after: [() => fs.rmSync(tmp, { recursive: true, force: true })] });
