// ageform.mjs: the page's one form of an age in each language and its three significant figures,
// as the page tests read them (page_words, page_cluster): an independent reading of the words,
// checked against vevo-snap's numbers, never the page's own formula.
//   age(text, lang)      { n, years, unit } of "10.5 billion years" / "1億1000万年", or null for any
//                        other form (a smaller unit than the largest that keeps n at least 1, too).
//   near3(n, got, y)     n (the digits written) has at most three significant figures and got is
//                        within half a unit of the third of y.
//   ageOk(text, lang, y) text is y years in the language's one form, to three figures.
//   number3(text, x)     text is x to three figures (digit grouping allowed).

// An age in the language's one form: its number and its value in years, or null. English gives one
// unit; Japanese combines 億 and 万 as a teacher writes them (1億1000万年), with a decimal only
// where no unit stands before 年. Neither writes a trailing zero after a decimal point.
export const forms = {
  en: [[/^(\d+(?:\.\d+)?) billion years$/, 1e9], [/^(\d+(?:\.\d+)?) million years$/, 1e6], [/^(\d{1,3}(?:,\d{3})*(?:\.\d+)?) years$/, 1]],
};
const jaform = /^(?:([1-9]\d*)億)?(?:([1-9]\d{0,3})万)?(\d+(?:\.\d+)?)?年$/;
export function age(text, lang) {
  if (lang === 'ja') {
    const m = jaform.exec(text);
    if (!m || (m[1] === undefined && m[2] === undefined && m[3] === undefined)) return null;
    const rest = m[3] ?? '';
    // After 億 or 万 the rest is a whole number of years below 10,000, never "0".
    if ((m[1] || m[2]) && rest && (!/^[1-9]\d{0,3}$/.test(rest))) return null;
    if (!m[1] && !m[2] && Number(rest) >= 1e4) return null;
    if (/\.\d*0$/.test(rest)) return null;
    const years = Number(m[1] ?? 0) * 1e8 + Number(m[2] ?? 0) * 1e4 + Number(rest || 0);
    return { n: String(years), years, unit: m[1] ? 1e8 : m[2] ? 1e4 : 1 };
  }
  for (const [re, unit] of forms[lang]) {
    const m = re.exec(text);
    if (m) {
      const n = m[1].replace(/,/g, '');
      // The largest unit that keeps the number at least 1, and no trailing zero after the point.
      if (unit > 1 && Number(n) < 1) return null;
      if (/\.\d*0$/.test(n)) return null;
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

