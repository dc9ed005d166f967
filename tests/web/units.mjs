// units.mjs: the page's pure functions in Node.js, no browser and no site: a link's numbers, masses,
// ages and parts (linkread.mjs), the age control's positions (agescale.mjs), and the words' forms
// of ages, numbers and kept masses (words.mjs). Each table's expected values are written as a
// reader would read the input, not worked out by the code's own formula.
//
// Usage: node units.mjs
import { check, finish } from './harness.mjs';
import { readnumber, readmass, linkyears, linkparts } from '../../web/js/linkread.mjs';
import { npositions, position, ageat } from '../../web/js/agescale.mjs';
import { agewords, agecompact, figures, keptmass, words } from '../../web/js/words.mjs';
import { clustersheet } from '../../web/js/sheet.mjs';
import { sigfig } from '../../web/js/sigfig.mjs';

const same = (a, b) => Object.is(a, b) || JSON.stringify(a) === JSON.stringify(b);
const run = (name, cases, fn) => {
  for (const [input, want] of cases) {
    const got = fn(...[].concat(input));
    check(`${name}(${JSON.stringify(input).slice(0, 60)}) is ${JSON.stringify(want)}`, same(got, want), JSON.stringify(got));
  }
};

// A number as a person writes it in a link.
run('readnumber', [
  ['2.1', 2.1], ['-3', -3], ['+4', 4], ['.5', 0.5], ['5.', 5], ['1e3', 1000], ['2.5E-1', 0.25], [' 7 ', 7],
  ['1e309', Infinity], ['-1e400', -Infinity], ['Infinity', Infinity], ['-infinity', -Infinity],
  ['２．５', 2.5], ['１０', 10], ['－3', -3], ['\u22122', -2], ['2,5', 2.5], ['３５００００００００', 3.5e9], ['3,5e9', 3.5e9],
  ['', NaN], [' ', NaN], ['abc', NaN], ['NaN', NaN], ['0x10', NaN], ['1,2,3', NaN], ['2.5.1', NaN], ['1e', NaN],
  ['.', NaN], ['3.5e 9', NaN], // "3.5e+9" in an address: its "+" is read as a space
  // A long digit run is read in one pass (the pattern once tried each way of splitting it, and this
  // row took 20 s): an answer at all is the test.
  ['1'.repeat(64000) + 'x', NaN], ['1'.repeat(64000) + '.5', Infinity], ['9'.repeat(5000) + 'e-5000', 1],
], readnumber);

// Masses to the nearest that the page shows: the keys' tenths (per 10, 0.8..10.0), a kept track's
// hundredths (per 100), as vevo-snap's --keep keeps 7.99.
run('readmass', [
  [['2.1', 10, 8, 100], { n: 21, exact: true }],
  [['2.14', 10, 8, 100], { n: 21, exact: false }],
  [['2.15', 10, 8, 100], { n: 22, exact: false }],
  [['20', 10, 8, 100], { n: 100, exact: false }],
  [['-Infinity', 10, 8, 100], { n: 8, exact: false }],
  [['abc', 10, 8, 100], null],
  [['', 10, 8, 100], null],
  [['7.99', 100, 80, 1000], { n: 799, exact: true }],
  [['2.15', 100, 80, 1000], { n: 215, exact: true }],
  [['2.154', 100, 80, 1000], { n: 215, exact: false }],
  [['１．０', 100, 80, 1000], { n: 100, exact: true }],
  [['0.1', 100, 80, 1000], { n: 80, exact: false }],
], readmass);

// An age as the address writes it: the shortest digits that read back, no "+".
run('linkyears', [[1e6, '1e6'], [3.5e9, '3.5e9'], [3.47e9, '3.47e9'], [1.38e10, '1.38e10'], [123456789, '1.23456789e8']], linkyears);
for (const y of [1e6, 3.5e9, 1.38e10, 2.0e7 / 3]) {
  check(`linkyears(${y}) reads back to the same number`, readnumber(linkyears(y)) === y, linkyears(y));
}

// The address's parts: the language only where the page has it.
run('linkparts', [
  ['#mass=2.1&lang=ja', { lang: 'ja', badlang: null }],
  ['#lang=fr&mass=2', { lang: null, badlang: 'fr' }],
  ['#lang=', { lang: null, badlang: null }],
  ['#lang=en&lang=ja', { lang: 'en', badlang: null }],
  ['', { lang: null, badlang: null }],
], (h) => { const p = linkparts(h); return { lang: p.lang, badlang: p.badlang }; });

