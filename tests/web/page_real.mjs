// page_real.mjs: real clusters on the page, against vevo-snap, which draws the same members from
// the core natively. A link with real=NAME opens the picture vevo-snap --real NAME draws, saved
// by the page's own Save picture, in both languages and colour maps; a members file served
// missing, cut short or with one digit changed gives the page's message in its language and
// leaves the picture as it was (the model alone, or the cluster shown before); links with real=
// known, unknown and given twice; the misfit curve for the clusters whose list the index marks
// complete, and the words for the others.
//
// Usage: node page_real.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { options, launch, settle, check, checkConsole, session, finish } from './harness.mjs';
import { decode, differ } from './png.mjs';
import { serve } from './serve.mjs';

const opt = options('node page_real.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');
const snap = opt.snap || process.env.VEVO_SNAP || path.join(path.dirname(opt.modelframe), '..', 'vevo-snap');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-real-'));

const pictures = new Map();
function picture(args) {
  const key = args.join(' ');
  if (!pictures.has(key)) {
    const file = path.join(tmp, `p${pictures.size}.png`);
    execFileSync(snap, [...args, '-o', file]);
    pictures.set(key, decode(fs.readFileSync(file)));
  }
  return pictures.get(key);
}

// A copy of the site whose members files are broken as a download or an old cache breaks them.
const broken = path.join(tmp, 'site');
fs.cpSync(opt.site, broken, { recursive: true });
const cdir = path.join(broken, 'clusters');
fs.rmSync(path.join(cdir, 'praesepe.js'));
const hy = fs.readFileSync(path.join(cdir, 'hyades.js'));
fs.writeFileSync(path.join(cdir, 'hyades.js'), hy.subarray(0, hy.length >> 1));
// One digit of one luminosity changed: the file is still a whole script of the same length.
const cb = fs.readFileSync(path.join(cdir, 'comaber.js'), 'utf8').replace(/,(\d)\.(\d+),,\\n/, (m, a, b) => `,${(Number(a) + 1) % 10}.${b},,\\n`);
fs.writeFileSync(path.join(cdir, 'comaber.js'), cb);

const shown = (page, name) => page.waitForFunction((n) => document.body.dataset.real === n, { timeout: 15000 }, name);
const status = (page) => page.evaluate(() => document.getElementById('status').textContent);
async function saved(b, page) {
  await settle(page);
  return decode((await b.save(page)).png);
}

async function pictures_(b, base) {
  for (const lang of ['en', 'ja'])
    for (const contrast of [false, true]) {
      const [name, age] = lang === 'en' ? ['m67', '3.8e9'] : ['pleiades', '1.2e8'];
      const page = await b.open(`${base}#cluster=1&age=${age}&real=${name}&lang=${lang}`, { label: `${name} ${lang}`,
        viewport: { width: 1024, height: 768, deviceScaleFactor: 1 } });
      await shown(page, name);
      if (contrast) await page.evaluate(() => document.getElementById('contrast').click());
      const args = ['--real', name, '--age', age, ...(lang === 'en' ? ['--lang', 'en'] : []), ...(contrast ? ['--colors', 'contrast'] : [])];
      const d = differ(await saved(b, page), picture(args));
      check(`${lang}${contrast ? ', high contrast' : ''}: the saved picture of ${name} at ${age} equals vevo-snap ${args.join(' ')}`, !d.bad, d.text);
      const credit = await page.$eval('#real-credit', (e) => !e.hidden && /Credit: ESA\/Gaia\/DPAC\.$/.test(e.textContent));
      check(`${lang}: the credit line is shown with the members`, credit);
      await page.close();
    }
}

// Each broken file: by a link (the model's cluster alone stays), then chosen after M67 (M67 stays).
async function brokenfiles(b, base) {
  const cases = [
    { name: 'praesepe', what: 'missing', en: /could not be loaded/, ja: /読み込めませんでした/ },
    { name: 'hyades', what: 'cut short', en: /damaged or incomplete/, ja: /壊れているか/ },
    { name: 'comaber', what: 'with one digit changed', en: /damaged or incomplete/, ja: /壊れているか/ },
  ];
  for (const c of cases)
    for (const lang of ['en', 'ja']) {
      const page = await b.open(`${base}#cluster=1&age=7e8&real=${c.name}&lang=${lang}`, { label: `${c.name} ${lang}`,
        viewport: { width: 1024, height: 768, deviceScaleFactor: 1 } });
      await page.waitForFunction((re) => new RegExp(re).test(document.getElementById('status').textContent), { timeout: 15000 },
        c[lang].source).catch(() => {});
      const line = await status(page);
      check(`${lang}: a members file ${c.what} (${c.name}) is said in the page's language`, c[lang].test(line), `"${line}"`);
      const d = differ(await saved(b, page), picture(['--cluster', '--age', '7e8', ...(lang === 'en' ? ['--lang', 'en'] : [])]));
      check(`${lang}: after ${c.name} ${c.what} the picture is the model's cluster alone`, !d.bad, d.text);
      const state = await page.evaluate(() => ({ real: document.body.dataset.real, hash: location.hash, chosen: document.getElementById('real').value }));
      check(`${lang}: no cluster is shown or chosen, and the address names none`, state.real === '' && state.chosen === '' && !/real=/.test(state.hash),
        JSON.stringify(state));
      // Chosen over M67: M67 stays.
      await page.evaluate(() => { location.hash = '#cluster=1&age=3.8e9&real=m67&lang=en'; });
      await shown(page, 'm67');
      await page.select('#real', c.name);
      await page.waitForFunction((re) => new RegExp(re).test(document.getElementById('status').textContent), { timeout: 15000 }, c.en.source).catch(() => {});
      const d2 = differ(await saved(b, page), picture(['--real', 'm67', '--age', '3.8e9', '--lang', 'en']));
      const after = await page.evaluate(() => ({ real: document.body.dataset.real, chosen: document.getElementById('real').value }));
      check(`${c.name} ${c.what} chosen over M67: the picture stays M67's, the chooser says M67`, !d2.bad && after.real === 'm67' && after.chosen === 'm67',
        `${d2.text} ${JSON.stringify(after)}`);
      await page.close();
    }
}

