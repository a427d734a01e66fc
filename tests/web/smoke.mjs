// Browser smoke test of the WebAssembly build, in headless Chromium with touch:
//
//   node tests/web/smoke.mjs [<build folder>]          (default: build-web)
//
// - the main menu draws, filling a 4:3 tablet (1024 x 768) and a wide phone (2340 x 1080);
// - back on the main menu leaves the app running;
// - a held touch presses a button; letting go opens its screen (once there is one), and back
//   returns to the menu;
// - after the page was hidden (another tab, the screen switched off) and shown again, the app
//   draws again;
// - tapping a text field focuses the page's hidden field, what it receives shows in the text
//   field, and the edit's end lets it go;
// - what was typed is saved, and is there after a reload and after the browser is started again
//   with the same profile.
// - the page server refuses a malformed address and goes on serving;
// - a story shared downloads its file, which a fresh profile takes in (tests/web/storyfiles.mjs);
// - a film made from a story's card downloads as a GIF (tests/web/films.mjs);
// - a bubble is handed to the browser's voices, and the story plays on without one
//   (tests/web/readaloud.mjs);
// - how the page reaches the browser (tests/web/delivery.mjs).
// Screenshots land in <build folder>/shots/.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../web/serve.mjs';
import { launch, open } from './chromium.mjs';
import { installAndOffline } from './install.mjs';
import { keyboardAndVisibleArea } from './keyboard.mjs';
import { storageChecks } from './storage.mjs';
import { storyFileChecks } from './storyfiles.mjs';
import { filmChecks } from './films.mjs';
import { readAloudChecks } from './readaloud.mjs';
import { delivery } from './delivery.mjs';
import { changed, check, failureCount, findColor, hideAndShow, screenshot, setShotsFolder, tap, touch } from './support.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const build = resolve(process.argv[2] || join(here, '../../build-web'));
const shots = join(build, 'shots');
mkdirSync(shots, { recursive: true });
setShotsFolder(shots);

const STORIES_BUTTON = [0x6c, 0x5c, 0xe7];  // Theme::PRIMARY, the "My Stories" button
const FIELD_FILE = '/libsdl/StoryStage/FieldPage/name.txt';
const FIRST = 'Аня и Ängström из Łódź';
const MORE = ' ok';
const readField = (page) => page.evaluate((file) => {
  try {
    return FS.readFile(file, { encoding: 'utf8' });
  } catch {
    return null;
  }
}, FIELD_FILE);

async function mainMenu(url, profile) {
  for (const [width, height] of [[1024, 768], [2340, 1080]]) {
    const context = await launch(profile, { width, height });
    const page = await open(context, url);
    await page.waitForTimeout(2000);  // the buttons' entrance
    const shot = await screenshot(page, `main-menu-${width}x${height}.png`);
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return {
        css: [box.width, box.height],
        pixels: [canvas.width, canvas.height],
        ratio: devicePixelRatio,
        overflow: document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight,
        loading: !document.getElementById('loading').classList.contains('done'),
      };
    });
    check(layout.css[0] === width && layout.css[1] === height && !layout.overflow,
          `${width} x ${height}: the canvas fills the viewport without overflowing (${layout.css.join(' x ')})`);
    check(layout.pixels[0] === width * layout.ratio && layout.pixels[1] === height * layout.ratio,
          `${width} x ${height}: the window follows at the pixel density (${layout.pixels.join(' x ')})`);
    const button = findColor(shot, STORIES_BUTTON);
    check(!layout.loading && button && button.count > 1000, `${width} x ${height}: the main menu is drawn`);

    if (width === 1024 && button) {
      await page.keyboard.press('Escape');
      await page.waitForTimeout(300);
      const before = await screenshot(page, 'main-menu-after-back.png');
      check(changed(shot, before, button) < 0.02, 'back on the main menu leaves the menu showing');

      await touch(page, 'touchStart', button.x, button.y);
      await page.waitForTimeout(400);
      const held = await screenshot(page, 'main-menu-button-held.png');
      await touch(page, 'touchEnd', button.x, button.y);
      await page.waitForTimeout(1000);
      const after = await screenshot(page, 'main-menu-button-released.png');
      check(changed(before, held, button) > 0.05, 'a held touch presses the button (the app runs on after back)');
      const whole = { x: shot.width / 2, y: shot.height / 2, width: shot.width, height: shot.height };
      if (changed(before, after, whole) < 0.02) {
        console.log('     (no screen behind the button yet: letting go leaves the menu as it was)');
      } else {
        check(changed(before, after, button) > 0.05, 'letting go opens the screen behind the button');
        await page.keyboard.press('Escape');
        await page.waitForTimeout(1000);
        const back = await screenshot(page, 'main-menu-back-again.png');
        check(changed(before, back, button) < 0.05, 'back from that screen shows the main menu again');
      }

      await hideAndShow(page);
      const shown = await screenshot(page, 'main-menu-shown-again.png');
      await touch(page, 'touchStart', button.x, button.y);
      await page.waitForTimeout(400);
      const heldAgain = await screenshot(page, 'main-menu-held-after-hidden.png');
      await touch(page, 'touchEnd', button.x, button.y);
      check(changed(shown, heldAgain, button) > 0.05, 'after the page was hidden and shown again, a held touch presses the button');
    }
    await context.close();
  }
}

