// play.mjs: a whole life played in the page (Space, mass 1.0 from step 0 to its last) at the
// normal and the fast pace, in Debian's headless Chromium, against the trivial page playing its
// canvas at the same pace for as many steps, the two taking turns in the same run: the frame
// script of each drawn frame ("vevo-draw", and within it the core's frame and putImageData,
// "vevo-frame"), the frames drawn, the life's wall time and the CPU time of all the browser's
// processes, in all and per drawn frame.
//
// Usage: node bench/web/play.mjs [--site DIR] [--runs N]
import fs from 'node:fs';
import os from 'node:os';
import { launch, executable } from '../../tests/web/harness.mjs';
import { serve } from '../../tests/web/serve.mjs';
import { options, median, pct, cputimes, cpu, page } from './bench.mjs';
import { trivialPage } from './trivial.mjs';

const { site, runs } = options(3);
const paces = ['normal', 'fast'];
const start = '#mass=1.0&step=0&star=filled&lang=en';

// One life on a fresh page: Space, then until body's data-playing is back at "0" and two more
// animation frames (the viewer draws the last step's frame in the frame after it stops).
async function life(browser, url, pace) {
  const p = await page(browser, url);
  await p.select('#pace', pace);
  await p.evaluate(() => document.activeElement?.blur());
  await new Promise((r) => setTimeout(r, 300));
  const ended = p.evaluate(() => {
    performance.clearMeasures();
    window.playStart = null;
    addEventListener('keydown', (e) => { window.playStart ??= performance.now(); }, { capture: true, once: true });
    return new Promise((resolve) => {
      const o = new MutationObserver(() => {
        if (document.body.dataset.playing !== '0') return;
        o.disconnect();
        const end = performance.now();
        requestAnimationFrame(() => requestAnimationFrame(() => resolve(end - window.playStart)));
      });
      o.observe(document.body, { attributes: true, attributeFilter: ['data-playing'] });
    });
  });
  await p.evaluate(() => new Promise((r) => requestAnimationFrame(r))); // the observer is in place
  const c0 = cputimes();
  await p.keyboard.press('Space');
  const wall = await ended;
  const c1 = cputimes();
  const r = await p.evaluate(() => ({
    draw: performance.getEntriesByName('vevo-draw').map((e) => e.duration),
    frame: performance.getEntriesByName('vevo-frame').map((e) => e.duration),
    step: Number((document.body.dataset.state || '').split(' ')[1]),
  }));
  await p.close();
  return { ...r, wall: wall / 1000, cpu: cpu(c0, c1), frames: r.draw.length };
}

const trivialdir = trivialPage();
const browser = await launch('chromium');
const srv = await serve(site), triv = await serve(trivialdir);
const fresh = () => ({ draw: [], frame: [], frames: [], wall: [], cpu: [], perframe: [] });
const A = Object.fromEntries(paces.map((k) => [k, fresh()])), B = Object.fromEntries(paces.map((k) => [k, fresh()]));
const add = (r, x) => { r.draw.push(...x.draw); r.frame.push(...x.frame); r.frames.push(x.frames); r.wall.push(x.wall); r.cpu.push(x.cpu); r.perframe.push(x.cpu / x.frames); };
const load = [os.loadavg()[0]];
try {
  for (let i = 0; i < runs; i++)
    for (const pace of paces) {
      // The trivial page plays to the step where the viewer's life ended.
      const a = await life(browser, srv.url + start, pace);
      add(A[pace], a);
      add(B[pace], await life(browser, `${triv.url}#last=${a.step}`, pace));
      A[pace].last = a.step;
    }
} finally {
  await browser.close();
  await srv.close();
  await triv.close();
  fs.rmSync(trivialdir, { recursive: true, force: true });
}
load.push(os.loadavg()[0]);

const f2 = (v) => v.toFixed(2), f1 = (v) => v.toFixed(1), f0 = (v) => v.toFixed(0);
const row = (name, va, vb, unit, f = f2) => `| ${name} | ${f(va)}${unit} | ${f(vb)}${unit} | ${f(va - vb)}${unit} |`;
console.log(`Chromium ${executable('chromium')}, ${os.cpus().length} cores, load average ${load.map(f1).join(' at the start, ')} at the end, ${runs} runs each`);
console.log(`site: ${site}${start}`);
for (const pace of paces) {
  const a = A[pace], b = B[pace];
  console.log(`\nPace ${pace}, ${a.last} steps; page / trivial page / difference (medians of ${runs} lives, frame script of all drawn frames)`);
  console.log('| Figure | Page | Trivial page | Difference |');
  console.log('|---|---|---|---|');
  console.log(row(`Frame script (vevo-draw), median of ${a.draw.length} / ${b.draw.length}`, median(a.draw), median(b.draw), ' ms'));
  console.log(row('Frame script (vevo-draw), 95th percentile', pct(a.draw, 0.95), pct(b.draw, 0.95), ' ms'));
  console.log(row('Frame script (vevo-draw), largest', Math.max(...a.draw), Math.max(...b.draw), ' ms'));
  console.log(row('Core frame and putImageData (vevo-frame), median', median(a.frame), median(b.frame), ' ms'));
  console.log(row('Frames drawn', median(a.frames), median(b.frames), '', f0));
  console.log(row('Wall time of the life', median(a.wall), median(b.wall), ' s'));
  console.log(row('CPU time of all browser processes', median(a.cpu), median(b.cpu), ' s'));
  console.log(row('CPU time per drawn frame', median(a.perframe) * 1000, median(b.perframe) * 1000, ' ms', f1));
  console.log(`runs: frames ${a.frames.join(' ')} / ${b.frames.join(' ')}; CPU ${a.cpu.map(f2).join(' ')} / ${b.cpu.map(f2).join(' ')} s; ` +
    `wall ${a.wall.map(f2).join(' ')} / ${b.wall.map(f2).join(' ')} s`);
}
