'use strict';
// What a player of the page sees, in headless Chromium:
//   - the picture by the rule of every host: on a phone (360 x 640 CSS pixels, three device
//     pixels to one, touch) it fills the width, through the sharp-pixel filter, and a tap by a
//     finger lands where it is drawn (the frame after it is the native driver's); in a 1366 x 768
//     window it fills the height;
//   - the end of the game: the picture dims under a boxed panel in the game's language (English
//     and Japanese, both kept as screenshots), whose Play again starts a game;
//   - the share notice in the game's language;
//   - without a network that reaches the promotion server, the page asks it once a run however
//     often the game retries (at its start, back from the background, a game started again), and
//     says so once on its console;
//   - the ad placeholder strip only with ads=1, reading "Ad space", never the network's name.
//
//   node page-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR
const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');
const { chromium } = require('playwright-core');
const { CHROMIUM_FLAGS, serve, findChromium, watchedPage, pixelDifference, canvasPicture, runNative, parseOptions,
  freshFolders, checks, runTest } = require('./web-test-support');
const { scriptSteps: steps } = require('./script-parser');
const { playSteps } = require('./page-player');

const SEED = 3;
const PROMO_HOST = 'promo.kestrowe.example';
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const WINDOW = { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 };
// The title, then New game pressed by a finger: the game asks whether to start a new game.
const TITLE_FRAMES = 180;
const NEW_GAME = { x: 88, y: 326 };
const ASKED_FRAMES = 30;
// The title's Share button.
const SHARE = 'tap 85 378';
const TIME_LIMIT_MS = 3 * 60 * 1000;

// Where the canvas is and how many device pixels it has.
function canvasPlace(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return { x: box.x, y: box.y, width: box.width, height: box.height, pixelsWide: canvas.width, pixelsHigh: canvas.height };
  });
}

// How bright a page screenshot is around `point` (CSS pixels, the screenshot at one device pixel a
// CSS pixel): the mean of the channels over a small square.
function brightness(file, point) {
  const picture = PNG.sync.read(fs.readFileSync(file));
  let sum = 0;
  let count = 0;
  for (let y = point.y - 4; y <= point.y + 4; ++y) {
    for (let x = point.x - 4; x <= point.x + 4; ++x) {
      const offset = (y * picture.width + x) * 4;
      sum += picture.data[offset] + picture.data[offset + 1] + picture.data[offset + 2];
      count += 3;
    }
  }
  return sum / count;
}

