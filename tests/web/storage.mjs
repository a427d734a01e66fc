// Browser checks of the data kept in the browser storage (web/browser.js):
// - a save is in the storage at once: the whole browser closed right after a save keeps it (a
//   text, and a new character's pictures), and the first save asks to keep the data for good;
// - two tabs of one profile: the second shows the other tab's picture instead of running the app,
//   its button moves the app there and back, and neither tab's edit is lost; a tab whose owner
//   closed starts on its button; an owner that cannot store its edit keeps the app;
// - a save the storage refuses shows the save-failed message, and the next save stores it.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, open } from './chromium.mjs';
import { changed, check, findColor, screenshot, tap } from './support.mjs';

const FIELD_FILE = '/libsdl/StoryStage/FieldPage/name.txt';
const CHARACTERS = '/libsdl/StoryStage/StoryStage/myCharacters/';
const VIEWPORT = { width: 1024, height: 768 };
const CHARACTERS_BUTTON = [396, 460];  // on the main menu
const NEW_CHARACTER = [128, 410];      // in the character library
const OK_BUTTON = [512, 487];          // the message dialog's
const BACK_BUTTON = [60, 57];
const DIALOG_FRAME = [0x4f, 0xc3, 0xf7];  // Theme::SKY, around the message dialog

const readFile = (page, file) => page.evaluate((file) => {
  try {
    return FS.readFile(file, { encoding: 'utf8' });
  } catch {
    return null;
  }
}, file);

// The keys of the data folder's store in the browser storage, as a new page would load them.
const storedKeys = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const request = indexedDB.open('/libsdl');
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const db = request.result;
    const keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => {
      db.close();
      resolve(keys.result);
    };
  };
}));
const characterFiles = (keys) => keys.filter((key) => key.startsWith(CHARACTERS) && /\.(character|frame)$/.test(key));

// Counts the page's requests to keep its storage for good.
async function countPersist(context) {
  await context.addInitScript(() => {
    window.persistAsked = 0;
    if (navigator.storage && navigator.storage.persist) {
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => {
        window.persistAsked++;
        return persist();
      };
    }
  });
}

// From here on every write of the page's storage fails, as a full quota makes it, until
// window.storageFull is cleared. (Chromium's quota override over the DevTools protocol does not
// hold for a persistent profile.)
async function fillStorage(page) {
  await page.evaluate(() => {
    window.storageFull = true;
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      if (window.storageFull) this.transaction.abort();
      return put.apply(this, arguments);
    };
  });
}

async function newCharacter(page) {
  await tap(page, ...CHARACTERS_BUTTON);
  await page.waitForTimeout(1200);
  await tap(page, ...NEW_CHARACTER);
}

async function closedAtOnce(url, profile) {
  let context = await launch(profile, VIEWPORT);
  let page = await open(context, url + 'fieldpage.html');
  await tap(page, VIEWPORT.width / 2, VIEWPORT.height / 2 + 30);
  await page.keyboard.insertText('Quick');
  await page.waitForFunction((file) => { try { return FS.readFile(file, { encoding: 'utf8' }).endsWith('Quick'); } catch { return false; } }, FIELD_FILE);
  await context.close();  // at once: the whole browser goes
  context = await launch(profile, VIEWPORT);
  page = await open(context, url + 'fieldpage.html');
  check((await readFile(page, FIELD_FILE) || '').endsWith('Quick'), 'a text saved just before the whole browser closed is there when it opens again');
  await context.close();

  context = await launch(profile, VIEWPORT);
  await countPersist(context);
  page = await open(context, url);
  await page.waitForTimeout(1500);  // the buttons' entrance
  const atLoad = await page.evaluate(() => window.persistAsked);
  await newCharacter(page);
  await page.waitForFunction((folder) => {
    try {
      return FS.readdir(folder).some((name) => name.endsWith('.character'));
    } catch {
      return false;
    }
  }, CHARACTERS);
  const saved = await page.evaluate(() => window.persistAsked);
  await context.close();
  check(atLoad === 0 && saved === 1, `keeping the storage for good is asked at the first save, not at load (${atLoad}, then ${saved})`);
  context = await launch(profile, VIEWPORT);
  page = await open(context, url);
  const files = characterFiles(await storedKeys(page));
  check(files.some((key) => key.endsWith('.character')) && files.filter((key) => key.endsWith('.frame')).length >= 4,
        `a new character and its pictures saved just before the browser closed are there (${files.length} files)`);
  await context.close();
}

