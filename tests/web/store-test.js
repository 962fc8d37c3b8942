'use strict';
// The progress in the page when the browser cannot keep it or should not, in headless Chromium:
//   - localStorage full before the first save: the page says in its notice, in the game's language,
//     that the progress cannot be kept, and the game goes on;
//   - both stored copies of the save damaged: the page says the saved game was reset, and the store
//     it keeps after that loads in the native program;
//   - two pages of one browser profile: the second shows that the game is open in another tab, in
//     the stored game's language, runs no game and leaves the store alone; once the first is
//     closed, its button starts the game there;
//   - an asset damaged in the site's data: the page names it instead of showing a black canvas.
//
//   node store-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { CHROMIUM_FLAGS, serve, findChromium, watchedPage, writeStore, showSave, parseOptions, freshFolders, checks,
  runTest } = require('./web-test-support');

const SEED = 4;
const STORE_KEY_PREFIX = 'escape-room/';
const STORE_FILES = ['UserDefault.xml', 'UserDefault.xml.last-good'];
const DAMAGED_ASSET = '/assets/main_dot.png';
const VIEWPORT = { viewport: { width: 800, height: 1000 }, deviceScaleFactor: 1 };
const TIME_LIMIT_MS = 2 * 60 * 1000;

// In the page before its script, once: localStorage filled to the last character it takes.
function fillStorage() {
  if (localStorage.getItem('filler-0') !== null)
    return;
  let index = 0;
  for (let size = 1 << 20; size >= 1;) {
    try {
      localStorage.setItem('filler-' + index, 'x'.repeat(size));
      ++index;
    } catch (problem) {
      size >>= 1;
    }
  }
}

// A copy of the site whose data holds `asset` with its first bytes overwritten.
function damagedSite(site, folder, asset) {
  fs.cpSync(site, folder, { recursive: true });
  const loader = fs.readFileSync(path.join(folder, 'escape-room.js'), 'utf8');
  const found = new RegExp('"filename":"' + asset + '","start":([0-9]+),"end":([0-9]+)').exec(loader);
  if (!found)
    throw new Error('escape-room.js lists no ' + asset);
  const data = path.join(folder, 'escape-room.data');
  const bytes = fs.readFileSync(data);
  bytes.fill(0, Number(found[1]), Math.min(Number(found[1]) + 64, Number(found[2])));
  fs.writeFileSync(data, bytes);
}

function panel(page) {
  return page.evaluate(() => ({
    shown: !document.getElementById('panel-veil').hidden,
    text: document.getElementById('panel-text').textContent,
    button: document.getElementById('panel-button').hidden ? null : document.getElementById('panel-button').textContent,
  }));
}

function notice(page) {
  return page.evaluate(() => ({
    shown: !document.getElementById('notice').hidden,
    text: document.getElementById('notice-text').textContent,
    close: document.getElementById('notice-close').hidden ? null : document.getElementById('notice-close').textContent,
  }));
}

