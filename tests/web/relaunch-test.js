'use strict';
// A game that ended starts again in the same page, from the save, as a phone relaunches its
// activity in the same process: the page plays a new game up to the small silver key, quits by
// Escape and Enter, and plays on with the page's button. The fresh game must be the one the native
// driver starts from the same save in a new process: its title and the wall it continues on are
// the driver's frames, pixel for pixel, and its state is the driver's, field for field (so its
// host calls and sounds start from nothing).
//
//   node relaunch-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { CHROMIUM_FLAGS, serve, findChromium, watchedPage, pixelDifference, runNative, parseOptions, freshFolders, checks,
  runTest } = require('./web-test-support');
const { scriptSteps: steps } = require('./script-parser');
const { playSteps } = require('./page-player');

const SEED = 5;
const FLAGS = ['--seed', String(SEED), '--offline', '--lang', 'en'];
// A new game, then the small silver key from wall 4: the walkthrough's first steps.
const FIRST_GAME = ['wait 3', 'tap 88 326', 'wait 0.5', 'tap 104 297', 'wait 2', 'tap 55 326', 'wait 1', 'tap 160 92',
  'wait 1', 'tap 160 192', 'wait 0.5'];
// The second game: the title, then Continue.
const SECOND_GAME = (folder) => ['wait 3', 'screenshot ' + path.join(folder, 'title.png'),
  'state ' + path.join(folder, 'title.json'), 'tap 232 326', 'wait 2', 'screenshot ' + path.join(folder, 'continued.png'),
  'state ' + path.join(folder, 'continued.json')];
const TIME_LIMIT_MS = 2 * 60 * 1000;

async function main() {
  const started = Date.now();
  const options = parseOptions(process.argv.slice(2), 'node relaunch-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR',
    ['--site', '--native', '--work']);
  const folders = freshFolders(options.work, ['web', 'native', 'nativeData']);
  const program = path.join(options.native, 'desktop', 'escape-room');
  // The driver: one process for each game, on one data folder.
  const writeScript = (name, lines) => {
    const file = path.join(options.work, name);
    fs.writeFileSync(file, lines.join('\n') + '\n');
    return file;
  };
  const nativeRuns = (async () => {
    for (const [name, lines] of [['first.txt', FIRST_GAME], ['second.txt', SECOND_GAME(folders.native)]]) {
      await runNative(program, ['--script', writeScript(name, lines), ...FLAGS, '--data-dir', folders.nativeData],
        folders.native);
    }
  })();

  const { server, url } = await serve(path.resolve(options.site));
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_FLAGS });
  const errors = [];
  let ending;
  let playedOn;
  try {
    const page = await watchedPage(browser, { viewport: { width: 800, height: 1000 }, deviceScaleFactor: 1 }, errors,
      () => {});
    await page.goto(url + '?seed=' + SEED + '&lang=en&offline&manual&record');
    await page.evaluate(() => window.escapeRoom.ready);
    await playSteps(page, steps(FIRST_GAME), 'first game', false);
    await page.keyboard.press('Escape');
    await page.evaluate(() => window.escapeRoom.frames(1));
    await page.keyboard.press('Enter');
    ending = await page.evaluate(() => ({
      ended: window.escapeRoom.hasEnded(),
      button: document.getElementById('panel-button').hidden ? null : document.getElementById('panel-button').textContent,
    }));
    await page.click('#panel-button');
    playedOn = await page.evaluate(() => !window.escapeRoom.hasEnded());
    if (playedOn)
      await playSteps(page, steps(SECOND_GAME(folders.web)), 'second game', false);
  } finally {
    await browser.close();
    server.close();
  }
  await nativeRuns;

  const { check, finish } = checks('relaunch');
  check('the page reported no error on its console', errors.length ? errors.join('\n  ') : null);
  check('quitting ends the game and offers to play again',
    ending.ended && ending.button === 'Play again' ? null : JSON.stringify(ending));
  check('playing on starts a game', playedOn ? null : 'the page has still ended');
  for (const name of ['title', 'continued']) {
    const webFile = path.join(folders.web, name);
    const nativeFile = path.join(folders.native, name);
    check(name + '.png of the second game is the native frame of a new process',
      fs.existsSync(webFile + '.png') ? pixelDifference(webFile + '.png', nativeFile + '.png') : 'no frame');
    const webState = fs.existsSync(webFile + '.json') ? fs.readFileSync(webFile + '.json', 'utf8') : null;
    check(name + '.json of the second game is the native state of a new process',
      webState === fs.readFileSync(nativeFile + '.json', 'utf8') ? null : 'page ' + webState);
  }
  return finish(started, options.work);
}

runTest('relaunch', TIME_LIMIT_MS, main);