async function twoTabs(url, profile) {
  const context = await launch(profile, VIEWPORT);
  const a = await open(context, url + 'fieldpage.html');
  const field = [VIEWPORT.width / 2, VIEWPORT.height / 2 + 30];
  await tap(a, ...field);
  await a.keyboard.insertText(' A');
  await a.waitForTimeout(200);
  const afterA = await readFile(a, FIELD_FILE);

  const b = await context.newPage();
  await b.goto(url + 'fieldpage.html');
  await b.waitForSelector('#elsewhere:not([hidden])', { timeout: 10000 });
  const message = await screenshot(b, 'storage-second-tab.png');
  const button = await b.$eval('#elsewhere button', (e) => { const r = e.getBoundingClientRect(); return [r.width, r.height]; });
  check(await b.evaluate(() => !window.storyStageFirstFrame && !runtimeInitialized),
        'a second tab shows the other tab\'s picture and does not run the app');
  check(button[0] >= 48 && button[1] >= 48, `its button is big enough for a finger (${button.join(' x ')})`);

  await b.tap('#elsewhere button');
  await b.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });
  await a.waitForSelector('#elsewhere:not([hidden])', { timeout: 10000 });
  const first = await screenshot(a, 'storage-first-tab-let-go.png');
  const whole = { x: VIEWPORT.width / 2, y: VIEWPORT.height / 2, width: VIEWPORT.width, height: VIEWPORT.height };
  check(changed(message, first, whole) < 0.02, 'the first tab lets go and shows the same picture');
  check(await readFile(b, FIELD_FILE) === afterA, 'the second tab starts with the first tab\'s edit');
  await tap(b, ...field);
  await b.keyboard.insertText(' B');
  await b.waitForTimeout(200);
  const afterB = await readFile(b, FIELD_FILE);

  await a.tap('#elsewhere button');
  await a.waitForFunction(() => window.storyStageFirstFrame && document.getElementById('elsewhere').hidden, null, { timeout: 30000 });
  await b.waitForSelector('#elsewhere:not([hidden])', { timeout: 10000 });
  check(afterB === afterA + ' B' && await readFile(a, FIELD_FILE) === afterB,
        'the first tab takes the app back with the second tab\'s edit: neither is lost');

  await a.close();  // the owner closed: the browser lets its lock go
  await b.tap('#elsewhere button');
  await b.waitForFunction(() => window.storyStageFirstFrame && document.getElementById('elsewhere').hidden, null, { timeout: 30000 });
  check(await readFile(b, FIELD_FILE) === afterB, 'after the owner tab closed, the button of the other one starts the app there');
  await context.close();
}

// The owner cannot store its last edit: it keeps the data rather than lose it, and the other
// tab can ask again.
async function handOverWhileFull(url, profile) {
  const context = await launch(profile, VIEWPORT);
  const a = await open(context, url + 'fieldpage.html');
  await fillStorage(a);
  await tap(a, VIEWPORT.width / 2, VIEWPORT.height / 2 + 30);
  await a.keyboard.insertText(' C');
  await a.waitForTimeout(200);
  const edit = await readFile(a, FIELD_FILE);
  const b = await context.newPage();
  await b.goto(url + 'fieldpage.html');
  await b.waitForSelector('#elsewhere:not([hidden])', { timeout: 10000 });
  await b.tap('#elsewhere button');
  await b.waitForSelector('#elsewhere:not(.asking)', { timeout: 10000 });
  check(await a.evaluate(() => document.getElementById('elsewhere').hidden) && await b.evaluate(() => !runtimeInitialized),
        'an owner that cannot store its edit keeps the app, and the other tab shows its button again');
  await a.evaluate(() => { window.storageFull = false; });
  await b.tap('#elsewhere button');
  await b.waitForFunction(() => window.storyStageFirstFrame, null, { timeout: 30000 });
  check(edit.endsWith(' C') && await readFile(b, FIELD_FILE) === edit, 'with room again, the other tab gets the app with that edit');
  await context.close();
}

async function storageFull(url, profile) {
  const context = await launch(profile, VIEWPORT);
  const page = await open(context, url);
  await page.waitForTimeout(1500);
  const before = characterFiles(await storedKeys(page));  // the ones made before
  const added = async () => characterFiles(await storedKeys(page)).filter((key) => !before.includes(key));
  await fillStorage(page);
  await newCharacter(page);
  await page.waitForTimeout(1500);
  const shot = await screenshot(page, 'storage-full.png');
  const frame = findColor(shot, DIALOG_FRAME);
  check(frame && frame.width > 400 && frame.height > 250, 'a save the storage refused shows the save-failed message');
  check((await added()).length === 0, 'and it is not in the storage');

  await page.evaluate(() => { window.storageFull = false; });
  await tap(page, ...OK_BUTTON);
  await page.waitForTimeout(600);
  await tap(page, ...BACK_BUTTON);
  await page.waitForTimeout(1200);
  await tap(page, ...NEW_CHARACTER);  // the next save: another new character
  await page.waitForTimeout(1500);
  const files = await added();
  check(files.filter((key) => key.endsWith('.character')).length === 2 && files.filter((key) => key.endsWith('.frame')).length >= 8,
        `once there is room again, the next save stores the refused character too (${files.length} files)`);
  await context.close();
}

export async function storageChecks(url) {
  const profile = mkdtempSync(join(tmpdir(), 'storystage-storage-'));
  try {
    await closedAtOnce(url, profile);
    await twoTabs(url, profile);
    await handOverWhileFull(url, profile);
    await storageFull(url, profile);
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
}
