// Browser checks of the on-screen keyboard and of a phone's visible area, in headless Chromium
// with touch:
//
// - a word a keyboard composes (an input method, through the DevTools protocol) shows in the
//   text field as it grows, is not saved until committed, and the commit gives it once; a
//   cancelled composition leaves the field as it was;
// - a tap on a text field focuses the page's hidden field within the touch itself, and gives it
//   anew when it is still focused (Android's keyboard put away with back); after the hidden
//   field lost the focus while the app still edits, one tap gives it again; a tap beside the
//   field gives no keyboard; while a field is edited the keyboard does not shorten the canvas;
// - with a phone's browser bars showing (915 x 340), the canvas covers the visual viewport and
//   the main menu's and a scene card's controls lie inside it; with a notch's safe-area insets,
//   the canvas lies inside them.
import { launch, open } from './chromium.mjs';
import { changed, check, findColor, screenshot, tap } from './support.mjs';

const FIELD_FILE = '/libsdl/StoryStage/FieldPage/name.txt';
const readField = (page) => page.evaluate((file) => {
  try {
    return FS.readFile(file, { encoding: 'utf8' });
  } catch {
    return '';  // nothing typed yet
  }
}, FIELD_FILE);
const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id === 'keyboard-field');

async function composing(page, session, fieldAt, fieldBox) {
  await tap(page, fieldAt.x, fieldAt.y);
  const before = await readField(page);
  const empty = await screenshot(page, 'keyboard-before-composing.png');
  for (const text of ['s', 'st', 'sta']) {
    await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await page.waitForTimeout(80);
  }
  await page.waitForTimeout(100);
  const shown = await screenshot(page, 'keyboard-composing.png');
  check(changed(empty, shown, fieldBox) > 0.005, 'a word being composed shows in the text field');
  check(await readField(page) === before, 'a word being composed is not saved');
  await session.send('Input.insertText', { text: 'star' });
  await page.waitForTimeout(200);
  await screenshot(page, 'keyboard-committed.png');
  check(await readField(page) === before + 'star', `the commit gives the word once (${JSON.stringify(await readField(page))})`);

  const committed = await screenshot(page, 'keyboard-committed-again.png');
  await session.send('Input.imeSetComposition', { text: 'xy', selectionStart: 2, selectionEnd: 2 });
  await page.waitForTimeout(150);
  const second = await screenshot(page, 'keyboard-composing-again.png');
  await session.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
  // Looked at for up to a second: the caret blinks, and a busy machine may draw a frame late.
  let cancelled = null;
  for (let look = 0; look < 7 && !(cancelled && changed(committed, cancelled, fieldBox) < 0.002); ++look) {
    await page.waitForTimeout(150);
    cancelled = await screenshot(page, 'keyboard-cancelled.png');
  }
  check(changed(committed, second, fieldBox) > 0.002 && changed(committed, cancelled, fieldBox) < 0.002 &&
        await readField(page) === before + 'star', 'a cancelled composition leaves the field as it was');
  await tap(page, 40, 40);
}

