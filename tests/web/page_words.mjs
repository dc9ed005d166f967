// page_words.mjs: the page's words in both languages. Every age the page writes (the status line,
// the data panel, its stage times and the whole track) has the language's one form, three
// significant figures and billion or million years in English, 億年 or 万年 in Japanese, and
// agrees with vevo-snap's table; luminosity and radius are written to three figures; the step is
// counted among steps 0 to the last; the button that steps on says "Forward" (進む); the help
// explains each of the model's stages (the captions of vevo-snap's table, in the order of a life)
// in one or two sentences naming what its caption names; the axes are named in words; the key
// help's lines line up and say what ESC does in a browser.
//
// Usage: node page_words.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]
import { options, waitState, check, session, tap, run } from './harness.mjs';
import { snapTable } from './snaptable.mjs';
import { ageOk, number3 } from './ageform.mjs';

const opt = options('node page_words.mjs --browser chromium|firefox --site DIR --modelframe PATH [--snap PATH]');
const table = snapTable(opt);

// The stages of the model in the order of a life, from vevo-snap's tables: a Sun's seven and the
// supernova of a heavy star.
function stages(lang) {
  const key = lang === 'en' ? 'en' : 'ja', sun = table(10).runs.map((r) => r[key]), heavy = table(90).runs.map((r) => r[key]);
  return [...sun, heavy.at(-1)];
}
// What each caption names that its explanation must name too.
const names = {
  en: [['H->He', ['hydrogen', 'helium']], ['He->C,O', ['helium', 'carbon', 'oxygen']], ['subgiant', ['red giant']],
    ['red giant', ['red', 'giant']], ['asymptotic giant', ['carbon-oxygen', 'giant']], ['planetary nebula', ['planetary nebula', 'white dwarf']],
    [/^To a white dwarf$/, ['cool']], ['Supernova', ['explode']]],
  ja: [['H→He', ['水素', 'ヘリウム']], ['He→C,O', ['ヘリウム', '炭素', '酸素']], ['準巨星', ['赤色巨星']], ['赤色巨星', ['巨星']],
    ['漸近巨星', ['炭素と酸素', '巨星']], ['惑星状星雲', ['惑星状星雲', '白色矮星']], [/^白色矮星へ$/, ['冷え']], ['超新星', ['爆発']]],
};