async function main() {
  const started = Date.now();
  const options = parseOptions(process.argv.slice(2), 'node page-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR',
    ['--site', '--native', '--work']);
  const folders = freshFolders(options.work, ['web', 'native']);
  const program = path.join(options.native, 'desktop', 'escape-room');
  const flags = ['--seed', String(SEED), '--offline', '--lang', 'en'];
  const nativeScript = path.join(options.work, 'asked.txt');
  fs.writeFileSync(nativeScript, ['frames ' + TITLE_FRAMES, 'tap ' + NEW_GAME.x + ' ' + NEW_GAME.y, 'frames ' + ASKED_FRAMES,
    'screenshot asked.png'].join('\n') + '\n');
  const nativeRun = runNative(program, ['--script', nativeScript, ...flags, '--data-dir', path.join(folders.native, 'data')],
    folders.native);
  nativeRun.catch(() => {});

  const { server, url } = await serve(path.resolve(options.site));
  // The promotion host resolves to nothing, as it does for a player without a promotion server.
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
    args: [...CHROMIUM_FLAGS, '--host-resolver-rules=MAP ' + PROMO_HOST + ' ~NOTFOUND'] });
  const errors = [];
  const seen = {};
  const offlineAddress = (language) => url + '?seed=' + SEED + '&lang=' + language + '&offline&manual';
  // The console errors of the page that cannot reach its promotion server, which must name it once.
  const unreachableErrors = [];
  const plainErrors = [];
  const open = async (device, address, warnings = () => {}, errorList = errors) => {
    const page = await watchedPage(browser, device, errorList, warnings);
    await page.goto(address);
    await page.evaluate(() => window.escapeRoom.ready);
    return page;
  };
  const texts = {};

  // A phone: the picture and a tap by a finger.
  const onPhone = async () => {
    const page = await open(PHONE, offlineAddress('en'));
    Object.assign(texts, await page.evaluate(() => window.escapeRoom.texts));
    await page.evaluate((count) => window.escapeRoom.frames(count), TITLE_FRAMES);
    seen.phone = await canvasPlace(page);
    const session = await page.context().newCDPSession(page);
    const at = {
      x: seen.phone.x + NEW_GAME.x * seen.phone.width / 320,
      y: seen.phone.y + NEW_GAME.y * seen.phone.height / 480,
    };
    for (const type of ['touchStart', 'touchEnd']) {
      await session.send('Input.dispatchTouchEvent', { type, touchPoints: [{ ...at, id: 1 }] });
      await page.evaluate(() => window.escapeRoom.frames(1));
    }
    await page.evaluate((count) => window.escapeRoom.frames(count), ASKED_FRAMES);
    await canvasPicture(page, path.join(folders.web, 'asked.png'));
    await page.screenshot({ path: path.join(folders.web, 'phone.png') });
  };

  // A laptop's window: the picture, and the end of the game in both languages.
  const inWindow = async (language) => {
    const page = await open(WINDOW, offlineAddress(language));
    await page.evaluate((count) => window.escapeRoom.frames(count), TITLE_FRAMES);
    seen.window = await canvasPlace(page);
    const before = path.join(folders.web, 'window-' + language + '.png');
    await page.screenshot({ path: before });
    if (language === 'ja') {
      await playSteps(page, steps([SHARE, 'frames 2']), 'share', false);
      // The clipboard of a headless browser may refuse the text: either answer is the game's language.
      seen.share = await page.evaluate(() => document.getElementById('notice').hidden ? null
        : document.getElementById('notice-text').textContent);
    }
    await page.keyboard.press('Escape');
    await page.evaluate(() => window.escapeRoom.frames(1));
    await page.keyboard.press('Enter');
    const after = path.join(folders.web, 'ended-' + language + '.png');
    await page.screenshot({ path: after });
    // A point of the picture below the panel: the New game button.
    const point = { x: Math.round(seen.window.x + NEW_GAME.x * seen.window.width / 320),
      y: Math.round(seen.window.y + NEW_GAME.y * seen.window.height / 480) };
    seen['end-' + language] = await page.evaluate(() => ({
      shown: !document.getElementById('panel-veil').hidden,
      text: document.getElementById('panel-text').textContent,
      button: document.getElementById('panel-button').hidden ? null : document.getElementById('panel-button').textContent,
    }));
    seen['end-' + language].dimmed = brightness(after, point) / brightness(before, point);
    await page.click('#panel-button');
    seen['end-' + language].playing = await page.evaluate(() => window.escapeRoom.hasStarted() && !window.escapeRoom.hasEnded()
      && document.getElementById('panel-veil').hidden);
  };

  // Online, with a promotion server that cannot be reached: its start, a trip to the background,
  // and a game started again all retry the downloads.
  const unreachable = async () => {
    const said = [];
    const asked = [];
    const page = await open({ viewport: { width: 800, height: 1000 }, deviceScaleFactor: 1 },
      url + '?seed=' + SEED + '&lang=en&manual&ads=1', (text) => said.push(text), unreachableErrors);
    page.on('request', (request) => {
      if (new URL(request.url()).hostname === PROMO_HOST)
        asked.push(request.url());
    });
    const online = async (lines) => playSteps(page, steps(lines), 'online', true);
    await online(['wait 5']);
    seen.strip = await page.evaluate(() => ({
      shown: !document.getElementById('ad-strip').hidden,
      text: document.getElementById('ad-strip-text').textContent,
      calls: window.escapeRoom.hostCalls().filter((call) => /AdBanner|SelectViewAd/.test(call)),
    }));
    await online(['background', 'foreground', 'wait 3']);
    await page.keyboard.press('Escape');
    await page.evaluate(() => window.escapeRoom.frames(1));
    await page.keyboard.press('Enter');
    await page.click('#panel-button');
    await online(['wait 5']);
    seen.asked = asked;
    seen.said = said.filter((text) => text.includes('no answer from the server'));

    // The same without ads=1: the game shows its banner all the same, the page no placeholder.
    const plain = await open({ viewport: { width: 800, height: 1000 }, deviceScaleFactor: 1 },
      url + '?seed=' + SEED + '&lang=en&manual', () => {}, plainErrors);
    await playSteps(plain, steps(['wait 5']), 'online', true);
    seen.plainStrip = await plain.evaluate(() => ({
      shown: !document.getElementById('ad-strip').hidden || !document.getElementById('ad-popup').hidden,
      calls: window.escapeRoom.hostCalls().filter((call) => /AdBanner/.test(call)),
    }));
  };
  try {
    await Promise.all([onPhone(), inWindow('en'), inWindow('ja'), unreachable()]);
  } finally {
    await browser.close();
    server.close();
  }
  await nativeRun;

  const { check, finish } = checks('page');
  const unresolved = unreachableErrors.filter((text) => text.includes('ERR_NAME_NOT_RESOLVED'));
  const others = [...errors, ...[...unreachableErrors, ...plainErrors].filter((text) => !text.includes('ERR_NAME_NOT_RESOLVED'))];
  check('the pages reported no error on their consoles but the unresolved name', others.length ? others.join('\n  ') : null);
  const phone = seen.phone;
  check('on a phone the picture fills the width, centred, in the screen\'s own pixels',
    phone.x === 0 && phone.width === 360 && Math.abs(phone.y - (640 - phone.height) / 2) <= 0.5 && phone.pixelsWide === 1080
      && phone.pixelsHigh === 1620 ? null : JSON.stringify(phone));
  check('a finger\'s tap on the phone lands where it is drawn: the frame is the native one',
    pixelDifference(path.join(folders.web, 'asked.png'), path.join(folders.native, 'asked.png')));
  const inside = seen.window;
  check('in a 1366 x 768 window the picture fills the height, centred',
    inside.y === 0 && inside.height === 768 && inside.width === 512 && inside.x === (1366 - 512) / 2 && inside.pixelsHigh === 768
      ? null : JSON.stringify(inside));
  for (const [language, index] of [['en', 1], ['ja', 0]]) {
    const end = seen['end-' + language];
    check('the end of the game in ' + language + ': a panel over the dimmed picture, and Play again plays',
      end.shown && end.text === texts.ended[index] && end.button === texts.playAgain[index] && end.dimmed < 0.5 && end.playing
        ? null : JSON.stringify(end));
  }
  check('the share notice is in the game\'s language',
    seen.share && (seen.share.startsWith(texts.copied[0]) || seen.share.startsWith(texts.notCopied[0])) ? null
      : JSON.stringify(seen.share));
  check('an unreachable promotion server is asked once a run',
    seen.asked.length === 1 && unresolved.length === 1 ? null
      : seen.asked.length + ' requests (' + seen.asked.join(', ') + '), ' + unresolved.length + ' console errors');
  check('the page says once that the server does not answer', seen.said.length === 1 ? null : JSON.stringify(seen.said));
  check('with ads=1 the banner\'s place reads "Ad space", without the network\'s name',
    seen.strip.shown && seen.strip.text === 'Ad space' ? null : JSON.stringify(seen.strip));
  check('without ads=1 the page shows no ad placeholder',
    !seen.plainStrip.shown && seen.plainStrip.calls.includes('showAdBanner()') ? null : JSON.stringify(seen.plainStrip));
  console.log('page: screenshots in ' + folders.web + ': phone.png, window-en.png, ended-en.png, ended-ja.png');
  return finish(started, options.work);
}

runTest('page', TIME_LIMIT_MS, main);
