// snaptable.mjs: vevo-snap, and its table of a whole life, where the page tests take the numbers
// and the stages they expect: vevo-snap writes it from the core natively, apart from the page.
//
//   snapProgram(opt)       the program: --snap, $VEVO_SNAP, or vevo-snap in the build folder
//                          above --modelframe's.
//   snapRun(opt, args)     what it writes on its standard output for args, as a Buffer; throws,
//                          naming where it looked, when there is no such program.
//   fields(line)           one line of a CSV file as its fields: a field in double quotes (the
//                          captions, which hold commas) without them, "" inside it as one ".
//   snapTable(opt)         returns table(m10), run once per mass (in tenths of a solar mass)
//                          and kept:
//     .bytes               the file `vevo-snap --mass M --life --csv -` writes, as a Buffer.
//     .rows                [{ step, age (10^8 years), teff, lum, radius, ja, en }], one per step.
//     .runs                the stage caption runs: maximal runs of consecutive steps with one
//                          caption, [{ first, last, ja, en }].
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

export function snapProgram(opt) {
  return opt.snap || process.env.VEVO_SNAP || path.join(path.dirname(opt.modelframe ?? '.'), '..', 'vevo-snap');
}
export function snapRun(opt, args) {
  const snap = snapProgram(opt);
  if (!fs.existsSync(snap)) throw new Error(`no vevo-snap at "${snap}" (--snap PATH or VEVO_SNAP)`);
  return execFileSync(snap, args, { maxBuffer: 1 << 28 });
}

// A field ends at the first comma outside quotes; the line's end closes the last.
export function fields(line) {
  const out = [];
  const re = /"((?:[^"]|"")*)"|([^,]*)/y;
  let i = 0;
  for (;;) {
    re.lastIndex = i;
    const m = re.exec(line);
    out.push(m[1] !== undefined ? m[1].replace(/""/g, '"') : m[2]);
    i = re.lastIndex;
    if (line[i] !== ',') return out;
    i++;
  }
}

export function snapTable(opt) {
  const cache = new Map();
  return (m10) => {
    if (!cache.has(m10)) {
      const bytes = snapRun(opt, ['--mass', (m10 / 10).toFixed(1), '--life', '--csv', '-']);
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
