// chromium.mjs: Debian's Chromium, headless, driven through the DevTools protocol by
// playwright-core (no browser of its own is ever downloaded), in a new empty profile.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

export const executable = process.env.VEVO_CHROMIUM || '/usr/bin/chromium';

// Resolves to { context, profile, close }: a persistent context on a fresh profile directory,
// at device scale 1 and in sRGB, so that a screenshot holds the canvas's pixels unchanged.
export async function launch({ viewport = { width: 1280, height: 800 }, downloads } = {}) {
  let chromium;
  try {
    ({ chromium } = require('playwright-core'));
  } catch {
    throw new Error(`playwright-core is not installed: run "npm ci --prefix ${path.dirname(new URL(import.meta.url).pathname)}"`);
  }
  if (!fs.existsSync(executable))
    throw new Error(`no Chromium at ${executable} (Debian's package "chromium"; VEVO_CHROMIUM names another)`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vevo-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--force-device-scale-factor=1', '--force-color-profile=srgb',
  ];
  // As root Chromium refuses to start with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: executable, headless: true, args, viewport, deviceScaleFactor: 1,
    acceptDownloads: true, downloadsPath: downloads, timeout: 60000,
  });
  return {
    context, profile,
    close: async () => {
      await context.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