// The age control: 50 positions a decade from 1 million to 13.8 billion years, the last the oldest
// age itself; ages below the youngest sit at the first position, above the oldest at the last.
const LO = 1e6, HI = 1.38e10, LAST = 207; // 50 * log10(13800) = 206.99...: the last is position 207
run('npositions', [[[LO, HI], LAST], [[1e6, 1e10], 200], [[1e6, 1e7], 50]], npositions);
run('position', [
  [[LO, LO, HI], 0], [[1e7, LO, HI], 50], [[1e8, LO, HI], 100], [[3.5e9, LO, HI], 177], [[HI, LO, HI], LAST],
  [[0, LO, HI], 0], [[5e5, LO, HI], 0], [[1, LO, HI], 0], [[1e11, LO, HI], LAST], [[Infinity, LO, HI], LAST],
], position);
run('ageat', [
  [[0, LO, HI], 1e6], [[50, LO, HI], 1e7], [[100, LO, HI], 1e8], [[1, LO, HI], 1.05e6], [[177, LO, HI], 3.47e9],
  [[LAST - 1, LO, HI], 1.32e10], [[LAST, LO, HI], HI], [[LAST + 5, LO, HI], HI],
  // An oldest age that is no round age of the scale is still the last position's.
  [[205, 1e6, 1.2345e10], 1.2345e10], [[204, 1e6, 1.2345e10], 1.2e10],
], ageat);
{
  const bad = [];
  for (let k = 0; k <= LAST; k++) {
    const y = ageat(k, LO, HI);
    if (position(y, LO, HI) !== k) bad.push(`${k} -> ${y} -> ${position(y, LO, HI)}`);
    if (k > 0 && !(y > ageat(k - 1, LO, HI))) bad.push(`${k}: ${y} not above ${ageat(k - 1, LO, HI)}`);
    if (k < LAST && Number(y.toPrecision(3)) !== y) bad.push(`${k}: ${y} has more than three figures`);
  }
  check('every position of the age control reads back to itself through its age, the ages rising, round to three figures', !bad.length, bad.slice(0, 5).join('; '));
}

// Ages in words, numbers to three figures, kept masses as the legend and the address write them.
// One rule in both languages: three significant figures, no trailing zeros, the age rounded before
// its unit is chosen; in Japanese 億 and 万 combined as a teacher writes them.
run('agewords', [
  // English: billion and million years, grouping below a million.
  [[0, 'en'], '0 years'], [[460000, 'en'], '460,000 years'], [[1e6, 'en'], '1 million years'],
  [[3.5e9, 'en'], '3.5 billion years'], [[1.38e10, 'en'], '13.8 billion years'], [[999999, 'en'], '1 million years'],
  [[1.1e8, 'en'], '110 million years'], [[7e8, 'en'], '700 million years'], [[4.6e9, 'en'], '4.6 billion years'],
  [[1.2345e9, 'en'], '1.23 billion years'], [[1.235e7, 'en'], '12.4 million years'], [[4564, 'en'], '4,560 years'],
  [[9.996e8, 'en'], '1 billion years'], [[0.5, 'en'], '0.5 years'],
  // Japanese: 億 and 万 together, never a decimal before either.
  [[0, 'ja'], '0年'], [[460000, 'ja'], '46万年'], [[1.1e8, 'ja'], '1億1000万年'], [[3.5e9, 'ja'], '35億年'],
  [[4560, 'ja'], '4560年'], [[1.38e10, 'ja'], '138億年'], [[7e8, 'ja'], '7億年'], [[1e6, 'ja'], '100万年'],
  [[1.05e8, 'ja'], '1億500万年'], [[1.234e8, 'ja'], '1億2300万年'], [[2.1e7, 'ja'], '2100万年'],
  [[15000, 'ja'], '1万5000年'], [[12345, 'ja'], '1万2300年'], [[99990, 'ja'], '10万年'], [[9999.9, 'ja'], '1万年'],
  [[9.996e7, 'ja'], '1億年'], [[4.56e9, 'ja'], '45億6000万年'], [[0.5, 'ja'], '0.5年'],
], agewords);
run('figures', [[0.794, '0.794'], [2.4, '2.40'], [463.2, '463'], [34012, '34,000']], figures);
// Three figures written by the page itself, held to the browser's own number formatter, which it
// replaces (a formatter's first use loads locale data): ties in the digits a reader sees rounded
// up (2.345, 0.0125, 1.005), carries into a new digit (9.995, 999.5), grouping, zero and signs.
{
  const values = [0, -0, 1, 2.4, 0.794, 463.2, 34012, 2.345, 1.005, 0.0125, 0.125, 9.995, 99.95, 999.5, 0.0009995,
    1234567, 123456789012, 1e21, 1.5e-7, 5e-324, -2.5, -0.0125, 2.0999999046325684, Infinity, -Infinity, NaN];
  // And a fixed sweep over twenty decades, half of it decimal fractions that may end in a tie.
  for (let i = 1, x = 12345; i <= 400; i++) {
    x = (x * 48271) % 2147483647;
    values.push((x / 2147483647) * 10 ** ((i % 20) - 8), Math.round(x / 2147) / 10 ** (i % 6));
  }
  const bad = [];
  for (const lang of ['en', 'ja'])
    for (const grouping of [true, false])
      for (const min of [1, 3]) {
        const f = new Intl.NumberFormat(lang, { minimumSignificantDigits: min, maximumSignificantDigits: 3, useGrouping: grouping });
        for (const v of values)
          if (sigfig(v, min, grouping) !== f.format(v)) bad.push(`${lang} ${grouping} ${min} ${v}: ${sigfig(v, min, grouping)}, not ${f.format(v)}`);
      }
  check('sigfig writes what Intl.NumberFormat writes, in both languages, with and without grouping and trailing zeros', !bad.length, bad.slice(0, 5).join('; '));
}
// One term for each thing in every Japanese word of the page (the tables' texts and the sentences
// their functions write): the core is 中心核, a track 進化の道すじ, the branch 漸近巨星分枝 (the
// picture's 「漸近巨星」 only quoted), a real cluster's member メンバー星.
{
  const texts = [];
  const walk = (v) => {
    if (typeof v === 'string' || typeof v === 'function') texts.push(String(v));
    else if (v && typeof v === 'object') Object.values(v).forEach(walk);
  };
  walk(words('ja'));
  const all = texts.join('\n');
  const terms = [[/コア|中心部/g, '中心核'], [/(?<!進化の)道すじ/g, '進化の道すじ'], [/(?<!「)漸近巨星(?!分枝|」)/g, '漸近巨星分枝'],
    [/メンバー(?!星)/g, 'メンバー星']];
  for (const [re, term] of terms) {
    const found = [...all.matchAll(re)].map((m) => all.slice(Math.max(0, m.index - 8), m.index + 10).replace(/\s+/g, ' '));
    check(`the Japanese words say ${term}, never ${re.source}`, !found.length, found.join(' | '));
  }
}
// The play bar's decades in short: the language's own units of large numbers.
run('agecompact', [[[1e6, 'en'], '1M'], [[1e8, 'en'], '100M'], [[1e10, 'en'], '10B'],
  [[1e6, 'ja'], '100万'], [[1e7, 'ja'], '1000万'], [[1e8, 'ja'], '1億'], [[1e10, 'ja'], '100億']], agecompact);
