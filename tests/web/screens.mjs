// screens.mjs: the classroom's screens that the page tests lay the page out on, and the band
// along the picture's bottom axis that nothing of the page may cover on them.
//
//   screens                the screens, as { width, height, deviceScaleFactor, touch }: phones
//                          with touch at device scale 3, tablets at 2, laptops and projectors at 1.
//   name(vp)               "390x844@3".
//   viewport(vp)           puppeteer's viewport for the screen (touch as isMobile and hasTouch).
//   axisBand(opt)          the rows of the frame, from the top of a cluster's white dwarfs' count
//                          mark to the frame's bottom edge (the axis, its ticks and the
//                          temperatures below it), as { top, h } in frame pixels, found in
//                          vevo-snap's frames (see below).
//   bandBox(page, band)    that band on the page as a rectangle { l, t, r, b } in CSS pixels,
//                          where the picture is shown.
//   overlaps(a, b)         whether two such rectangles share more than a hairline.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decode } from './png.mjs';
import { snapRun } from './snaptable.mjs';

// The classroom's screens, and the smallest ones.
export const screens = [
  { width: 390, height: 844, deviceScaleFactor: 3, touch: true },  // phone upright
  { width: 844, height: 390, deviceScaleFactor: 3, touch: true },  // phone on its side
  { width: 768, height: 1024, deviceScaleFactor: 2, touch: true }, // tablet upright
  { width: 820, height: 1180, deviceScaleFactor: 2, touch: true }, // larger tablet upright
  { width: 1024, height: 768, deviceScaleFactor: 2, touch: true }, // tablet on its side
  { width: 1024, height: 768, deviceScaleFactor: 1 },              // projector
  { width: 1366, height: 768, deviceScaleFactor: 1 },              // laptop
  { width: 1093, height: 614, deviceScaleFactor: 1.25 },           // the same laptop at 125 %
  { width: 1920, height: 1080, deviceScaleFactor: 1 },             // 1080p projector
  { width: 3840, height: 2160, deviceScaleFactor: 1 },             // 4K screen
  { width: 800, height: 600, deviceScaleFactor: 1 },               // an old projector, 4:3
  { width: 320, height: 480, deviceScaleFactor: 1 },               // the smallest, upright
  { width: 480, height: 320, deviceScaleFactor: 1 },               // and on its side
];
export const name = (vp) => `${vp.width}x${vp.height}@${vp.deviceScaleFactor}`;
export const viewport = (vp) => ({ width: vp.width, height: vp.height, deviceScaleFactor: vp.deviceScaleFactor,
  isMobile: !!vp.touch, hasTouch: !!vp.touch });

// The white dwarfs' count is the only text low in the frame whose words differ between the
// languages ("65 white dwarfs", 「白色矮星 65 個」); everything else there (the axis, its labels,
// the radius lines, the dots) is the same in both. So the rows where vevo-snap's English and
// Japanese frames of one cluster differ come in runs (the captions at the top, and the count),
// and the lowest run is the count. The band reaches from its top to the frame's bottom edge,
// the lowest over three ages of the lesson, as the count stands just above the highest dwarf.
export function axisBand(opt) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-band-'));
  try {
    let top = Infinity, h = 0;
    for (const age of ['7e8', '3.5e9', '1.38e10']) {
      const [en, ja] = ['en', 'ja'].map((lang) => {
        const f = path.join(dir, `${lang}.png`);
        snapRun(opt, ['--cluster', '--age', age, '--lang', lang, '-o', f]);
        return decode(fs.readFileSync(f));
      });
      const differs = (y) => {
        for (let i = 3 * y * en.w; i < 3 * (y + 1) * en.w; i++) if (en.rgb[i] !== ja.rgb[i]) return true;
        return false;
      };
      // Up from the bottom edge to the first differing row, then on up through the count's rows,
      // across the gaps between a glyph's strokes (a few rows), to the first gap wider than that.
      let y = en.h - 1;
      while (y >= 0 && !differs(y)) y--;
      let t = y;
      for (let gap = 0; y >= 0 && gap <= 4; y--) {
        if (differs(y)) { t = y; gap = 0; } else gap++;
      }
      if (!(t > en.h / 2)) throw new Error(`no white dwarfs' count low in the frame at ${age} years (lowest differing rows end at ${t})`);
      top = Math.min(top, t);
      h = en.h;
    }
    return { top, h };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

export const bandBox = (page, band) => page.evaluate((band) => {
  const r = document.getElementById('screen').getBoundingClientRect();
  return { l: r.left, r: r.right, t: r.top + band.top * r.height / band.h, b: r.bottom };
}, band);

export const overlaps = (a, b) => a.l < b.r - 0.5 && b.l < a.r - 0.5 && a.t < b.b - 0.5 && b.t < a.b - 0.5;
