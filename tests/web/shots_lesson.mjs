// shots_lesson.mjs: screenshots of the cluster lesson for a person to look at, as a student sees
// it: the cluster at 110 million, 700 million and 3.5 billion years on two phones, a projector
// and a wide screen, in both languages, with and without three kept tracks; then full screen, the
// notice of a new version and the cluster playing on each screen; no checks.
// Usage: node shots_lesson.mjs --browser chromium|firefox --site DIR --out DIR
import fs from 'node:fs';
import path from 'node:path';
import { options, launch, settle } from './harness.mjs';
import { serve } from './serve.mjs';
import { screens, viewport } from './screens.mjs';

const opt = options('node shots_lesson.mjs --browser chromium|firefox --site DIR --out DIR');
const out = path.resolve(opt.out || 'lesson-shots');
fs.mkdirSync(out, { recursive: true });
const wanted = ['390x844', '320x480', '1024x768', '1920x1080'];
const shown = wanted.map((n) => screens.find((vp) => `${vp.width}x${vp.height}` === n && (n !== '1024x768' || vp.deviceScaleFactor === 1)));
// Each age with a star worth finding: among the crowded dots of 3 to 4.7 solar masses, a white
// dwarf (5.0 at 700 million years), a Sun among the old cluster's few main-sequence stars.
const ages = [['110myr', '1.1e8', '3.5'], ['700myr', '7e8', '5.0'], ['3.5gyr', '3.5e9', '1.0']];
const srv = await serve(opt.site);
const b = await launch(opt.browser || 'chromium');
const rested = (page) => page.waitForFunction(() => /Cluster at|星団の年齢/.test(document.getElementById('status').textContent), { timeout: 10000 })
  .then(() => settle(page));
try {
  for (const vp of shown)
    for (const lang of ['en', 'ja']) {
      const size = `${vp.width}x${vp.height}`;
      for (const [tag, age, mass] of ages)
        for (const keep of ['', '&keep=5.0,2.0,1.0']) {
          const page = await b.open(`${srv.url}?lang=${lang}#mass=${mass}&cluster=1&age=${age}${keep}`, { viewport: viewport(vp) });
          await rested(page);
          await page.screenshot({ path: path.join(out, `${tag}-${lang}-${size}${keep ? '-kept' : ''}.png`) });
          await page.close();
        }
      // Full screen, its controls shown, and the notice of a new version as a page shows it.
      const page = await b.open(`${srv.url}?lang=${lang}#mass=1.0&cluster=1&age=3.5e9`, { viewport: viewport(vp) });
      await rested(page);
      if (!(await page.$eval('#full', (e) => e.getClientRects().length > 0))) await page.click('#more-open');
      await page.click('#full');
      if (await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 }).then(() => true, () => false)) {
        await settle(page);
        await page.screenshot({ path: path.join(out, `full-${lang}-${size}.png`) });
        await page.evaluate(() => document.exitFullscreen());
        await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 }).catch(() => {});
      }
      await page.evaluate(() => { document.getElementById('update').hidden = false; });
      await settle(page);
      await settle(page);
      await page.screenshot({ path: path.join(out, `update-${lang}-${size}.png`) });
      // Playing: Pause drawn, the age and the turn-off following the picture.
      await page.click('#update-later');
      await page.evaluate(() => { location.hash = '#mass=1.0&cluster=1&age=1e8'; });
      await page.waitForFunction(() => Number(document.body.dataset.age) === 1e8, { timeout: 10000 });
      await page.click('#play');
      await new Promise((r) => setTimeout(r, 700));
      await page.screenshot({ path: path.join(out, `playing-${lang}-${size}.png`) });
      await page.click('#play');
      await page.close();
    }
  console.log('problems:', b.problems.join('\n') || 'none');
} finally {
  await b.close();
  await srv.close();
}
