// shots_real.mjs: screenshots of the real-cluster lessons (the Pleiades, M67) on a phone, a
// projector and a wide screen, in both languages, with the published age hidden and shown, for a
// person to look at; no checks.
// Usage: node shots_real.mjs --browser chromium --site DIR --out DIR
import fs from 'node:fs';
import path from 'node:path';
import { options, launch, settle } from './harness.mjs';
import { serve } from './serve.mjs';

const opt = options('node shots_real.mjs --browser chromium --site DIR --out DIR');
const out = path.resolve(opt.out || 'real-shots');
fs.mkdirSync(out, { recursive: true });
const srv = await serve(opt.site);
const b = await launch(opt.browser || 'chromium');
try {
  for (const [w, h] of [[390, 844], [1024, 768], [1920, 1080]])
    for (const lang of ['en', 'ja'])
      for (const [name, age] of (process.env.ONLY ? [process.env.ONLY.split(':')] : [['pleiades', '1.2e8'], ['m67', '3.8e9']])) {
        const page = await b.open(`${srv.url}#cluster=1&age=${age}&real=${name}&lang=${lang}`, { viewport: { width: w, height: h, deviceScaleFactor: 1 } });
        await page.waitForFunction((n) => document.body.dataset.real === n, { timeout: 10000 }, name).catch(() => {});
        await page.waitForFunction(() => document.getElementById('fit').dataset.ready === '1' || !document.getElementById('fit-words').hidden, { timeout: 20000 }).catch(() => {});
        await new Promise((r) => setTimeout(r, 300));
        for (const published of [false, true]) {
          // As the teacher's tick in "Show the published age" leaves it (on a phone the box is
          // behind More, whose dialog would cover the picture).
          if (published) await page.evaluate(() => document.getElementById('real-age').click());
          await settle(page);
          await page.screenshot({ path: path.join(out, `${name}-${lang}-${w}x${h}${published ? '-age' : ''}.png`), fullPage: true });
        }
        console.log(name, lang, w, h, await page.evaluate(() => document.getElementById('status').textContent));
        await page.close();
      }
  console.log('problems:', b.problems.join('\n'));
} finally {
  await b.close();
  await srv.close();
}
