// Browser checks of story files (web/browser.js): a story shared from its card in the story list
// comes out as a download named after it (headless Chromium has no share sheet for files); in a
// fresh profile the file picker the grown-ups' corner asks for takes it in, and the story is in
// the library, shown as the result's pictures.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, open } from './chromium.mjs';
import { check, findColor, screenshot, tap } from './support.mjs';

const VIEWPORT = { width: 1024, height: 768 };
const STORIES = '/libsdl/StoryStage/StoryStage/myStories/';
const STORY = '5a1d2c3e-4b5f-4a6b-8c7d-9e0f1a2b3c4d';
const LEO = 'b83e0d52-71a9-4c6f-8e14-5a2b9f7c0e31';  // a built-in character
const STORIES_BUTTON = [857, 460];  // on the main menu
const SHARE = [0x4f, 0xc3, 0xf7];   // Theme::SKY: the share button's face, the story-file screen's frame

// What is left in the data folder's transfer folder (none when there is no such folder).
const transferLeft = (page) => page.evaluate(() => {
  try {
    return FS.readdir('/libsdl/StoryStage/StoryStage/transfer').filter((name) => name !== '.' && name !== '..').length;
  } catch {
    return 0;
  }
});

const storyFiles = (page) => page.evaluate((folder) => {
  try {
    return FS.readdir(folder).filter((name) => name.endsWith('.story'));
  } catch {
    return [];
  }
}, STORIES);

export async function storyFileChecks(url) {
  const first = mkdtempSync(join(tmpdir(), 'storystage-share-'));
  const second = mkdtempSync(join(tmpdir(), 'storystage-bring-in-'));
  const downloads = mkdtempSync(join(tmpdir(), 'storystage-downloads-'));
  try {
    // A story as the app stores it, read by the app on the next load.
    let context = await launch(first, VIEWPORT, { acceptDownloads: true });
    let page = await open(context, url);
    await page.evaluate(([folder, id, leo]) => {
      FS.mkdirTree(folder);
      FS.writeFile(folder + id + '.story',
                   JSON.stringify({ characters: [leo], scenes: [], starred: false, guid: id, name: 'Web Trip' }));
    }, [STORIES, STORY, LEO]);
    await page.waitForTimeout(500);  // into the browser storage
    await page.reload();
    await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });
    await page.waitForTimeout(1500);
    await tap(page, ...STORIES_BUTTON);
    await page.waitForTimeout(1200);
    const list = await screenshot(page, 'story-files-list.png');
    const share = findColor(list, SHARE);
    check(share && share.count > 500, 'the story card shows its share button');
    if (share) {
      const waiting = page.waitForEvent('download', { timeout: 15000 });
      await tap(page, share.x, share.y);
      const download = await waiting.catch(() => null);
      check(download && download.suggestedFilename() === 'Web Trip.storystage',
            `sharing a story downloads "Web Trip.storystage" (${download && download.suggestedFilename()})`);
      const file = join(downloads, 'Web Trip.storystage');
      if (download) await download.saveAs(file);
      await page.waitForTimeout(500);
      await screenshot(page, 'story-files-shared.png');
      check(await transferLeft(page) === 0, 'the file handed to the page leaves nothing behind in the data folder');
      await context.close();

      // A fresh profile, and the file picker the corner asks for.
      context = await launch(second, VIEWPORT);
      page = await open(context, url);
      await page.waitForTimeout(1500);
      check((await storyFiles(page)).length === 0, 'the fresh profile has no stories');
      const chooser = page.waitForEvent('filechooser', { timeout: 10000 });
      await page.evaluate(() => document.addEventListener('click', () => Module.storyStagePickFile(), { once: true }));
      await page.mouse.click(5, 760);
      const picker = await chooser.catch(() => null);
      check(!!picker, 'the page opens its file picker');
      if (picker && download) {
        await picker.setFiles({ name: 'Web Trip.storystage', mimeType: 'application/octet-stream', buffer: readFileSync(file) });
        await page.waitForFunction((folder) => {
          try {
            return FS.readdir(folder).some((name) => name.endsWith('.story'));
          } catch {
            return false;
          }
        }, STORIES, { timeout: 15000 }).catch(() => null);
        await page.waitForTimeout(800);
        const result = await screenshot(page, 'story-files-brought-in.png');
        check((await storyFiles(page)).includes(STORY + '.story'), 'the story picked in the fresh profile is in its library');
        check(findColor(result, SHARE), 'the result is shown');
        check(await transferLeft(page) === 0, 'the picked file is removed from the data folder once read');
      }
      await context.close();
    }
  } finally {
    for (const folder of [first, second, downloads]) rmSync(folder, { recursive: true, force: true });
  }
}