async function focusWithinTheTouch(page, fieldAt) {
  // Listeners after the page's: on the canvas, which the page's document listeners come before.
  await page.evaluate(() => {
    window.focusInTouch = null;
    window.focusCount = 0;
    document.getElementById('canvas').addEventListener('touchend', () => {
      window.focusInTouch = document.activeElement && document.activeElement.id;
    });
  });
  const inTouch = () => page.evaluate(() => window.focusInTouch);
  await tap(page, fieldAt.x, fieldAt.y);
  check(await inTouch() === 'keyboard-field', 'a tap on the text field focuses the hidden field within the touch');
  await page.evaluate(() => document.getElementById('keyboard-field').addEventListener('focus', () => window.focusCount++));
  await tap(page, fieldAt.x, fieldAt.y);
  check(await page.evaluate(() => window.focusCount) === 1 && await focused(page),
        'a tap on the field while the hidden one has the focus focuses it anew (a keyboard put away with back comes back)');
  await page.evaluate(() => document.getElementById('keyboard-field').blur());
  await tap(page, fieldAt.x, fieldAt.y);
  check(await inTouch() === 'keyboard-field' && await focused(page),
        'after the hidden field lost the focus while the app still edits, one tap focuses it again');
  // The keyboard comes up: the viewport shortens while the app edits; the canvas stays whole.
  const canvasHeight = () => page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().height);
  await page.setViewportSize({ width: 1024, height: 400 });
  await page.waitForTimeout(300);
  const whileEditing = await canvasHeight();
  await tap(page, 40, 40);
  await page.waitForTimeout(100);
  check(!await focused(page), 'a tap beside the field ends the edit and gives no keyboard');
  await page.setViewportSize({ width: 1024, height: 600 });  // going, and the edit is over
  await page.waitForTimeout(300);
  const after = await canvasHeight();
  check(whileEditing === 768 && after === 600,
        `while a field is edited the keyboard covers the canvas rather than shortening it (${whileEditing}, then ${after})`);
  await page.setViewportSize({ width: 1024, height: 768 });
}

// Theme's colours, and the main menu's buttons (a shade darker than three of them).
const POSITIVE = [0x2e, 0xcc, 0x71], PRIMARY = [0x6c, 0x5c, 0xe7], NEGATIVE = [0xff, 0x6b, 0x6b];
const MENU_ORANGE = [0xf0, 0x95, 0x3f], MENU_PINK = [0xe6, 0x71, 0xa4], MENU_GREEN = [0x2a, 0xbc, 0x68];

// The colour's box within a part of a screenshot (left, top, width, height), in the whole one's pixels.
function findColorIn(shot, color, [left, top, width, height]) {
  const part = { width, height, pixels: new Uint8Array(width * height * 4) };
  for (let y = 0; y < height; ++y) {
    part.pixels.set(shot.pixels.subarray(((top + y) * shot.width + left) * 4, ((top + y) * shot.width + left + width) * 4), y * width * 4);
  }
  const box = findColor(part, color);
  return box && { ...box, x: box.x + left, y: box.y + top };
}

// Wholly inside the visible area, and big enough to be the control rather than a speck.
function inSight(box, width, height) {
  return !!box && box.count > 300 && box.x - box.width / 2 >= 0 && box.y - box.height / 2 >= 0 &&
    box.x + box.width / 2 < width - 2 && box.y + box.height / 2 < height - 2;
}

async function phoneWithBars(url, profile) {
  const context = await launch(profile, { width: 915, height: 412 });
  const page = await open(context, url);
  await page.setViewportSize({ width: 915, height: 340 });  // the address bar comes
  const { width, height } = page.viewportSize();
  await page.waitForTimeout(2000);  // the buttons' entrance
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const view = window.visualViewport;
    return {
      canvas: [box.left, box.top, box.width, box.height],
      view: [view.offsetLeft, view.offsetTop, view.width, view.height],
      pixels: [canvas.width, canvas.height, devicePixelRatio],
    };
  });
  check(layout.canvas.join() === layout.view.join() && layout.pixels[0] === width * layout.pixels[2] &&
        layout.pixels[1] === height * layout.pixels[2],
        `${width} x ${height}: the canvas and the app's window follow the visual viewport (${layout.canvas.join(', ')})`);

  const menu = await screenshot(page, `visible-main-menu-${width}x${height}.png`);
  const buttons = [MENU_ORANGE, MENU_PINK, MENU_GREEN, PRIMARY].map((color) => findColorIn(menu, color, [0, 0, width, height]));
  check(buttons.every((box) => inSight(box, width, height)), `${width} x ${height}: the main menu's four buttons are in sight`);

  // A new story with one scene: New Story, the first character, Finished, New Scene, back.
  await tap(page, buttons[0].x, buttons[0].y);
  await page.waitForTimeout(1500);
  const cast = await screenshot(page, `visible-cast-${width}x${height}.png`);
  const choose = findColorIn(cast, POSITIVE, [0, 0, Math.round(width / 2.5), height]);
  check(inSight(choose, width, height), `${width} x ${height}: a character card's choose button is in sight`);
  if (choose) await tap(page, choose.x, choose.y);
  await page.waitForTimeout(1500);
  const chosen = await screenshot(page, `visible-characters-${width}x${height}.png`);
  const finished = findColorIn(chosen, POSITIVE, [Math.round(width / 2), 0, Math.round(width / 2), Math.round(height / 3)]);
  check(inSight(finished, width, height), `${width} x ${height}: Finished is in sight`);
  if (finished) await tap(page, finished.x, finished.y);
  await page.waitForTimeout(1500);
  await tap(page, 100, height / 2 + 20);  // the New Scene card, first in the row
  await page.waitForTimeout(1500);
  await page.keyboard.press('Escape');
  await page.waitForTimeout(1500);
  const story = await screenshot(page, `visible-story-editor-${width}x${height}.png`);
  const card = [0, Math.round(height / 4), Math.round(width / 4), height - Math.round(height / 4)];
  const controls = [POSITIVE, PRIMARY, NEGATIVE].map((color) => findColorIn(story, color, card));
  check(controls.every((box) => inSight(box, width, height)),
        `${width} x ${height}: the scene card's buttons (play from here, edit, delete) are in sight ` +
        `(the lowest ends at ${controls[0] ? Math.round(controls[0].y + controls[0].height / 2) : '?'})`);
  await context.close();
}

