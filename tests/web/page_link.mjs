// page_link.mjs: the state in the address. An address #mass=..&step=..&star=..&lang=.. opens at
// the state that key presses from the start reach, with out-of-range and unreadable parts
// replaced (the status line then begins with a note about the link; in Japanese with full-width
// parentheses) and unknown parts ignored, never failing to open: any number by its nearest valid
// value (infinities and 1e309 included), full-width digits and a decimal comma read as numbers,
// a part given twice by its first value and a note; the page rewrites the address with all four parts after each settled
// state (not while a key is held or while playing) without adding to the history, a reload
// keeps the state, a hash changed by hand is applied (the whole state: every link of the table,
// followed from a page that keeps tracks, leaves none of them), and #copy-link copies the address.
//
// Usage: node page_link.mjs --browser chromium|firefox --site DIR --modelframe PATH
import { options, shot, press, settle, waitState, check, session, run } from './harness.mjs';
import { models, Viewer } from './model.mjs';
import { differ } from './png.mjs';

const opt = options('node page_link.mjs --browser chromium|firefox --site DIR --modelframe PATH');
const model = models(opt.modelframe, opt.keep);

const hashOf = (state, lang) => {
  const [m, s, w] = state.split(' ');
  return `#mass=${Number(m).toFixed(1)}&step=${s}&star=${w === '0' ? 'open' : 'filled'}&lang=${lang}`;
};
const shown = (page) => page.evaluate(() => ({
  state: document.body.dataset.state, hash: location.hash, lang: document.documentElement.lang,
  status: document.getElementById('status').textContent.replace(/\s+/g, ' ').trim(), href: location.href, history: history.length,
}));
// The status line once it speaks of the state.
const spoken = (page) => page.waitForFunction(() => /Step \d|ステップ ?\d/.test(document.getElementById('status').textContent), { timeout: 10000 })
  .catch(() => {});
const noted = (s) => (s.lang === 'ja' ? s.status.includes('リンク') : /link/i.test(s.status));
async function waitHash(page, want, ms = 5000) {
  try {
    await page.waitForFunction((h) => location.hash === h, { timeout: ms }, want);
    return true;
  } catch {
    return false;
  }
}
async function expectFrame(page, label, state) {
  await settle(page);
  const [m, s, w] = state.split(' '), v = new Viewer();
  Object.assign(v, { m10: Math.round(Number(m) * 10), step: Number(s), style: Number(w) });
  const d = differ(await shot(page), await model.frame(v.drawn));
  check(`${label}: the frame of ${state}`, !d.bad, d.text);
}

