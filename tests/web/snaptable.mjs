// snaptable.mjs: vevo-snap's table of a whole life, where the page tests take the numbers and the
// stages they expect: vevo-snap writes it from the core natively, apart from the page.
//
//   snapTable(opt)         the program: --snap, $VEVO_SNAP, or vevo-snap in the build folder
//                          above --modelframe's; returns table(m10), run once per mass (in
//                          tenths of a solar mass) and kept:
//     .bytes               the file `vevo-snap --mass M --life --csv -` writes, as a Buffer.
//     .rows                [{ step, age (10^8 years), teff, lum, radius, ja, en }], one per step.
//     .runs                the stage caption runs: maximal runs of consecutive steps with one
//                          caption, [{ first, last, ja, en }].
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

// One CSV line into its fields: captions are quoted, since they hold commas.
const fields = (line) => line.match(/("[^"]*"|[^,]*)(,|$)/g).map((x) => x.replace(/,$/, '').replace(/^"|"$/g, ''));

export function snapTable(opt) {
  const snap = opt.snap || process.env.VEVO_SNAP || path.join(path.dirname(opt.modelframe), '..', 'vevo-snap');
  const cache = new Map();
  return (m10) => {
    if (!cache.has(m10)) {
      if (!fs.existsSync(snap)) throw new Error(`no vevo-snap at "${snap}" (--snap PATH or VEVO_SNAP)`);
      const bytes = execFileSync(snap, ['--mass', (m10 / 10).toFixed(1), '--life', '--csv', '-']);
      const rows = bytes.toString('utf8').trim().split('\n').slice(1).map((line) => {
        const f = fields(line);
        return { step: Number(f[0]), age: Number(f[1]), teff: Number(f[3]), lum: Number(f[5]), radius: Number(f[6]), ja: f[7], en: f[8] };
      });
      const runs = [];
      for (const r of rows) {
        if (runs.length && runs.at(-1).ja === r.ja && runs.at(-1).last === r.step - 1) runs.at(-1).last = r.step;
        else runs.push({ first: r.step, last: r.step, ja: r.ja, en: r.en });
      }
      cache.set(m10, { bytes, rows, runs });
    }
    return cache.get(m10);
  };
}
