// What the browser checks share: a check that counts failures, screenshots, touches and taps
// through the DevTools protocol, and comparisons of screenshots.
import { join } from 'node:path';

import { decodePng } from './png.mjs';

// Where screenshots land (<build folder>/shots).
let shotsFolder = '.';
export function setShotsFolder(folder) { shotsFolder = folder; }

let failures = 0;
export const failureCount = () => failures;

export function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

export async function screenshot(page, name) {
  const png = await page.screenshot({ path: join(shotsFolder, name) });
  return decodePng(png);
}

// The bounding box of the pixels of one colour (within a small tolerance).
export function findColor(shot, [r, g, b]) {
  let minX = Infinity, minY = Infinity, maxX = -1, maxY = -1, count = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const i = (y * shot.width + x) * 4;
      const p = shot.pixels;
      if (Math.abs(p[i] - r) < 4 && Math.abs(p[i + 1] - g) < 4 && Math.abs(p[i + 2] - b) < 4) {
        minX = Math.min(minX, x); maxX = Math.max(maxX, x);
        minY = Math.min(minY, y); maxY = Math.max(maxY, y);
        count++;
      }
    }
  }
  return count ? { x: (minX + maxX) / 2, y: (minY + maxY) / 2, width: maxX - minX, height: maxY - minY, count } : null;
}

// Share of the pixels in a box that differ between two screenshots.
export function changed(a, b, box) {
  let differ = 0, all = 0;
  for (let y = Math.round(box.y - box.height / 2); y < box.y + box.height / 2; ++y) {
    for (let x = Math.round(box.x - box.width / 2); x < box.x + box.width / 2; ++x) {
      const i = (y * a.width + x) * 4;
      all++;
      if (Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) +
          Math.abs(a.pixels[i + 2] - b.pixels[i + 2]) > 24) differ++;
    }
  }
  return all ? differ / all : 0;
}

// The page is hidden and shown again, as when a tablet's user switches to another tab and back:
// the browser raises visibilitychange with document.hidden set, then cleared.
export async function hideAndShow(page) {
  for (const hidden of [true, false]) {
    await page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await page.waitForTimeout(200);
  }
}

// One session per page: the browser keeps the touch state in it.
const sessions = new WeakMap();
export async function touch(page, type, x, y) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  await sessions.get(page).send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
}

export async function tap(page, x, y) {
  await touch(page, 'touchStart', x, y);
  await page.waitForTimeout(60);  // a finger, not a click: down and up in different frames
  await touch(page, 'touchEnd', x, y);
  await page.waitForTimeout(150);
}
