// page_lang.mjs: the page's two languages. A browser that prefers Japanese opens it in Japanese,
// one that prefers English in English; ?lang= in the address wins over both and over the last
// choice; the switch is remembered across a reload and follows into the address; <html lang>,
// the title, the buttons, the help and the status line follow; the switch names itself in
// Latin letters as well.
//
// Usage: node page_lang.mjs --browser chromium|firefox --site DIR --modelframe PATH
import { options, check, session, settle, tap, run } from './harness.mjs';

const opt = options('node page_lang.mjs --browser chromium|firefox --site DIR --modelframe PATH');

// What each language shows: words of the title, the buttons, the help and the status line.
const words = {
  en: { title: 'stellar evolution', down: 'Down', fit: 'Fit', full: 'Full screen', save: 'Save picture', help: 'Help and stages',
    keyhelp: 'change the mass', status: /^Step \d+/, switch: /^日本語 \/ JA$/ },
  ja: { title: '恒星の進化', down: '軽く', fit: '画面に合わせる', full: '全画面表示', save: '画像を保存', help: '使い方と各段階の説明',
    keyhelp: '質量を変える', status: /^ステップ \d+/, switch: /^English \/ EN$/ },
};
const shown = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  title: document.title,
  down: document.querySelector('#mass-down .word').textContent,
  fit: document.getElementById('zoom-fit').textContent,
  full: document.getElementById('full').textContent,
  save: document.getElementById('save').textContent,
  help: document.getElementById('help-open').textContent,
  keyhelp: document.querySelector('#help pre').textContent,
  status: document.getElementById('status').textContent,
  statuslang: document.getElementById('status').lang,
  switch: document.getElementById('lang').textContent.replace(/\s+/g, ' ').trim(),
  url: location.href,
}));

// Everything on the page in one language.
async function expect(page, label, want) {
  const s = await shown(page), w = words[want];
  const wrong = [];
  if (s.lang !== want) wrong.push(`html lang "${s.lang}"`);
  if (!s.title.includes(w.title)) wrong.push(`title "${s.title}"`);
  for (const k of ['down', 'fit', 'full', 'save', 'help']) if (s[k].trim() !== w[k]) wrong.push(`${k} "${s[k]}"`);
  if (!s.keyhelp.includes(w.keyhelp)) wrong.push('key help');
  if (!w.status.test(s.status) || (s.statuslang && s.statuslang !== want)) wrong.push(`status "${s.status}" (${s.statuslang})`);
  if (!w.switch.test(s.switch)) wrong.push(`switch "${s.switch}"`);
  check(`${label}: the page is in ${want === 'ja' ? 'Japanese' : 'English'}`, !wrong.length, wrong.join(', '));
  return s;
}

async function reload(page) {
  await page.reload();
  await page.waitForFunction(() => Number(document.body.dataset.frames) >= 1, { timeout: 20000 });
}

await run(opt, async ({ base, start }) => {
  for (const pref of ['ja', 'en']) {
    const other = pref === 'ja' ? 'en' : 'ja';
    const b = await start({ lang: pref });
    await session(`${opt.browser} preferring ${pref}`, async () => {
      const page = await b.open(base, { label: `prefers ${pref}` });
      await expect(page, `a browser preferring ${pref}`, pref);
      // The address wins.
      const asked = await b.open(`${base}?lang=${other}`, { label: `?lang=${other}` });
      await expect(asked, `a browser preferring ${pref}, ?lang=${other}`, other);
      await asked.close();
      // The switch, remembered across a reload.
      await tap(page, '#lang');
      await settle(page);
      await expect(page, `after the switch`, other);
      await reload(page);
      await expect(page, `after the switch and a reload`, other);
      // The address still wins over the choice; switching with it there changes the address too,
      // so that a reload keeps what was chosen last.
      await page.goto(`${base}?lang=${pref}`);
      await page.waitForFunction(() => Number(document.body.dataset.frames) >= 1);
      await expect(page, `?lang=${pref} after choosing ${other}`, pref);
      await tap(page, '#lang');
      await settle(page);
      const s = await expect(page, `?lang=${pref}, switched`, other);
      check(`?lang=${pref}, switched: the address follows`, new URL(s.url).searchParams.get('lang') === other, s.url);
      await reload(page);
      await expect(page, `?lang=${pref}, switched and reloaded`, other);
      // Back to the browser's own language for the next run of this profile.
      await tap(page, '#lang');
      await settle(page);
      await page.close();
    });
  }
});