async function language(b, base, lang) {
  const page = await b.open(`${base}?lang=${lang}#mass=1.0&step=120`, { label: `words ${lang}`, viewport: { width: 1280, height: 800 } });
  await waitState(page, '1.00 120 1');
  // Forward, not "On".
  const forward = await page.$eval('#step-on .word', (e) => e.textContent.trim());
  check(`${lang}: the button that steps on says ${lang === 'en' ? 'Forward' : '進む'}`, forward === (lang === 'en' ? 'Forward' : '進む'), forward);
  // The axes in words, beside the picture.
  const axes = await page.$eval('#axes', (e) => ({ text: e.textContent.replace(/\s+/g, ' '), shown: e.getClientRects().length > 0 }));
  const want = lang === 'en' ? [/luminosity/i, /suns|Sun = 1/, /surface temperature/i, /kelvin/] : [/光度/, /太陽 = 1/, /表面温度/, /ケルビン|（K/];
  check(`${lang}: #axes names luminosity in suns and surface temperature in kelvin`, axes.shown && want.every((re) => re.test(axes.text)), axes.text);
  // The help: the keys' lines line up, ESC as a browser has it; the stages explained.
  await tap(page, '#help-open');
  await page.waitForFunction(() => document.getElementById('help').open && document.querySelectorAll('#glossary dt').length > 0);
  const help = await page.evaluate(() => ({
    keys: document.getElementById('keyhelp').textContent.split('\n'),
    terms: [...document.querySelectorAll('#glossary dt')].map((e) => e.textContent),
    texts: [...document.querySelectorAll('#glossary dd')].map((e) => e.textContent),
  }));
  const cols = help.keys.map((l) => l.search(/\]\s+\S/) >= 0 ? l.length - l.replace(/^\[[^\]]*\]\s+/, '').length : -1);
  check(`${lang}: the key help's ${help.keys.length} lines start their words in one column`, help.keys.length >= 4 && cols.every((c) => c > 0 && c === cols[0]),
    JSON.stringify(help.keys));
  const esc = help.keys.find((l) => l.startsWith('[ESC]')) ?? '';
  check(`${lang}: the key help's ESC line says it leaves full screen`, (lang === 'en' ? /full screen/ : /全画面/).test(esc), esc);
  const model = stages(lang);
  check(`${lang}: the glossary explains the model's ${model.length} stages, by their captions, in the order of a life`,
    JSON.stringify(help.terms) === JSON.stringify(model), `${JSON.stringify(help.terms)}, not ${JSON.stringify(model)}`);
  const bad = [];
  help.terms.forEach((t, i) => {
    const d = help.texts[i] ?? '', sentences = d.split(lang === 'en' ? /[.!?](?:\s|$)/ : /。/).filter((x) => x.trim()).length;
    if (sentences < 1 || sentences > 2) bad.push(`"${t}": ${sentences} sentences`);
    for (const [mark, words] of names[lang]) {
      if (mark instanceof RegExp ? mark.test(t) : t.includes(mark)) for (const w of words) if (!d.toLowerCase().includes(w.toLowerCase())) bad.push(`"${t}" does not mention ${w}`);
    }
  });
  check(`${lang}: each stage in one or two sentences, naming what its caption names`, !bad.length, bad.join('; '));
  // The science a teacher would correct, and one word for each thing in the help and the glossary.
  const prose = await page.evaluate(() => [...document.querySelectorAll('#help p')].map((e) => e.textContent).join(' ').replace(/\s+/g, ' '));
  const define = (re) => help.texts[help.terms.findIndex((t) => re.test(t))] ?? '';
  const sub = define(/subgiant|準巨星/), agb = define(/asymptotic giant|漸近巨星/), sci = [];
  const rules = lang === 'en'
    ? [[sub, /hydrogen burning in the core has stopped/i, 'the subgiant: hydrogen burning in the core has stopped'],
      [sub, /^(?!.*no longer burns)/, 'the subgiant: not a helium core that "no longer burns"'],
      [sub, /shell/, 'the subgiant: a shell burns'],
      [sub, /helium[^.]*not[^.]*burn/, 'the subgiant: its helium does not burn yet'],
      [sub, /^(?!.*nothing has burned)/, 'the subgiant: not a core "where nothing has burned" (it burned its hydrogen)'],
      [agb, /8 to 10 solar masses[^.]*red supergiant/, 'the stars of 8 to 10 solar masses: a red supergiant'],
      [prose, /colour[^.]*brightness[^.]*main sequence[^.]*ends/, 'the turn-off read by colour and brightness'],
      [prose, /^(?!.*mass of the turn-off you observe)/, 'no observed turn-off mass'],
      [prose, /^(?!.*older clusters)/, 'no cluster older than the universe']]
    : [[sub, /中心核での水素の燃焼が終わり/, '準巨星：中心核の水素の燃焼が終わった'],
      [sub, /^(?!.*燃えなくなったヘリウム)/, '準巨星：燃えなくなったヘリウムではない'],
      [sub, /殻で水素が燃え/, '準巨星：殻で水素が燃える'],
      [sub, /ヘリウムがまだ燃えない/, '準巨星：ヘリウムはまだ燃えない'],
      [sub, /^(?!.*一度も燃えていない)/, '準巨星：一度も燃えていない中心核ではない（水素は燃えた）'],
      [agb, /8〜10 倍[^。]*赤色超巨星/, '8〜10 太陽質量：赤色超巨星'],
      [prose, /色[^。]*明るさ[^。]*転向点/, '転向点を色と明るさで読む'],
      [prose + help.texts.join(''), /^(?!.*(中心部|コア))/, 'the core: 中心核 only'],
      [prose + help.texts.join(''), /^(?!.*(?<!「)漸近巨星(?!分枝|」))/, '漸近巨星分枝 (the caption quoted only)'],
      [prose, /^(?!.*この道すじを残す)/, '「この道すじ」 named 進化の道すじ'],
      [prose, /^(?!.*より古い星団)/, '宇宙より古い星団はない']];
  for (const [t, re, what] of rules) if (!re.test(t)) sci.push(what);
  check(`${lang}: the glossary and the help say what a teacher would (${rules.map((r) => r[2]).join('; ')})`, !sci.length, sci.join('; '));
  await page.click('#help-close');
  // The data panel: every age, luminosity and radius against vevo-snap's table of 1.0 and 9.0.
  for (const [m10, keys] of [[10, []], [90, [...Array(8).fill('PageUp'), 'End']]]) {
    for (const k of keys) await page.keyboard.press(k);
    const { rows, runs } = table(m10), step = m10 === 10 ? 120 : rows.length - 1;
    await waitState(page, `${(m10 / 10).toFixed(2)} ${step} 1`);
    await tap(page, '#data-open');
    await page.waitForFunction(() => document.getElementById('data').open && document.querySelectorAll('#track-table tbody tr').length > 100);
    const d = await page.evaluate(() => ({
      now: [...document.querySelectorAll('#data-now dd')].map((e) => e.textContent),
      heads: [...document.querySelectorAll('#track-table thead th')].map((e) => e.textContent),
      times: [...document.querySelectorAll('#stage-table tbody tr')].map((tr) => tr.cells[tr.cells.length - 1].textContent),
      bar: [...document.querySelectorAll('#stage-bar .seg')].map((e) => e.title),
      track: [...document.querySelectorAll('#track-table tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent)),
    }));
    const label = `${lang} at ${(m10 / 10).toFixed(1)} step ${step}`, wrong = [];
    const r = rows[step];
    if (!d.now[0].startsWith(`${step}`) || !d.now[0].includes(lang === 'en' ? `0 to ${rows.length - 1}` : `0〜${rows.length - 1}`))
      wrong.push(`step "${d.now[0]}"`);
    if (!ageOk(d.now[1], lang, r.age * 1e8)) wrong.push(`age "${d.now[1]}" for ${r.age} x 10^8 years`);
    if (!number3(d.now[3], r.lum)) wrong.push(`luminosity "${d.now[3]}" for ${r.lum}`);
    if (!number3(d.now[4], r.radius)) wrong.push(`radius "${d.now[4]}" for ${r.radius}`);
    check(`${label}: the star now: its step among 0 to the last, its age in words, L and R to three figures`, !wrong.length, wrong.join('; '));
    const heads = d.heads.join(' | ');
    check(`${label}: the track's headings name no other form of age`, !/10\^|x10|× 10|hundred million|億年/.test(heads), heads);
    const tw = [];
    d.track.forEach((c, s) => {
      const row = rows[s];
      if (!ageOk(c[1], lang, row.age * 1e8)) tw.push(`step ${s}: age "${c[1]}" for ${row.age}`);
      if (c[2] !== String(row.teff)) tw.push(`step ${s}: temperature "${c[2]}" for ${row.teff}`);
      if (!number3(c[3], row.lum)) tw.push(`step ${s}: luminosity "${c[3]}" for ${row.lum}`);
      if (!number3(c[4], row.radius)) tw.push(`step ${s}: radius "${c[4]}" for ${row.radius}`);
    });
    check(`${label}: the track's ${d.track.length} rows: ages in words, temperatures as the table's, L and R to three figures`,
      d.track.length === rows.length && !tw.length, tw.slice(0, 5).join('; '));
    // Stage times: each in words, to the next stage's first step; the supernova's, what happens.
    const sw = [];
    runs.forEach((run, i) => {
      const end = i + 1 < runs.length ? runs[i + 1].first : run.last, y = (rows[end].age - rows[run.first].age) * 1e8;
      const t = d.times[i] ?? '';
      if (run.en === 'Supernova explosion') {
        if (!(lang === 'en' ? /explosion/ : /爆発/).test(t) || /\d/.test(t)) sw.push(`supernova: "${t}"`);
      } else if (!ageOk(t, lang, y)) sw.push(`${run.en}: "${t}" for ${y} years`);
      if (!(d.bar[i] ?? '').endsWith(t)) sw.push(`bar ${i}: "${d.bar[i]}"`);
    });
    check(`${label}: the stage times in words (${d.times.join(', ')})`, d.times.length === runs.length && !sw.length, sw.join('; '));
    await page.click('#data-close');
  }
  await page.close();
}

let b; // the browser
await run(opt, async ({ base, start }) => {
  b = await start({ viewport: { width: 1280, height: 800 } });
  await session(`${opt.browser} words in English`, () => language(b, base, 'en'));
  await session(`${opt.browser} words in Japanese`, () => language(b, base, 'ja'));
});
