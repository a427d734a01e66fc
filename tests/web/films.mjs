// Browser checks of films (web/browser.js): "Make a film" on a story's card, past the grown-ups'
// check, a small film chosen, comes out as a download of a GIF named after the story (headless Chromium has no share
// sheet for files), and nothing is left behind in the data folder.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, open } from './chromium.mjs';
import { check, findColor, screenshot, tap } from './support.mjs';

const VIEWPORT = { width: 1024, height: 768 };
const STORIES = '/libsdl/StoryStage/StoryStage/myStories/';
const STORY = '6b2e3d4f-5c6a-4b7c-9d8e-0f1a2b3c4d5e';
const LEO = 'b83e0d52-71a9-4c6f-8e14-5a2b9f7c0e31';  // a built-in character
const STORIES_BUTTON = [857, 460];  // on the main menu
const FILM = [0x4d, 0xb6, 0xac];    // Theme::FILM: the film button's face
const SKY = [0x4f, 0xc3, 0xf7];     // Theme::SKY: the check's number keys
// The check's pad at this size: "5", "0" and the tick.
const FIVE = [714, 389], ZERO = [714, 572], OK = [806, 572];
const SMALL = [410, 395];  // then the film screen's "Small film"


const transferLeft = (page) => page.evaluate(() => {
  try {
    return FS.readdir('/libsdl/StoryStage/StoryStage/transfer').filter((name) => name !== '.' && name !== '..').length;
  } catch {
    return 0;
  }
});

// Whether the check's pad shows (a number key's colour beside the "5" on it).
async function checkShown(page) {
  const shot = await screenshot(page, 'films-check.png');
  const i = (FIVE[1] * shot.width + FIVE[0] - 26) * 4;
  return Math.abs(shot.pixels[i] - SKY[0]) + Math.abs(shot.pixels[i + 1] - SKY[1]) + Math.abs(shot.pixels[i + 2] - SKY[2]) < 24;
}

export async function filmChecks(url) {
  const profile = mkdtempSync(join(tmpdir(), 'storystage-film-'));
  try {
    const context = await launch(profile, VIEWPORT, { acceptDownloads: true });
    const page = await open(context, url);
    await page.evaluate(([folder, id, leo]) => {
      FS.mkdirTree(folder);
      FS.writeFile(folder + id + '.story',
                   JSON.stringify({ characters: [leo], scenes: [], starred: false, guid: id, name: 'Web Film' }));
    }, [STORIES, STORY, LEO]);
    await page.waitForTimeout(500);  // into the browser storage
    await page.reload();
    await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });
    await page.waitForTimeout(1500);
    await tap(page, ...STORIES_BUTTON);
    await page.waitForTimeout(1200);
    const list = await screenshot(page, 'films-list.png');
    const film = findColor(list, FILM);
    check(film && film.count > 500, 'the story card shows its film button');
    if (!film) return;
    await tap(page, film.x, film.y);
    await page.waitForTimeout(600);
    check(await checkShown(page), 'the film button asks for the grown-ups\' check');
    // The sum is drawn, not readable here: the most likely answer (50) until it is the sum.
    const waiting = page.waitForEvent('download', { timeout: 120000 });
    let passed = false;
    for (let attempt = 0; attempt < 120 && !passed; ++attempt) {
      for (const key of [FIVE, ZERO, OK]) await tap(page, ...key);
      await page.waitForTimeout(150);
      passed = !(await checkShown(page));
    }
    check(passed, 'the check, answered, lets the film be made');
    await page.waitForTimeout(300);
    if (passed) await tap(page, ...SMALL);
    const download = passed ? await waiting.catch(() => null) : null;
    check(download && download.suggestedFilename() === 'Web Film.gif',
          `the film downloads as "Web Film.gif" (${download && download.suggestedFilename()})`);
    if (download) {
      const file = join(profile, 'film.gif');
      await download.saveAs(file);
      const bytes = readFileSync(file);
      check(bytes.subarray(0, 6).toString('latin1') === 'GIF89a' && bytes.length > 1000,
            `the download is an animated GIF (${bytes.length} bytes)`);
    }
    await page.waitForTimeout(500);
    await screenshot(page, 'films-done.png');
    check(await transferLeft(page) === 0, 'the film handed to the page leaves nothing behind in the data folder');
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}
