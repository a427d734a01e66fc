// Headless Chromium for the browser tests, driven by playwright-core. Chromium is found on PATH,
// or named by $CHROMIUM.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('No Chromium on PATH (set CHROMIUM to its path)');
}

// Keeps Chromium off the network and away from a GPU; WebGL runs on its software rasteriser.
export const CHROMIUM_ARGS = [
  '--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// `more`: further Playwright context options (serviceWorkers: 'block' sees the browser's own cache).
export async function launch(profile, viewport, more = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    args: CHROMIUM_ARGS,
    viewport,
    hasTouch: true,
    ...more,
  });
}

// Opens `url` and waits for the app's first frame (the page notes its time).
export async function open(context, url) {
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });
  return page;
}