run('keptmass', [[1, '1.0'], [5, '5.0'], [2.1, '2.1'], [7.99, '7.99'], [2.15, '2.15'], [10, '10.0'], [0.8, '0.8'], [0.81, '0.81']], keptmass);

// The cluster's table for a spreadsheet: a byte-order mark, CRLF, the page's words for the headings
// and stages, the step's age moved into the language's unit (10^8 years: million years in English,
// as it is in Japanese), a gone star's row its mass and words alone. Two rows of vevo-snap's table.
{
  const table = ['mass (solar),step,age (10^8 years),log Teff,Teff (K),log L,L (solar),radius (solar),stage,stage (English)\n',
    '0.80,3,29.0457,3.6931,4933,-0.5270,0.297152,0.741849,"水素燃焼 (H→He) [主系列星]","Hydrogen burning (H->He) [main-sequence star]"\n',
    '10.00,,,,,,,,"超新星爆発で消滅","Gone in its supernova explosion"\n'];
  const want = {
    en: '\ufeff"Mass (Sun = 1)","Step","Age of the star\'s step in the model (million years)","log Teff","Surface temperature (K)","log L",' +
      '"Luminosity (Sun = 1)","Radius (Sun = 1)","Stage"\r\n' +
      '0.80,3,2904.57,3.6931,4933,-0.5270,0.297152,0.741849,"Hydrogen burning (H->He) [main-sequence star]"\r\n' +
      '10.00,,,,,,,,"Gone in its supernova explosion"\r\n',
    ja: '\ufeff"質量（太陽 = 1）","ステップ","モデルでのこのステップの年齢（億年）","log Teff","表面温度（K）","log L","光度（太陽 = 1）","半径（太陽 = 1）","段階"\r\n' +
      '0.80,3,29.0457,3.6931,4933,-0.5270,0.297152,0.741849,"水素燃焼 (H→He) [主系列星]"\r\n' +
      '10.00,,,,,,,,"超新星爆発で消滅"\r\n',
  };
  for (const lang of ['en', 'ja']) {
    const got = clustersheet(table, words(lang));
    check(`clustersheet in ${lang}: mark, CRLF, the page's words, the age in the language's unit`, got === want[lang], JSON.stringify(got));
  }
}

finish();