// [address's hash, the state it opens at, whether a part is replaced (and noted)]. The page's
// usual language is English here: the browser prefers it.
const cases = [
  ['', '1.00 0 1', false],
  ['#mass=2.1&step=150&star=open&lang=en', '2.10 150 0', false],
  ['#step=40', '1.00 40 1', false],
  ['#star=open', '1.00 0 0', false],
  ['#mass=10&step=180&star=filled', '10.00 180 1', false],
  ['#mass=0.8&step=189&star=open', '0.80 189 0', false],
  ['#mass=7.9&step=185&star=open&lang=ja', '7.90 185 0', false],
  ['#mass=2', '2.00 0 1', false],
  ['#lang=en&step=3&colour=red&mass=2.1', '2.10 3 1', false],   // any order; an unknown part is ignored
  ['#garbage', '1.00 0 1', false],
  ['#mass=20', '10.00 0 1', true],
  ['#mass=0.1&step=10', '0.80 10 1', true],
  ['#mass=-3', '0.80 0 1', true],
  ['#mass=2.14', '2.10 0 1', true],
  ['#mass=2.16&step=5', '2.20 5 1', true],
  // Halfway between two tenths goes up, as school rounding does; just either side, the nearer.
  ['#mass=2.15', '2.20 0 1', true],
  ['#mass=2.149', '2.10 0 1', true],
  ['#mass=2.151', '2.20 0 1', true],
  ['#mass=0.85&star=open', '0.90 0 0', true],
  ['#mass=9.95', '10.00 0 1', true],
  ['#mass=abc&step=12', '1.00 12 1', true],
  ['#mass=&star=open', '1.00 0 0', true],
  ['#mass=NaN', '1.00 0 1', true],
  ['#mass=%E0%A4%A&step=2', '1.00 2 1', true],                  // a broken escape
  ['#step=500', '1.00 189 1', true],
  ['#mass=8.0&step=185&star=open&lang=ja', '8.00 180 0', true],  // mass first: 8.0's track ends at 180
  ['#mass=10.0&step=999&star=open', '10.00 180 0', true],
  ['#step=-5&star=open', '1.00 0 0', true],
  ['#step=7.2', '1.00 7 1', true],
  ['#step=7.5', '1.00 8 1', true],
  ['#step=x&mass=3', '3.00 0 1', true],
  ['#star=round&step=9', '1.00 9 1', true],
  ['#mass=abc&lang=ja', '1.00 0 1', true, /^リンクの質量（mass）「abc」は使えないため、既定の値（1\.0）にしました。/],
  // Any number has a nearest mass and step, infinities and numbers beyond a double's range too.
  ['#mass=1e309', '10.00 0 1', true, /“1e309”.* 10\.0\./],
  ['#mass=Infinity', '10.00 0 1', true],
  ['#mass=-Infinity&step=3', '0.80 3 1', true],
  ['#mass=-1e400', '0.80 0 1', true],
  ['#step=Infinity', '1.00 189 1', true],
  ['#step=1e999&mass=9', '9.00 180 1', true],
  // Full-width digits and signs, and a decimal comma, are numbers as they are written.
  ['#mass=%EF%BC%92%EF%BC%8E%EF%BC%95', '2.50 0 1', false],          // ２．５
  ['#mass=2,5&step=%EF%BC%91%EF%BC%90', '2.50 10 1', false],          // 2,5 and １０
  ['#mass=%EF%BC%8D3', '0.80 0 1', true],                             // －3
  ['#mass=%E2%88%922', '0.80 0 1', true],                             // −2, the minus sign
  ['#mass=1,2,3', '1.00 0 1', true],
  ['#mass=2.5.1', '1.00 0 1', true],
  // A part given twice: the first counts, and the note says so.
  ['#mass=2.1&mass=5&step=4', '2.10 4 1', true, /mass more than once; the first, “2\.1”, is used/],
  ['#step=7&step=9&lang=ja', '1.00 7 1', true, /^リンクにステップ（step）が二つ以上あるため、最初の「7」を使いました。/],
];

async function addresses(b, base) {
  const page = await b.open(`${base}?lang=en`, { label: 'addresses' });
  for (const [i, [hash, state, replaced, says]] of cases.entries()) {
    const label = `opened at "${hash || 'no hash'}"`;
    const problems = b.problems.length;
    await page.goto(`${base}?case=${i}${hash}`);
    try {
      await page.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 20000 });
      await waitState(page, state);
    } catch (e) {
      check(`${label}: opens at ${state}`, false, e.message.split('\n')[0]);
      continue;
    }
    await spoken(page);
    let s = await shown(page);
    const want = hashOf(state, s.lang);
    await waitHash(page, want);
    s = await shown(page);
    check(`${label}: opens at ${state}, the address rewritten to ${want}`, s.state === state && s.hash === want, `${s.state}, ${s.hash}`);
    const wantLang = /lang=(ja|en)/.exec(hash)?.[1];
    if (wantLang) check(`${label}: the page is in ${wantLang}`, s.lang === wantLang, s.lang);
    check(`${label}: ${replaced ? 'the status line notes the replaced part' : 'no note about the link'}`, noted(s) === replaced, s.status);
    if (says) check(`${label}: the note says ${says}`, says.test(s.status), s.status);
    // Japanese notes use full-width parentheses (the stage captions of the core keep theirs).
    if (replaced && s.lang === 'ja') {
      const note = s.status.slice(0, s.status.search(/ステップ \d+（0〜/));
      check(`${label}: the Japanese note has no half-width parenthesis`, note.length > 0 && !/[()]/.test(note), note);
    }
    check(`${label}: no page error`, b.problems.length === problems, b.problems.slice(problems).join('; '));
    if (s.lang === 'ja') await expectFrame(page, label, state);
  }
  await page.close();
}