async function textField(url, profile) {
  let context = await launch(profile, { width: 1024, height: 768 });
  let page = await open(context, url);
  const { width, height } = page.viewportSize();
  await tap(page, width / 2, height / 2 + 30);  // the field, just below the middle
  check(await page.evaluate(() => document.activeElement && document.activeElement.id === 'keyboard-field'),
        'tapping the text field focuses the hidden field (the on-screen keyboard)');
  // More than one text event holds (32 bytes), in two scripts: it goes over in whole characters.
  await page.keyboard.insertText(FIRST);
  await page.waitForTimeout(200);
  await screenshot(page, 'text-field-typed.png');
  check(await readField(page) === FIRST, 'what the hidden field receives goes into the text field (and its file)');
  // Backspace from a physical keyboard (through SDL) and from an on-screen one (an input event).
  await page.keyboard.insertText('xy');
  await page.waitForTimeout(100);
  await page.keyboard.press('Backspace');
  await page.waitForTimeout(100);
  const physical = await readField(page);
  await page.evaluate(() => document.getElementById('keyboard-field').dispatchEvent(
    new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true })));
  await page.waitForTimeout(100);
  check(physical === FIRST + 'x' && await readField(page) === FIRST, 'both kinds of Backspace take one character back');
  await tap(page, 40, 40);
  check(await page.evaluate(() => document.activeElement === document.body), 'ending the edit lets the hidden field go');

  // Typed and left at once: the page writes to the browser storage as it goes.
  await tap(page, width / 2, height / 2 + 30);
  await page.keyboard.insertText(MORE);
  await page.reload();
  await page.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });
  check(await readField(page) === FIRST + MORE, 'a file saved again just before a reload is there after it');
  await context.close();

  context = await launch(profile, { width: 1024, height: 768 });
  page = await open(context, url);
  await page.waitForTimeout(300);
  await screenshot(page, 'text-field-next-visit.png');
  check(await readField(page) === FIRST + MORE, 'and there on the next visit with the same browser profile');
  await context.close();
}

const { server, url } = await startServer(build, 0);
const profile = mkdtempSync(join(tmpdir(), 'storystage-browser-'));
try {
  const malformed = await fetch(url + '%E0%A4%A');
  const after = await fetch(url);
  check(malformed.status === 400 && after.ok, 'the page server refuses a malformed address and serves on');
  await mainMenu(url, profile);
  await textField(url + 'fieldpage.html', profile);
  await installAndOffline(build);
  await storageChecks(url);
  await storyFileChecks(url);
  await filmChecks(url);
  await readAloudChecks(url);
  await keyboardAndVisibleArea(url, profile);
  await delivery(build, server, url);
} finally {
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
const failures = failureCount();
console.log(failures ? `${failures} browser check(s) failed` : 'All browser checks passed');
process.exit(failures ? 1 : 0);