// Curve or words, as data/clusters/index.csv marks each list: complete (M67, Praesepe) a curve,
// or not (the youngest, IC 2602, and the Pleiades, whose few bright members cannot score an age)
// the words that say where the age is read instead.
const index = fs.readFileSync(new URL('../../data/clusters/index.csv', import.meta.url), 'utf8').trim().split('\n').map((l) => l.split(','));
const complete = Object.fromEntries(index.slice(1).map((f) => [f[0], f[index[0].indexOf('complete')] === '1']));
async function curves(b, base) {
  const rows = [['m67', 'en'], ['praesepe', 'ja'], ['pleiades', 'en'], ['pleiades', 'ja'], ['ic2602', 'en']];
  const said = { en: /top of the main sequence/, ja: /主系列の上端/ };
  for (const [name, lang] of rows) {
    const page = await b.open(`${base}#cluster=1&age=1e8&real=${name}&lang=${lang}`, { label: `${name} curve ${lang}`,
      viewport: { width: 1024, height: 768, deviceScaleFactor: 1 } });
    await shown(page, name);
    await page.waitForFunction(() => document.getElementById('fit').dataset.ready === '1' || !document.getElementById('fit-words').hidden &&
      !/…/.test(document.getElementById('fit-words').textContent), { timeout: 30000 }).catch(() => {});
    const got = await page.evaluate(() => ({ curve: !document.getElementById('fit-curve').hasAttribute('hidden'),
      words: document.getElementById('fit-words').hidden ? '' : document.getElementById('fit-words').textContent,
      points: document.getElementById('fit-line').getAttribute('points')?.split(' ').length || 0 }));
    const ok = complete[name] ? got.curve && !got.words && got.points > 100 : !got.curve && said[lang].test(got.words);
    check(`${name} ${lang}: ${complete[name] ? 'the misfit curve' : 'the words, no curve'}`, ok, JSON.stringify(got));
    await page.close();
  }
}

async function links(b, base) {
  const rows = [
    { hash: '#real=m67&lang=en', real: 'm67', note: null },
    { hash: '#real=nosuch&lang=en', real: '', note: /The link's real “nosuch” cannot be shown, so it is none\./ },
    { hash: '#real=M67&lang=en', real: '', note: /real “M67” cannot be shown/ },
    { hash: '#real=nosuch&lang=ja', real: '', note: /リンクの実際の星団（real）「nosuch」は使えないため、なしにしました。/ },
    { hash: '#real=hyades&real=m67&lang=en', real: 'hyades', note: null },
  ];
  for (const r of rows) {
    const page = await b.open(`${base}${r.hash}`, { label: r.hash, viewport: { width: 1024, height: 768, deviceScaleFactor: 1 } });
    if (r.real) await shown(page, r.real);
    await page.waitForFunction(() => /\d/.test(document.getElementById('status').textContent), { timeout: 10000 });
    await settle(page);
    const got = await page.evaluate(() => ({ real: document.body.dataset.real || '', hash: location.hash,
      pressed: document.getElementById('cluster').getAttribute('aria-pressed') }));
    const line = await status(page);
    const ok = got.real === r.real && (r.real ? /&cluster=1/.test(got.hash) && got.hash.includes(`&real=${r.real}`) && got.pressed === 'true'
      : !/real=/.test(got.hash)) && (!r.note || r.note.test(line));
    check(`${r.hash}: ${r.real ? `${r.real} shown, the cluster on, the address keeps it` : 'no real cluster'}${r.note ? ', the note' : ''}`, ok,
      `${JSON.stringify(got)} "${line}"`);
    await page.close();
  }
}

const b = await launch(opt.browser);
const good = await serve(opt.site), bad = await serve(broken);
// The broken files in a browser of their own: a missing file and a truncated script are errors
// in its console by design.
const b2 = await launch(opt.browser);
try {
  await session('pictures', () => pictures_(b, good.url));
  await session('links', () => links(b, good.url));
  await session('curve or words', () => curves(b, good.url));
  checkConsole(b);
  await session('broken files', () => brokenfiles(b2, bad.url));
} finally {
  await b.close();
  await b2.close();
  await good.close();
  await bad.close();
  fs.rmSync(tmp, { recursive: true, force: true });
}
finish();