// The address follows settled states, replacing itself; a reload keeps the state.
async function rewriting(b, base) {
  const page = await b.open(`${base}?lang=en`, { label: 'rewriting' });
  const seen = await waitHash(page, '#mass=1.0&step=0&star=filled&lang=en');
  check('opened without a hash: the address holds the first state', seen, (await shown(page)).hash);
  const h0 = (await shown(page)).history;
  const keys = async (label, list, state) => {
    for (const [k, n] of list) await press(page, k, n);
    await waitState(page, state);
    const want = hashOf(state, 'en');
    const ok = await waitHash(page, want);
    const s = await shown(page);
    check(`${label}: the address is ${want}, the history no longer`, ok && s.history === h0, `${s.hash}, history ${s.history} (was ${h0})`);
  };
  await keys('Up x11, Right x150, 0', [['ArrowUp', 11], ['ArrowRight', 150], ['0', 1]], '2.10 150 0');
  await keys('PageUp x8', [['PageUp', 8]], '10.00 150 0');
  await keys('PageDown x10', [['PageDown', 10]], '0.80 150 0');
  await keys('Home, 1', [['Home', 1], ['1', 1]], '0.80 0 1');
  await keys('Up x13, End', [['ArrowUp', 13], ['End', 1]], '2.10 189 1');
  // A held key: the address waits for it to be let go.
  const held = (await shown(page)).hash;
  for (let i = 0; i < 6; i++) await page.keyboard.down('ArrowLeft');
  await waitState(page, '2.10 183 1');
  await settle(page);
  await settle(page);
  const during = (await shown(page)).hash;
  await page.keyboard.up('ArrowLeft');
  const after = await waitHash(page, hashOf('2.10 183 1', 'en'));
  check('a held Left: the address stays while it is held and follows when let go', during === held && after,
    `held: ${during} (before: ${held}); let go: ${(await shown(page)).hash}`);
  // Playing: the address stays as it was until the play stops.
  await page.select('#pace', 'fast');
  await press(page, 'ArrowLeft', 33);
  await waitState(page, '2.10 150 1');
  const before = hashOf('2.10 150 1', 'en');
  await waitHash(page, before);
  await page.evaluate(() => {
    window.hashes = new Set();
    (function look() {
      if (document.body.dataset.playing === '1') window.hashes.add(location.hash);
      if (!window.stopLooking) requestAnimationFrame(look);
    })();
  });
  await page.click('#play');
  await page.waitForFunction(() => document.body.dataset.playing === '0' && document.body.dataset.state === '2.10 189 1', { timeout: 30000 });
  const during2 = await page.evaluate(() => { window.stopLooking = true; return [...window.hashes]; });
  const end = await waitHash(page, hashOf('2.10 189 1', 'en'));
  check('playing: the address stays until the play stops, then follows', during2.every((h) => h === before) && end,
    `while playing: ${during2.join(' ')}; after: ${(await shown(page)).hash}`);
  await press(page, 'ArrowLeft', 9);
  await press(page, '0');
  await waitState(page, '2.10 180 0');
  await waitHash(page, hashOf('2.10 180 0', 'en'));
  const h1 = (await shown(page)).history;
  check('after keys, jumps and a play the history has not grown', h1 === h0, `${h1} (was ${h0})`);
  await page.reload();
  await page.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 20000 });
  const s = await shown(page);
  check('a reload keeps the state', s.state === '2.10 180 0' && s.lang === 'en', `${s.state} (${s.lang})`);
  await page.close();
}

// A hash changed by hand is applied.
async function byHand(b, base) {
  const page = await b.open(`${base}?lang=en`, { label: 'by hand' });
  const steps = [
    ['#mass=3.4&step=20&star=open&lang=ja', '3.40 20 0', '#mass=3.4&step=20&star=open&lang=ja'],
    ['#mass=99&step=-1&star=x&lang=en', '10.00 0 1', '#mass=10.0&step=0&star=filled&lang=en'],
    ['#zzz=1&mass=5&step=30&star=open&lang=en', '5.00 30 0', '#mass=5.0&step=30&star=open&lang=en'],
    ['#mass=7.9&step=185&star=filled&lang=ja', '7.90 185 1', '#mass=7.9&step=185&star=filled&lang=ja'],
  ];
  for (const [hash, state, want] of steps) {
    const problems = b.problems.length;
    await page.evaluate((h) => { location.hash = h; }, hash);
    try {
      await waitState(page, state);
    } catch (e) {
      check(`location.hash = "${hash}": applied`, false, e.message);
      continue;
    }
    const ok = await waitHash(page, want), s = await shown(page);
    check(`location.hash = "${hash}": ${state}, the address then ${want}`, ok && s.lang === /lang=(ja|en)/.exec(hash)[1] &&
      b.problems.length === problems, `${s.hash} (${s.lang}) ${b.problems.slice(problems).join('; ')}`);
    if (s.lang === 'ja') await expectFrame(page, `location.hash = "${hash}"`, state);
  }
  await page.close();
}

