'use strict';
// The page's own frame loop on a clock the test holds: the page hands the engine the animation
// frames' timestamps, and the engine's loop alone decides how many fixed frames they owe. The test
// replaces requestAnimationFrame, calls the page's frame callback with made-up timestamps and
// checks that
//   - 120 Hz timestamps run 60 game frames a second, and 30 Hz ones 60 too (two a callback);
//   - after a stall of a second only the engine's catch-up bound of frames runs, not 60;
//   - the canvas then shows the native driver's frame for the same number of frames;
//   - in a laptop's window, where the picture is scaled smoothly and each new frame redraws only
//     the rows that changed, the picture on the screen is the one a whole redraw makes.
//
//   node pacing-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR
const path = require('path');
const { chromium } = require('playwright-core');
const { CHROMIUM_FLAGS, serve, findChromium, watchedPage, pixelDifference, canvasPicture, runNative, parseOptions,
  freshFolders, checks, runTest } = require('./web-test-support');

const SEED = 3;
// engine::HostLoop::kMaxCatchUpFrames.
const MAX_CATCH_UP_FRAMES = 4;
const TIME_LIMIT_MS = 2 * 60 * 1000;

// In the page before its script: animation frames run only when the test says, at its timestamps.
function holdTheClock() {
  let waiting = [];
  window.requestAnimationFrame = (callback) => {
    waiting.push(callback);
    return waiting.length;
  };
  window.testClock = {
    pending: () => waiting.length,
    // One animation frame at `now` (ms); the page's callbacks ask for the next themselves.
    tick(now) {
      const callbacks = waiting;
      waiting = [];
      for (const callback of callbacks)
        callback(now);
    },
  };
}

// Runs `seconds` of animation frames at `hertz` from `start` (ms) in the page; the game's frame
// number after them and the time reached.
function runClock(page, start, hertz, seconds) {
  return page.evaluate(({ start, hertz, seconds }) => {
    const count = Math.round(hertz * seconds);
    for (let index = 1; index <= count; ++index)
      window.testClock.tick(start + index * 1000 / hertz);
    return { frame: window.escapeRoom.frameNumber(), now: start + count * 1000 / hertz };
  }, { start, hertz, seconds });
}

// The page's picture on the screen as a hash of its pixels, then again after a resize event, which
// draws it whole.
function pictureBeforeAndAfterAWholeDraw() {
  const canvas = document.getElementById('screen');
  const hash = () => {
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let value = 0x811c9dc5;
    for (let index = 0; index < pixels.length; ++index)
      value = Math.imul(value ^ pixels[index], 0x01000193) >>> 0;
    return value;
  };
  const before = hash();
  window.dispatchEvent(new Event('resize'));
  return { before, after: hash(), width: canvas.width, height: canvas.height };
}

async function main() {
  const started = Date.now();
  const options = parseOptions(process.argv.slice(2), 'node pacing-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR',
    ['--site', '--native', '--work']);
  const folders = freshFolders(options.work, ['web', 'native']);
  const { check, finish } = checks('pacing');
  const { server, url } = await serve(path.resolve(options.site));
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_FLAGS });
  const errors = [];
  const counts = {};
  const shot = path.join(folders.web, 'paced.png');
  try {
    const page = await watchedPage(browser, { viewport: { width: 800, height: 1000 }, deviceScaleFactor: 1 }, errors,
      () => {});
    await page.addInitScript(holdTheClock);
    await page.goto(url + '?seed=' + SEED + '&lang=en&offline');
    // Polled on a timer: the page's animation frames are the test's now, and only its own ask for them.
    await page.waitForFunction(() => window.testClock.pending() > 0, null, { polling: 50 });
    // The first callback only starts the count.
    await page.evaluate(() => window.testClock.tick(1000));
    let at = await runClock(page, 1000, 120, 1);
    counts.fast = at.frame;
    const beforeStall = at.frame;
    at = await runClock(page, at.now, 1, 1);
    counts.stall = at.frame - beforeStall;
    const beforeSlow = at.frame;
    at = await runClock(page, at.now, 30, 1);
    counts.slow = at.frame - beforeSlow;
    counts.total = at.frame;
    await page.evaluate(() => window.escapeRoom.ready);
    await canvasPicture(page, shot);

    const laptop = await watchedPage(browser, { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 }, errors,
      () => {});
    await laptop.addInitScript(holdTheClock);
    await laptop.goto(url + '?seed=' + SEED + '&lang=en&offline');
    await laptop.waitForFunction(() => window.testClock.pending() > 0, null, { polling: 50 });
    await laptop.evaluate(() => window.testClock.tick(1000));
    // The splash, then the title, whose arrows glide while the rest stands still.
    await runClock(laptop, 1000, 60, 5);
    counts.laptop = await laptop.evaluate(pictureBeforeAndAfterAWholeDraw);
  } finally {
    await browser.close();
    server.close();
  }
  check('the page reported no error on its console', errors.length ? errors.join('\n  ') : null);
  check('a second of 120 Hz animation frames runs 60 game frames', counts.fast === 60 ? null : counts.fast + ' frames');
  check('a stall of a second runs the catch-up bound of frames, the rest let go',
    counts.stall === MAX_CATCH_UP_FRAMES ? null : counts.stall + ' frames');
  check('a second of 30 Hz animation frames runs 60 game frames', counts.slow === 60 ? null : counts.slow + ' frames');

  const laptop = counts.laptop;
  check('in a laptop\'s window the picture redrawn where frames changed is the picture drawn whole',
    laptop.width > 0 && laptop.before === laptop.after ? null : JSON.stringify(laptop));

  const nativeShot = path.join(folders.native, 'paced.png');
  await runNative(path.join(options.native, 'desktop', 'escape-room'), ['--headless', '--frames', String(counts.total),
    '--screenshot', nativeShot, '--seed', String(SEED), '--offline', '--lang', 'en', '--data-dir',
    path.join(folders.native, 'data')], folders.native);
  check('the canvas shows the native frame ' + counts.total, pixelDifference(shot, nativeShot));
  return finish(started, options.work);
}

runTest('pacing', TIME_LIMIT_MS, main);
