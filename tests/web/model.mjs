// model.mjs: what the page tests expect: the viewer's state after each key, as the program's
// key help documents it, and the model frame of a state, drawn by the modelframe test program.
//
//   new Viewer()           mass 1.00, step 0, filled disc, as the viewer starts.
//     v.key(k)             applies a key ('ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
//                          '0', '1'); true when the viewer draws again.
//     v.m10, v.step, v.style, v.mass ("1.00"), v.state ("1.00 0 1", as the page publishes
//                          it), v.drawn ([m10, step drawn, style]: a model frame's state), v.copy().
//   last(m10)              the last step of the track at mass m10 tenths of a solar mass.
//   models(modelframe, keep)  model frames drawn in batches by the program at the path modelframe,
//                          into the folder keep (default: a temporary one, removed by close()):
//     m.need(states)       starts drawing the frames of these states ([m10, step, style] each)
//                          in the background, so that they are ready when compared.
//     m.frame(drawn)       resolves to the frame of one state as { w, h, rgb }.
//     m.close()            removes the temporary folder.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { decode } from './png.mjs';
import { timed } from './harness.mjs';

// Mass in tenths of a solar mass, 0.8 to 10.0; steps 0 to the track's last step, 189 below 8
// solar masses and 180 from 8 on. Only 7.9 -> 8.0 can leave the step above the last one; that
// frame is drawn as the last step, Right then does nothing and Left walks down.
export const last = (m10) => (m10 >= 80 ? 180 : 189);
export class Viewer {
  constructor() { this.m10 = 10; this.step = 0; this.style = 1; }
  copy() { return Object.assign(new Viewer(), this); }
  key(k) {
    if (k === 'ArrowUp' && this.m10 < 100) return ++this.m10, true;
    if (k === 'ArrowDown' && this.m10 > 8) return --this.m10, true;
    if (k === 'ArrowRight' && this.step < last(this.m10)) return ++this.step, true;
    if (k === 'ArrowLeft' && this.step > 0) return --this.step, true;
    if (k === '0' || k === '1') return (this.style = +k), true;
    return false;
  }
  get mass() { return (this.m10 / 10).toFixed(2); }
  get state() { return `${this.mass} ${this.step} ${this.style}`; }
  get drawn() { return [this.m10, Math.min(this.step, last(this.m10)), this.style]; }
}

const fname = (m10, step, style) => `m${(m10 / 10).toFixed(2)}-s${String(step).padStart(3, '0')}-w${style}.png`;

export function models(modelframe, keep) {
  if (!modelframe || !fs.existsSync(modelframe)) throw new Error(`no modelframe program at ${modelframe}`);
  const dir = keep ? path.resolve(keep) : fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-model-'));
  fs.mkdirSync(dir, { recursive: true });
  const made = new Map(); // file name -> promise of its batch
  const need = (states) => {
    const todo = states.filter(([m, s, w]) => !made.has(fname(m, s, w)));
    if (!todo.length) return;
    const job = new Promise((resolve, reject) => {
      const p = spawn(modelframe, [dir, ...todo.map(([m, s, w]) => `${m / 10}:${s}:${w}`)], { stdio: ['ignore', 'ignore', 'pipe'] });
      let err = '';
      p.stderr.on('data', (d) => (err += d));
      p.on('error', (e) => reject(new Error(`cannot run modelframe ${modelframe}: ${e.message}`)));
      p.on('exit', (c) => (c === 0 ? resolve() : reject(new Error(`modelframe failed (${c}): ${err.trim()}`))));
    });
    job.catch(() => {}); // reported by frame(), which awaits it
    for (const [m, s, w] of todo) made.set(fname(m, s, w), job);
  };
  return {
    dir, need,
    async frame(drawn) {
      const n = fname(...drawn);
      need([drawn]);
      await timed('model', made.get(n));
      return decode(fs.readFileSync(path.join(dir, n)));
    },
    close() { if (!keep) fs.rmSync(dir, { recursive: true, force: true }); },
  };
}