// The same table followed through location.hash, each link from a page that keeps two tracks: a
// link is the whole state, so one without keep leaves no track of the page before it, in the
// legend or in the address.
async function followed(b, base) {
  const before = '#mass=5.0&step=10&star=filled&lang=en&keep=1.0,5.0';
  const page = await b.open(`${base}?lang=en${before}`, { label: 'followed' });
  const legend = () => page.$$eval('#legend li', (l) => l.length);
  for (const [hash, state, replaced, says] of cases) {
    const label = `followed to "${hash || 'no hash'}" from kept tracks`;
    await page.evaluate((h) => { location.hash = h; }, before);
    try {
      await waitState(page, '5.00 10 1');
      await page.waitForFunction(() => document.querySelectorAll('#legend li').length === 2, { timeout: 5000 });
    } catch (e) {
      check(`${label}: the page first keeps 1.0 and 5.0`, false, e.message.split('\n')[0]);
      continue;
    }
    const problems = b.problems.length;
    await page.evaluate((h) => { location.hash = h; }, hash);
    try {
      await waitState(page, state);
    } catch (e) {
      check(`${label}: ${state}`, false, e.message.split('\n')[0]);
      continue;
    }
    let s = await shown(page);
    const want = hashOf(state, s.lang);
    await waitHash(page, want);
    await settle(page);
    s = await shown(page);
    const kept = await legend();
    check(`${label}: ${state}, no kept track, the address ${want}`, s.state === state && s.hash === want && kept === 0,
      `${s.state}, ${kept} in the legend, ${s.hash}`);
    check(`${label}: ${replaced ? 'the status line notes the replaced part' : 'no note about the link'}`, noted(s) === replaced, s.status);
    if (says) check(`${label}: the note says ${says}`, says.test(s.status), s.status);
    check(`${label}: no page error`, b.problems.length === problems, b.problems.slice(problems).join('; '));
  }
  await page.close();
}

// #copy-link puts the address on the clipboard and says so.
async function copying(b, base) {
  const origin = new URL(base).origin;
  let canRead = b.name === 'chromium';
  if (canRead) {
    const ctx = b.browser.defaultBrowserContext();
    await ctx.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write'])
      .catch(() => ctx.overridePermissions(origin, ['clipboard-read', 'clipboard-write']));
  }
  const page = await b.open(`${base}?lang=en#mass=4.2&step=77&star=open&lang=en`, { label: 'copy' });
  await page.bringToFront();
  for (const [lang, word] of [['en', /copied/i], ['ja', /コピー/]]) {
    if (lang === 'ja') {
      await page.evaluate(() => { location.hash = '#mass=4.2&step=77&star=open&lang=ja'; });
      await page.waitForFunction(() => document.documentElement.lang === 'ja');
    }
    await waitHash(page, `#mass=4.2&step=77&star=open&lang=${lang}`);
    await page.click('#copy-link');
    const said = await page.waitForFunction((re) => new RegExp(re).test(document.getElementById('status').textContent), { timeout: 5000 }, word.source)
      .then(() => true, () => false);
    const s = await shown(page);
    check(`#copy-link (${lang}): the status line says it copied`, said, s.status);
    let clip = null, why = '';
    try {
      // Firefox may ask the reader first and never answer headless.
      clip = await page.evaluate(() => Promise.race([navigator.clipboard.readText(),
        new Promise((_, no) => setTimeout(() => no(new Error('no answer within 3 s')), 3000))]));
    } catch (e) {
      why = String(e.message).split('\n')[0];
    }
    if (clip === null && !canRead) console.log(`# ${b.name}: the clipboard's contents not read back (headless ${b.name} does not let a page read it: ${why})`);
    else check(`#copy-link (${lang}): the clipboard holds the address`, clip === s.href, `clipboard "${clip}" ${why}, address ${s.href}`);
  }
  await page.close();
}

let b; // the browser
await run(opt, async ({ base, start }) => {
  b = await start({ lang: 'en', viewport: { width: 1024, height: 768 } });
  await session(`${opt.browser} opening addresses`, () => addresses(b, base));
  await session(`${opt.browser} the address follows`, () => rewriting(b, base));
  await session(`${opt.browser} a hash changed by hand`, () => byHand(b, base));
  await session(`${opt.browser} the links followed from kept tracks`, () => followed(b, base));
  await session(`${opt.browser} copy link`, () => copying(b, base));
}, { after: [() => model.close()] });
