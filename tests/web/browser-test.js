'use strict';
// The web build end to end in headless Chromium: it serves the site on the loopback, plays the
// start of a game by real mouse clicks on the canvas (the first part of tests/javahost/play.txt:
// the title, a new game, an item taken, a turn), reloads the page (the progress must reach
// localStorage on the way out), continues; beside it a touch-screen page plays the same start by
// real touch events, one of its taps made by two fingers. It checks that
//   - every frame the pages showed is the native headless driver's frame for the same input, pixel
//     for pixel (and the clicks and touches played: no two of the first part's frames alike);
//   - the host calls of the page are the native host's, in order;
//   - the store the page kept in localStorage loads in the native program with the item carried;
//   - the page wrote nothing to its console as an error;
//   - a browser that refuses to keep the store gets it reported, and the game goes on;
//   - Escape asks in the page whether to quit, and Enter ends the game;
//   - the question comes in the game's own language: a Japanese save in an English browser asks in Japanese.
//
//   node browser-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR [--page-screenshot FILE]
// (--page-screenshot: the whole page as Chromium shows it at the title, as a PNG file)
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { CHROMIUM_FLAGS, serve, findChromium, watchedPage, pixelDifference, canvasPicture, writeStore, nativeHostCalls,
  callsDifference, runNative, showSave, parseOptions, freshFolders, checks, runTest } = require('./web-test-support');

const SOURCE_DIR = path.resolve(__dirname, '..', '..');
const PLAY_SCRIPT = path.join(SOURCE_DIR, 'tests', 'javahost', 'play.txt');
const CONTINUE_SCRIPT = path.join(SOURCE_DIR, 'tests', 'javahost', 'continue.txt');
const SEED = 7;
const FRAMES_PER_SECOND = 60;
// A window where the page's whole scale is 2: a view point is two CSS pixels.
const VIEWPORT = { width: 800, height: 1000 };
const SCALE = 2;
// The silver key, taken on wall 4.
const SILVER_KEY = 6;
// The touch page plays the first part by touch, but with the new game's tap made by two fingers:
// one holds New game while a second presses Continue and lifts first. The game follows the first
// finger alone, so it asks about a new game; a page that took the second finger's lift for the
// first's would press Continue and start without asking. The tap on Yes after it must still play.
const HELD_TAP = 'tap 88 326';
const TWO_FINGERS = ['down 88 326 1', 'down 232 326 2', 'up 232 326 2', 'up 88 326 1', 'wait 0.5',
  'screenshot asked.png'];
const TOUCH_SCREEN = { hasTouch: true, isMobile: true };
// Where the page keeps each file of the store in localStorage.
const STORE_KEY_PREFIX = 'escape-room/';
const TIME_LIMIT_MS = 5 * 60 * 1000;

// The commands of play script lines up to (not including) `stopAt`, as the driver reads them;
// `where` names the lines in messages.
function parseSteps(lines, where, stopAt) {
  const steps = [];
  for (let number = 1; number <= lines.length; ++number) {
    const words = lines[number - 1].replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length === 0)
      continue;
    if (words[0] === stopAt)
      break;
    if (!['wait', 'frames', 'tap', 'down', 'up', 'screenshot'].includes(words[0]))
      throw new Error(where + ':' + number + ': the browser test cannot play "' + words[0] + '"');
    steps.push({ command: words[0], args: words.slice(1), text: words.join(' ') });
  }
  return steps;
}

function readScript(file, stopAt) {
  return parseSteps(fs.readFileSync(file, 'utf8').split('\n'), file, stopAt);
}

function framesOf(step) {
  if (step.command === 'wait')
    return Math.max(1, Math.round(Number(step.args[0]) * FRAMES_PER_SECOND));
  return Number(step.args[0]);
}

// Real mouse input: the mouse is finger 1, and moves only when a step's point is a new one (a
// tap has no move in between, as the driver's has none).
function mouseInput(page) {
  let at = null;
  const moveTo = async (point) => {
    if (!at || at.x !== point.x || at.y !== point.y)
      await page.mouse.move(point.x, point.y);
    at = point;
  };
  return {
    down: async (finger, point) => {
      if (finger !== 1)
        throw new Error('the mouse is finger 1 only, not finger ' + finger);
      await moveTo(point);
      await page.mouse.down();
    },
    up: async (finger, point) => {
      await moveTo(point);
      await page.mouse.up();
    },
  };
}

