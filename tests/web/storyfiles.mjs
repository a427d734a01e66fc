// Browser checks of story files (web/browser.js): a story shared from its card in the story list
// comes out as a download named after it (headless Chromium has no share sheet for files); in a
// fresh profile the file picker the grown-ups' corner asks for takes it in, the story is in
// the library, shown as the result's pictures, and it plays there.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, open } from './chromium.mjs';
import { check, findColor, screenshot, tap } from './support.mjs';

const VIEWPORT = { width: 1024, height: 768 };
const STORIES = '/libsdl/StoryStage/StoryStage/myStories/';
const STORY = '5a1d2c3e-4b5f-4a6b-8c7d-9e0f1a2b3c4d';
const SCENE = '6b2e3d4f-5a6c-4b7d-8e9f-0a1b2c3d4e5f';
const LEO = 'b83e0d52-71a9-4c6f-8e14-5a2b9f7c0e31';    // a built-in character
const BEACH = 'a41f6d2e-93c7-4b05-8e2a-6d17f3b9c048';  // a built-in background
const STORIES_BUTTON = [857, 460];  // on the main menu
const RESULT_OK = [512, 662];
const CARD_PLAY = [499, 576];           // the first story card's play button
const BEACH_SKY = [159, 228, 255];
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

// From the result to the story's stage: OK, My Stories, the story's card, play.
async function playBroughtIn(page) {
  await tap(page, ...RESULT_OK);
  await page.waitForTimeout(800);
  await tap(page, ...STORIES_BUTTON);
  await page.waitForTimeout(1200);
  const list = await screenshot(page, 'story-files-brought-in-list.png');
  check(findColor(list, SHARE), 'the story brought in has its card in My Stories');
  await tap(page, ...CARD_PLAY);
  // Curtains, the countdown and the title come first; then the beach with Leo saying hello.
  let stage = null;
  for (let waited = 0; waited < 15000 && !stage; waited += 500) {
    await page.waitForTimeout(500);
    const shot = await screenshot(page, 'story-files-brought-in-plays.png');
    const sky = findColor(shot, BEACH_SKY);
    if (sky && sky.count > 20000) stage = shot;
  }
  check(stage, 'the story brought in plays: its scene shows on the stage');
}

export async function storyFileChecks(url) {
  const first = mkdtempSync(join(tmpdir(), 'storystage-share-'));
  const second = mkdtempSync(join(tmpdir(), 'storystage-bring-in-'));
  const downloads = mkdtempSync(join(tmpdir(), 'storystage-downloads-'));
  try {
    // A story as the app stores it, read by the app on the next load.
    let context = await launch(first, VIEWPORT, { acceptDownloads: true });
    let page = await open(context, url);
    await page.evaluate(([folder, id, scene, leo, beach]) => {
      FS.mkdirTree(folder + 'scenes');
      const leoSays = [{ id: scene, parent: '00000000-0000-0000-0000-000000000000', children: [], function: 3,
                         intArgs: { Time: 2 }, stringArgs: { Text: 'Hello!' } }];
      FS.writeFile(folder + 'scenes/' + scene + '.scene', JSON.stringify({
        background: beach, guid: scene, name: 'At the beach',
        actorData: { [leo]: { startX: 6, startY: 6, commands: leoSays, inScene: true } } }));
      FS.writeFile(folder + id + '.story',
                   JSON.stringify({ characters: [leo], scenes: [scene], starred: false, guid: id, name: 'Web Trip' }));
    }, [STORIES, STORY, SCENE, LEO, BEACH]);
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
        await playBroughtIn(page);
      }
      await context.close();
    }
  } finally {
    for (const folder of [first, second, downloads]) rmSync(folder, { recursive: true, force: true });
  }
}