// A phone with a notch held sideways: the canvas inside the safe area, the page's colour around.
async function safeArea(url, profile) {
  const insets = { left: 40, right: 40, bottom: 20 };
  const context = await launch(profile, { width: 915, height: 340 });
  const page = context.pages()[0] || (await context.newPage());
  const session = await context.newCDPSession(page);
  try {
    await session.send('Emulation.setSafeAreaInsetsOverride', { insets: { ...insets, top: 0 } });
  } catch {
    console.log('     (this Chromium cannot pretend a notch: the safe area is not tried)');
    await context.close();
    return;
  }
  await open(context, url);
  await page.waitForTimeout(2000);
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { canvas: [box.left, box.top, box.width, box.height], pixels: [canvas.width, canvas.height], ratio: devicePixelRatio };
  });
  const inside = [insets.left, 0, 915 - insets.left - insets.right, 340 - insets.bottom];
  check(layout.canvas.join() === inside.join() && layout.pixels.join() === [inside[2], inside[3]].map((v) => v * layout.ratio).join(),
        `the canvas and the app's window lie inside the safe area (${layout.canvas.join(', ')}; ${layout.pixels.join(' x ')})`);
  const shot = await screenshot(page, 'visible-safe-area.png');
  const margin = findColorIn(shot, [0x2b, 0x23, 0x40], [0, 0, insets.left, 340]);
  const buttons = [MENU_ORANGE, PRIMARY].map((color) => findColorIn(shot, color, [0, 0, 915, 340]));
  check(margin && margin.count === insets.left * 340 && buttons.every((box) => inSight(box, 915, 340 - insets.bottom) &&
        box.x - box.width / 2 >= insets.left && box.x + box.width / 2 < 915 - insets.right),
        'the page\'s colour fills the notch\'s side, and the main menu lies beside it');
  await context.close();
}

export async function keyboardAndVisibleArea(url, profile) {
  const context = await launch(profile, { width: 1024, height: 768 });
  const page = await open(context, url + 'fieldpage.html');
  const session = await context.newCDPSession(page);
  const { width, height } = page.viewportSize();
  const fieldAt = { x: width / 2, y: height / 2 + 30 };
  const fieldBox = { x: width / 2, y: height / 2 + 30, width: 600, height: 70 };
  await composing(page, session, fieldAt, fieldBox);
  await focusWithinTheTouch(page, fieldAt);
  await context.close();
  await phoneWithBars(url, profile);
  await safeArea(url, profile);
}