// Real touch events through the DevTools protocol, one touch point per finger (the finger number
// is its id). Each event names only the finger that changes: Chromium keeps the others down.
async function touchInput(page) {
  const session = await page.context().newCDPSession(page);
  const send = (type, finger, point) =>
    session.send('Input.dispatchTouchEvent', { type, touchPoints: [{ x: point.x, y: point.y, id: finger }] });
  return {
    down: (finger, point) => send('touchStart', finger, point),
    up: (finger, point) => send('touchEnd', finger, point),
  };
}

// Plays the steps in the page by `input` (mouse or touch) at the CSS point of each view point; the
// page itself is shot at the screenshot named `pageShot.at`, into `pageShot.file`.
async function playInPage(page, input, steps, folder, pageShot) {
  const frames = (count) => page.evaluate((n) => window.escapeRoom.frames(n), count);
  const box = await page.locator('#screen').boundingBox();
  if (box.width !== 320 * SCALE || box.height !== 480 * SCALE)
    throw new Error('the canvas is ' + box.width + ' x ' + box.height + ' CSS pixels, not at scale ' + SCALE);
  const pointOf = (step) => ({ x: box.x + Number(step.args[0]) * SCALE, y: box.y + Number(step.args[1]) * SCALE });
  const fingerOf = (step) => (step.args.length > 2 ? Number(step.args[2]) : 1);
  // As the driver does: each touch is followed by a frame, and a tap is a down and an up.
  const touch = async (action, step) => {
    await input[action](fingerOf(step), pointOf(step));
    await frames(1);
  };
  for (const step of steps) {
    switch (step.command) {
    case 'wait':
    case 'frames':
      await frames(framesOf(step));
      break;
    case 'tap':
      await touch('down', step);
      await touch('up', step);
      break;
    case 'down':
    case 'up':
      await touch(step.command, step);
      break;
    case 'screenshot': {
      await canvasPicture(page, path.join(folder, step.args[0]));
      if (pageShot && pageShot.file && pageShot.at === step.args[0])
        await page.screenshot({ path: pageShot.file });
      break;
    }
    }
  }
}

function samePixels(fileA, fileB) {
  return pixelDifference(fileA, fileB) === null;
}

