// ageform.mjs: the page's one form of an age in each language and its three significant figures,
// as the page tests read them (page_words, page_cluster): an independent reading of the words,
// checked against vevo-snap's numbers, never the page's own formula.
//   age(text, lang)      { n, years, unit } of "10.5 billion years" / "105億年", or null for any
//                        other form (a smaller unit than the largest that keeps n at least 1, too).
//   near3(n, got, y)     n (the digits written) has at most three significant figures and got is
//                        within half a unit of the third of y.
//   ageOk(text, lang, y) text is y years in the language's one form, to three figures.
//   number3(text, x)     text is x to three figures (digit grouping allowed).

// An age in the language's one form: its number and its value in years, or null.
export const forms = {
  en: [[/^(\d+(?:\.\d+)?) billion years$/, 1e9], [/^(\d+(?:\.\d+)?) million years$/, 1e6], [/^(\d{1,3}(?:,\d{3})*(?:\.\d+)?) years$/, 1]],
  ja: [[/^(\d+(?:\.\d+)?)億年$/, 1e8], [/^(\d+(?:\.\d+)?)万年$/, 1e4], [/^(\d+(?:\.\d+)?)年$/, 1]],
};
export function age(text, lang) {
  for (const [re, unit] of forms[lang]) {
    const m = re.exec(text);
    if (m) {
      const n = m[1].replace(/,/g, '');
      // The largest unit that keeps the number at least 1.
      if (unit > 1 && Number(n) < 1) return null;
      return { n, years: Number(n) * unit, unit };
    }
  }
  return null;
}
const figures = (n) => n.replace(/^[0.]+/, '').replace(/\./, '').replace(/0+$/, '').length;
// y written to three figures: at most three, within half a unit of the third.
export function near3(n, got, y) {
  if (figures(n) > 3) return false;
  if (y === 0) return got === 0;
  return Math.abs(got - y) <= 10 ** (Math.floor(Math.log10(y)) - 2) * 0.5 * (1 + 1e-9);
}
export const ageOk = (text, lang, y) => { const a = age(text, lang); return a !== null && near3(a.n, a.years, y); };
export const number3 = (text, x) => { const n = text.replace(/,/g, ''); return /^\d+(\.\d+)?$/.test(n) && near3(n, Number(n), x); };