async function main() {
  const started = Date.now();
  const options = parseOptions(process.argv.slice(2), 'node store-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR',
    ['--site', '--native', '--work']);
  const folders = freshFolders(options.work, ['reset', 'site', 'shots']);
  const shot = (page, name) => page.screenshot({ path: path.join(folders.shots, name) });
  const program = path.join(options.native, 'desktop', 'escape-room');
  damagedSite(path.resolve(options.site), folders.site, DAMAGED_ASSET);

  const { server, url } = await serve(path.resolve(options.site));
  const damaged = await serve(folders.site);
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_FLAGS });
  const errors = [];
  const seen = {};
  let texts;
  const address = (language) => url + '?seed=' + SEED + '&lang=' + language + '&offline&manual';
  const open = async (before, language) => {
    const page = await watchedPage(browser, VIEWPORT, errors, () => {});
    if (before)
      await page.addInitScript(...before);
    await page.goto(address(language));
    await page.evaluate(() => window.escapeRoom.ready);
    texts = texts || await page.evaluate(() => window.escapeRoom.texts);
    return page;
  };

  const quotaFull = async () => {
    const page = await open([fillStorage], 'ja');
    // To the title: the game goes on.
    await page.evaluate(() => window.escapeRoom.frames(200));
    seen.full = { notice: await notice(page), playing: JSON.parse(await page.evaluate(() => window.escapeRoom.stateReport())).screen };
    await shot(page, 'not-kept.png');
    await page.click('#notice-close');
    seen.full.closed = (await notice(page)).shown === false;
  };

  const bothDamaged = async () => {
    const files = Object.fromEntries(STORE_FILES.map((name) => [STORE_KEY_PREFIX + name,
      Buffer.from('<not a store').toString('base64')]));
    const page = await open([(kept) => {
      for (const [key, contents] of Object.entries(kept))
        localStorage.setItem(key, contents);
    }, files], 'en');
    await page.evaluate(() => window.escapeRoom.frames(60));
    seen.damaged = { notice: await notice(page) };
    await shot(page, 'reset.png');
    await page.evaluate(() => window.escapeRoom.background());
    writeStore(await page.evaluate(() => window.escapeRoom.storeFiles()), folders.reset);
  };

  // Two tabs of one profile: one localStorage, one set of locks.
  const twoTabs = async () => {
    const context = await browser.newContext(VIEWPORT);
    const watch = (page) => {
      page.on('console', (message) => {
        if (message.type() === 'error')
          errors.push(message.text());
      });
      page.on('pageerror', (error) => errors.push(String(error)));
      return page;
    };
    const first = watch(await context.newPage());
    await first.goto(address('ja'));
    await first.evaluate(() => window.escapeRoom.ready);
    await first.evaluate(() => window.escapeRoom.frames(60));
    const keptBefore = await first.evaluate(() => window.escapeRoom.storeFiles());
    const second = watch(await context.newPage());
    await second.goto(address('en'));
    await second.evaluate(() => window.escapeRoom.ready);
    await shot(second, 'other-tab.png');
    seen.tabs = {
      panel: await panel(second),
      running: await second.evaluate(() => window.escapeRoom.hasStarted() || window.escapeRoom.stateReport() !== null),
      storeKept: Object.keys(keptBefore).length > 0
        && JSON.stringify(await second.evaluate(() => window.escapeRoom.storeFiles())) === JSON.stringify(keptBefore),
    };
    await first.close();
    await second.click('#panel-button');
    await second.waitForFunction(() => window.escapeRoom && window.escapeRoom.hasStarted(), null, { timeout: 10000 });
    seen.tabs.afterwards = await panel(second);
    await context.close();
  };

  const damagedAsset = async () => {
    const page = await watchedPage(browser, VIEWPORT, [], () => {});
    await page.goto(damaged.url + '?seed=' + SEED + '&lang=en&offline&manual');
    await page.waitForSelector('#panel-veil:not([hidden])', { timeout: 20000 });
    seen.asset = await panel(page);
    await shot(page, 'failed-start.png');
  };
  try {
    await Promise.all([quotaFull(), bothDamaged(), twoTabs(), damagedAsset()]);
  } finally {
    await browser.close();
    server.close();
    damaged.server.close();
  }

  const { check, finish } = checks('store');
  const refused = 'the browser refused to keep the progress';
  check('the pages reported no error on their consoles but the refused localStorage',
    errors.filter((text) => !text.includes(refused)).join('\n  ') || null);
  const full = seen.full;
  check('localStorage full before the first save: a notice in the game\'s language, and the game goes on',
    full.notice.shown && full.notice.text === texts.notKept[0] && full.notice.close === texts.close[0]
      && full.playing === 'TitleLayer' ? null : JSON.stringify(full));
  check('the notice goes when closed', full.closed ? null : 'still shown');
  check('both stored copies damaged: the page says the saved game was reset',
    seen.damaged.notice.shown && seen.damaged.notice.text === texts.damagedReset[1] ? null : JSON.stringify(seen.damaged));
  let reset;
  try {
    reset = await showSave(program, folders.reset);
  } catch (problem) {
    reset = problem.message;
  }
  check('the store kept after the reset loads in the native program', reset.source === 'main' ? null : JSON.stringify(reset));
  const tabs = seen.tabs;
  check('a second tab says in the stored game\'s language that the game is open in another tab, and runs none',
    tabs.panel.shown && tabs.panel.text === texts.otherTab[0] && tabs.panel.button === texts.playHere[0] && !tabs.running
      ? null : JSON.stringify(tabs));
  check('the second tab leaves the store as the first kept it', tabs.storeKept ? null : 'the store changed');
  check('once the first tab is closed, the second one\'s button starts the game there',
    !tabs.afterwards.shown ? null : JSON.stringify(tabs.afterwards));
  check('a damaged asset in the site\'s data is named instead of a black canvas',
    seen.asset.shown && seen.asset.text.startsWith(texts.failed[1]) && seen.asset.text.includes(DAMAGED_ASSET)
      ? null : JSON.stringify(seen.asset));
  console.log('store: screenshots in ' + folders.shots);
  return finish(started, options.work);
}

runTest('store', TIME_LIMIT_MS, main);