async function main() {
  const started = Date.now();
  const options = parseOptions(process.argv.slice(2),
    'node browser-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR [--page-screenshot FILE]',
    ['--site', '--native', '--work'], ['--page-screenshot']);
  const program = path.join(options.native, 'desktop', 'escape-room');
  const folders = freshFolders(options.work, ['web', 'webRefused', 'webTouch', 'native', 'nativeData',
    'nativeContinued', 'nativeTouch', 'nativeTouchData', 'webStoreBefore', 'webStore', 'nativeJapanese',
    'nativeJapaneseData']);
  const firstPart = readScript(PLAY_SCRIPT, 'background');
  const continuing = readScript(CONTINUE_SCRIPT, null);
  const shotsOf = (steps) => steps.filter((step) => step.command === 'screenshot').map((step) => step.args[0]);
  const firstShots = shotsOf(firstPart);
  const continuedShots = shotsOf(continuing);
  if (!firstPart.some((step) => step.text === HELD_TAP))
    throw new Error(PLAY_SCRIPT + ' has no "' + HELD_TAP + '" for the two fingers to play');
  const touchPart = firstPart.flatMap((step) =>
    (step.text === HELD_TAP ? parseSteps(TWO_FINGERS, 'two fingers') : [step]));
  const touchShots = shotsOf(touchPart);
  const toWall1 = firstPart.slice(0, firstPart.findIndex((step) => step.text === 'screenshot wall1.png') + 1);

  // The native driver plays the same input with the same seed; its end saves, as the page's hiding does.
  const common = ['--seed', String(SEED), '--offline', '--lang', 'en'];
  const writeScript = (name, steps, end) => {
    const file = path.join(options.work, name);
    fs.writeFileSync(file, steps.map((step) => step.text).join('\n') + '\n' + end);
    return file;
  };
  await runNative(program, ['--script', writeScript('first-part.txt', firstPart, 'state state.json\n'), ...common,
    '--data-dir', folders.nativeData], folders.native);
  const nativeSaved = await showSave(program, folders.nativeData);
  await runNative(program, ['--script', CONTINUE_SCRIPT, ...common, '--data-dir', folders.nativeData],
    folders.nativeContinued);
  await runNative(program, ['--script', writeScript('touch-part.txt', touchPart, ''), ...common,
    '--data-dir', folders.nativeTouchData], folders.nativeTouch);
  // A game played in Japanese, whose store an English browser gets.
  await runNative(program, ['--script', writeScript('japanese.txt', toWall1, ''), '--seed', String(SEED), '--offline',
    '--lang', 'ja', '--data-dir', folders.nativeJapaneseData], folders.nativeJapanese);
  const japaneseStore = {};
  for (const name of fs.readdirSync(folders.nativeJapaneseData)) {
    if (fs.statSync(path.join(folders.nativeJapaneseData, name)).isFile())
      japaneseStore[STORE_KEY_PREFIX + name] = fs.readFileSync(path.join(folders.nativeJapaneseData, name)).toString('base64');
  }
  const japaneseQuestion = fs.readFileSync(path.join(options.native, 'assets', 'strings_ja.txt'), 'utf8')
    .match(/^QuitQuestion\s*=\s*(.*)$/m)?.[1];
  if (!japaneseQuestion)
    throw new Error('strings_ja.txt of ' + options.native + ' has no QuitQuestion');

  const { server, url } = await serve(path.resolve(options.site));
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_FLAGS });
  const consoleErrors = [];
  const refusedErrors = [];
  let quitting;
  let askedInJapanese;
  let webCalls;
  let keptBefore;
  let kept;
  const openPage = (errors, device) => watchedPage(browser, { viewport: VIEWPORT, deviceScaleFactor: 1, ...device },
    errors, (text) => console.log('page warning: ' + text));
  const address = url + '?seed=' + SEED + '&lang=en&offline&manual';
  const playByMouse = async () => {
    const page = await openPage(consoleErrors);
    await page.goto(address);
    await page.evaluate(() => window.escapeRoom.ready);
    await playInPage(page, mouseInput(page), firstPart, folders.web,
      { at: 'title.png', file: options['page-screenshot'] });
    webCalls = await page.evaluate(() => window.escapeRoom.hostCalls());
    keptBefore = await page.evaluate(() => window.escapeRoom.storeFiles());
    // The reload hides the page first: the game saves, and the page keeps the store.
    await page.reload();
    await page.evaluate(() => window.escapeRoom.ready);
    kept = await page.evaluate(() => window.escapeRoom.storeFiles());
    await playInPage(page, mouseInput(page), continuing, folders.web);

    // A browser that refuses to keep anything: the page says so and the game goes on as before.
    const refusing = await openPage(refusedErrors);
    await refusing.addInitScript(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('the storage is full', 'QuotaExceededError');
      };
    });
    await refusing.goto(address);
    await refusing.evaluate(() => window.escapeRoom.ready);
    await playInPage(refusing, mouseInput(refusing), toWall1, folders.webRefused);
    // Escape is the back key, which asks in the page whether to quit; Enter answers yes.
    const asked = async () => refusing.evaluate(() => ({
      shown: !document.getElementById('quit-veil').hidden,
      question: document.getElementById('quit-question').textContent,
      ended: document.getElementById('panel-veil').hidden ? null : document.getElementById('panel-text').textContent,
    }));
    await refusing.keyboard.press('Escape');
    await refusing.evaluate(() => window.escapeRoom.frames(1));
    const question = await asked();
    await refusing.keyboard.press('Enter');
    quitting = { question, answered: await asked(), calls: await refusing.evaluate(() => window.escapeRoom.hostCalls()) };
  };
  // A touch screen, where the first part is played by fingers. It shares nothing with the mouse's
  // pages, so it plays beside them.
  const playByTouch = async () => {
    const touching = await openPage(consoleErrors, TOUCH_SCREEN);
    await touching.goto(address);
    await touching.evaluate(() => window.escapeRoom.ready);
    await playInPage(touching, await touchInput(touching), touchPart, folders.webTouch);
  };
  // The English browser with the Japanese game's store: the game's setting decides the page's question.
  const askInGameLanguage = async () => {
    const page = await openPage(consoleErrors);
    await page.addInitScript((files) => {
      for (const [key, contents] of Object.entries(files))
        localStorage.setItem(key, contents);
    }, japaneseStore);
    await page.goto(address);
    await page.evaluate(() => window.escapeRoom.ready);
    await page.evaluate(() => window.escapeRoom.frames(1));
    await page.keyboard.press('Escape');
    await page.evaluate(() => window.escapeRoom.frames(1));
    askedInJapanese = await page.evaluate(() => document.getElementById('quit-question').textContent);
  };
  try {
    await Promise.all([playByMouse(), playByTouch(), askInGameLanguage()]);
  } finally {
    await browser.close();
    server.close();
  }

  const { check, finish } = checks('browser');
  check('the page reported no error on its console',
    consoleErrors.length ? consoleErrors.map((text) => '\n  ' + text).join('') : null);
  const unexpected = refusedErrors.filter((text) => !text.includes('the browser refused to keep the progress'));
  check('a refused localStorage is reported, and only that',
    refusedErrors.length === 0 ? 'nothing was reported' : unexpected.length ? unexpected.join('\n  ') : null);
  check('with a refused localStorage the game goes on: wall1.png is the native frame',
    pixelDifference(path.join(folders.webRefused, 'wall1.png'), path.join(folders.native, 'wall1.png')));
  check('Escape asks to quit in the page, and Enter ends the game',
    quitting.question.shown && quitting.question.question === 'Quit the game?' && !quitting.answered.shown
      && quitting.answered.ended === 'The game has ended.' && quitting.calls.at(-1) === 'ShowQuitMessageBox()'
      ? null : JSON.stringify(quitting.question) + ' then ' + JSON.stringify(quitting.answered) + ', last host call '
        + quitting.calls.at(-1));
  check('a Japanese game in an English browser asks to quit in Japanese',
    askedInJapanese === japaneseQuestion ? null : JSON.stringify(askedInJapanese) + ' instead of ' + japaneseQuestion);
  const played = [
    ['the page', firstShots, folders.web, folders.native],
    ['the page', continuedShots, folders.web, folders.nativeContinued],
    ['the touch page', touchShots, folders.webTouch, folders.nativeTouch],
  ];
  for (const [where, shots, webFolder, nativeFolder] of played) {
    for (const shot of shots)
      check(shot + ' in ' + where + ' is the native frame',
        pixelDifference(path.join(webFolder, shot), path.join(nativeFolder, shot)));
  }
  // So that input the page dropped cannot pass as played: each shot of a part shows something new.
  for (const [what, shots, folder] of [['clicks', firstShots, folders.web],
    ['touches', touchShots, folders.webTouch]]) {
    const alike = [];
    shots.forEach((shot, index) => shots.slice(index + 1).forEach((other) => {
      if (samePixels(path.join(folder, shot), path.join(folder, other)))
        alike.push(shot + ' = ' + other);
    }));
    check('the ' + what + ' played: no two frames of the first part alike', alike.length ? alike.join(', ') : null);
  }

  check('the page saw the native host calls, in order',
    callsDifference(webCalls, nativeHostCalls(path.join(folders.native, 'state.json'))));

  // The store the page kept, loaded by the native program.
  const loadKept = async (files, folder) => {
    writeStore(files, folder);
    try {
      return Object.keys(files).length ? await showSave(program, folder) : null;
    } catch (problem) {
      check('the kept store loads in the native program', problem.message);
      return null;
    }
  };
  // The game saves on a new game and on its way to the background, so the key can only have
  // reached localStorage through the page's hiding on the reload.
  const savedBefore = await loadKept(keptBefore, folders.webStoreBefore);
  check('before the reload the kept store is the new game\'s, without the key',
    savedBefore && !savedBefore.items.includes(SILVER_KEY) ? null : 'kept before: ' + JSON.stringify(savedBefore));
  const webSaved = await loadKept(kept, folders.webStore);
  if (webSaved) {
    check('the store kept through the reload carries the silver key',
      webSaved.saved && webSaved.items.includes(SILVER_KEY) ? null : 'items ' + JSON.stringify(webSaved.items));
    check('the store kept through the reload is the native store',
      JSON.stringify(webSaved) === JSON.stringify(nativeSaved) ? null
        : 'page ' + JSON.stringify(webSaved) + '\n  native ' + JSON.stringify(nativeSaved));
  } else if (Object.keys(kept).length === 0) {
    check('the page kept the store in localStorage', 'localStorage holds no file of the store');
  }

  return finish(started, options.work);
}

runTest('browser', TIME_LIMIT_MS, main);
