// Browser checks of reading bubbles aloud (web/browser.js): a story whose character says a line
// is played from its card; the page is asked to speak the bubble's text with the browser's own
// voices, and the run goes on to its end and back to the story list, whether or not headless
// Chromium has a voice to say it with.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, open } from './chromium.mjs';
import { check, findColor, screenshot, tap } from './support.mjs';

const VIEWPORT = { width: 1024, height: 768 };
const STORIES = '/libsdl/StoryStage/StoryStage/myStories/';
const STORY = '7c2e4a10-3b5d-4f6e-9a8b-1c2d3e4f5a6b';
const SCENE = '8d3f5b21-4c6e-4a7f-8b9c-2d3e4f5a6b7c';
const LEO = 'b83e0d52-71a9-4c6f-8e14-5a2b9f7c0e31';    // a built-in character
const BEACH = 'a41f6d2e-93c7-4b05-8e2a-6d17f3b9c048';  // a built-in background
const NONE = '00000000-0000-0000-0000-000000000000';
const LINE = 'Hello from the web!';
const STORIES_BUTTON = [857, 460];  // on the main menu
const PLAY = [0x5c, 0xd8, 0x5c];    // the play picture on a story's card (and the new story's plus)

// The play picture of the story's card: right of the new story's card, whose plus shares its green.
function findPlay(shot) {
  const right = { ...shot, pixels: shot.pixels.map((v, i) => ((i >> 2) % shot.width < shot.width * 0.28 ? 0 : v)) };
  return findColor(right, PLAY);
}

export async function readAloudChecks(url) {
  const profile = mkdtempSync(join(tmpdir(), 'storystage-read-aloud-'));
  try {
    const context = await launch(profile, VIEWPORT);
    // Every line the page hands to the browser's voices, said or not.
    await context.addInitScript(() => {
      window.storyStageSpoken = [];
      if (!window.speechSynthesis) return;
      const speak = window.speechSynthesis.speak.bind(window.speechSynthesis);
      window.speechSynthesis.speak = (line) => {
        window.storyStageSpoken.push(line.text);
        speak(line);
      };
    });
    const page = await open(context, url);
    await page.evaluate(([folder, story, scene, leo, beach, none, line]) => {
      FS.mkdirTree(folder + 'scenes');
      FS.writeFile(folder + story + '.story',
                   JSON.stringify({ characters: [leo], scenes: [scene], starred: false, guid: story, name: 'Hello' }));
      const say = { id: '9e4a6c32-5d7f-4b80-9cad-3e4f5a6b7c8d', parent: none, children: [], function: 3,
                    intArgs: { Time: 2 }, stringArgs: { Text: line } };
      FS.writeFile(folder + 'scenes/' + scene + '.scene',
                   JSON.stringify({ background: beach, actorData: { [leo]: { startX: 4, startY: 4, commands: [say], inScene: true } },
                                    guid: scene, name: 'Scene' }));
    }, [STORIES, STORY, SCENE, LEO, BEACH, NONE, LINE]);
    await page.waitForTimeout(500);  // into the browser storage
    await page.reload();
    await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });
    await page.waitForTimeout(1500);
    await tap(page, ...STORIES_BUTTON);
    await page.waitForTimeout(1200);
    const list = await screenshot(page, 'read-aloud-list.png');
    const play = findPlay(list);
    check(play && play.count > 100, 'the story card shows its play button');
    if (!play) return;
    await tap(page, play.x, play.y);
    await page.waitForTimeout(1000);
    check(!findPlay(await screenshot(page, 'read-aloud-playing.png')), 'the story plays');
    const asked = await page.waitForFunction(() => window.storyStageSpoken.length > 0, null, { timeout: 15000 })
      .then(() => true, () => false);
    await screenshot(page, 'read-aloud-bubble.png');
    const spoken = await page.evaluate(() => window.storyStageSpoken);
    check(asked && spoken.length === 1 && spoken[0] === LINE,
          `the page is asked to say the bubble's line (${JSON.stringify(spoken)})`);
    // The run goes on to "The End" and closes, back to the list, voice or none.
    let back = false;
    for (let i = 0; i < 30 && !back; ++i) {
      await page.waitForTimeout(1000);
      const shot = await screenshot(page, 'read-aloud-after.png');
      const again = findPlay(shot);
      back = !!again && Math.abs(again.x - play.x) < 4 && Math.abs(again.y - play.y) < 4;
    }
    check(back, 'the story plays to its end and the list is back');
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}
