'use strict';
// The web build's own promotion path in headless Chromium: the browser's download, XML, PNG and
// MD5 code on the sample promotion site. The test serves the site (as the build assembles it) on
// the loopback and lets Chromium resolve the game's default promotion host to it, so the page is
// the product as shipped. It opens the page online at the title, runs its first frames one at a
// time, each after the downloads the one before started have ended, and checks that
//   - the downloads came: the ad settings, both app lists and every icon are in the caches
//     folder, the icons with the digests the lists give, the same files the native driver keeps;
//   - the served settings were read: the game picks the network only they name (the page, asked
//     for its ad placeholders, shows the banner's place without naming it), and the store it kept
//     has their banner refresh time (the game's own default differs) and is the native driver's store;
//   - the page's host calls are the native driver's and ask about every listed app;
//   - the title with its house ads is the native frame, pixel for pixel, and not the offline one;
//   - a hostile site (a damaged icon whose digest matches, an icon over the size limit) leaves
//     the page running, without an error on its console, and keeps only what passed its check.
//
//   node promo-test.js --site DIR --promo-site DIR --native NATIVE_BUILD_DIR --work DIR
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { CHROMIUM_FLAGS, serve, findChromium, watchedPage, pixelDifference, differingRows, canvasPicture, writeStore,
  nativeHostCalls, callsDifference, runNative, showSave, parseOptions, freshFolders, checks,
  runTest } = require('./web-test-support');

// With this seed the served settings' draw picks the network that only they name.
const SEED = 1;
const SERVED_NETWORK = 'performEventGameFeat';
const PROMO_HOST = 'promo.kestrowe.example';
const APP_INFO = '/quandrel/app_info/';
const SETTINGS_FILE = 'ad_mediation_en.plist';
const LISTS = ['app_info_list_old.txt', 'app_info_list.txt'];
// The title updates its icon row once, two seconds (120 frames) in: the downloads must be in by then.
const DOWNLOAD_FRAMES = 110;
const SHOT_FRAME = 200;
// The game's own banner refresh time, which the served settings change to 20 seconds.
const DEFAULT_AD_REFRESH = 30;
const BODY_LIMIT = 4 * 1024 * 1024;
const TIME_LIMIT_MS = 2 * 60 * 1000;

const md5 = (bytes) => crypto.createHash('md5').update(bytes).digest('hex').toUpperCase();

// The apps of a list with icons: { index, normal, hd, app } (the digests as the list gives them).
function listedIcons(text) {
  const apps = [];
  for (const entry of text.split('<dict>').slice(2)) {
    const value = (key) => {
      const found = new RegExp('<key>' + key + '</key>\\s*<(?:string|integer)>([^<]*)<').exec(entry);
      return found ? found[1] : null;
    };
    if (value('md5_normal'))
      apps.push({ index: value('index'), normal: value('md5_normal'), hd: value('md5_hd'), app: value('app_id_android') });
  }
  return apps;
}

// Path below the caches folder -> contents, of a folder on disk.
function filesBelow(folder, prefix = '') {
  const files = {};
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    if (entry.isDirectory())
      Object.assign(files, filesBelow(full, prefix + entry.name + '/'));
    else if (entry.isFile())
      files[prefix + entry.name] = fs.readFileSync(full);
  }
  return files;
}

function decoded(files) {
  return Object.fromEntries(Object.entries(files).map(([name, text]) => [name, Buffer.from(text, 'base64')]));
}

// Counts the page's transfers in flight, so the test can let every download finish between frames.
// A transfer ends at its loadend, or when it is aborted: Chromium sends no event at all for an
// abort from the handler of the last progress event, which is where an oversized body is refused.
function countTransfers() {
  window.promoTestTransfers = 0;
  const counted = new WeakSet();
  const ended = (request) => {
    if (counted.delete(request))
      --window.promoTestTransfers;
  };
  const { send, abort } = XMLHttpRequest.prototype;
  XMLHttpRequest.prototype.send = function (...args) {
    counted.add(this);
    ++window.promoTestTransfers;
    this.addEventListener('loadend', () => ended(this));
    return send.apply(this, args);
  };
  XMLHttpRequest.prototype.abort = function () {
    ended(this);
    return abort.call(this);
  };
}

// Runs `count` frames one at a time, each after the transfers the one before started have ended.
function framesInStep(count) {
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  return (async () => {
    for (let frame = 0; frame < count; ++frame) {
      window.escapeRoom.frames(1);
      const until = performance.now() + 10000;
      while (window.promoTestTransfers > 0) {
        if (performance.now() > until)
          throw new Error('a download did not end within 10 s');
        await new Promise((resolve) => setTimeout(resolve, 1));
      }
      await settle();
    }
  })();
}

async function main() {
  const started = Date.now();
  const options = parseOptions(process.argv.slice(2),
    'node promo-test.js --site DIR --promo-site DIR --native NATIVE_BUILD_DIR --work DIR',
    ['--site', '--promo-site', '--native', '--work']);
  const program = path.join(options.native, 'desktop', 'escape-room');
  const folders = freshFolders(options.work, ['web', 'native', 'nativeData', 'offline', 'webStore', 'hostile']);
  const site = options['promo-site'];
  const lists = LISTS.map((list) => fs.readFileSync(path.join(site, 'quandrel', 'app_info', list), 'utf8'));
  const icons = lists.flatMap(listedIcons);
  const shot = 'title-icons.png';

  // The hostile site, for the second page: the first app's icons are damaged but listed with
  // their own digests (kept, and refused when drawn); the second app's small icon is over the
  // body limit, listed with its digest too (so only the limit keeps it out).
  const [damaged, oversized] = icons;
  const damagedIcon = (file) => fs.readFileSync(path.join(site, 'quandrel', 'app_info', file)).subarray(0, 60);
  const damagedNormal = damagedIcon('app_icon_' + damaged.index + '.png');
  const damagedHd = damagedIcon('app_icon_' + damaged.index + '-hd.png');
  const oversizedIcon = Buffer.alloc(BODY_LIMIT + 1024 * 1024, 0x89);
  const hostileAnswers = {
    [APP_INFO + LISTS[0]]: {
      body: lists[0].replace(damaged.normal, md5(damagedNormal)).replace(damaged.hd, md5(damagedHd))
        .replace(oversized.normal, md5(oversizedIcon)),
    },
    [APP_INFO + 'app_icon_' + damaged.index + '.png']: { body: damagedNormal },
    [APP_INFO + 'app_icon_' + damaged.index + '-hd.png']: { body: damagedHd },
    [APP_INFO + 'app_icon_' + oversized.index + '.png']: { body: oversizedIcon },
  };
  let hostile = false;
  const promo = await serve(site, {
    headers: { 'Access-Control-Allow-Origin': '*' },
    answer: (name) => (hostile ? hostileAnswers[name] : null),
  });
  const pages = await serve(path.resolve(options.site));
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [...CHROMIUM_FLAGS, '--host-resolver-rules=MAP ' + PROMO_HOST + ' 127.0.0.1:' + promo.port],
  });
  const openPage = async (errors, warnings) => {
    const page = await watchedPage(browser, { viewport: { width: 800, height: 1000 }, deviceScaleFactor: 1 }, errors,
      (text) => warnings.push(text));
    await page.addInitScript(countTransfers);
    await page.goto(pages.url + '?seed=' + SEED + '&lang=en&manual&ads=1');
    await page.evaluate(() => window.escapeRoom.ready);
    return page;
  };

  // The native driver plays the same frames. Its frames run far faster than any download, so a
  // screenshot after each of the first frames gives its downloads the time they take, as the page's
  // waits do; the page and the driver then see each download in the same frame, or nearly.
  const nativeScript = path.join(options.work, 'promo-start.txt');
  fs.writeFileSync(nativeScript, 'frames 1\nscreenshot pace.png\n'.repeat(DOWNLOAD_FRAMES)
    + 'frames ' + (SHOT_FRAME - DOWNLOAD_FRAMES) + '\nscreenshot ' + shot + '\nstate state.json\n');
  const common = ['--seed', String(SEED), '--lang', 'en'];
  const nativeRun = runNative(program, ['--script', nativeScript, ...common, '--data-dir', folders.nativeData,
    '--promo-server', 'http://127.0.0.1:' + promo.port + '/'], folders.native, 60000);
  const offlineRun = runNative(program, [...common, '--headless', '--offline', '--frames', String(SHOT_FRAME),
    '--screenshot', path.join(folders.offline, shot), '--data-dir', path.join(folders.offline, 'data')], folders.offline,
    60000);
  // Their failures are reported where they are awaited, after the first page.
  nativeRun.catch(() => {});
  offlineRun.catch(() => {});

  const errors = [];
  const hostileErrors = [];
  const hostileWarnings = [];
  const web = {};
  const hostilePage = {};
  try {
    const page = await openPage(errors, []);
    await page.evaluate(framesInStep, DOWNLOAD_FRAMES);
    web.caches = decoded(await page.evaluate(() => window.escapeRoom.cachesFiles()));
    web.frame = await page.evaluate((count) => window.escapeRoom.frames(count), SHOT_FRAME - DOWNLOAD_FRAMES);
    await canvasPicture(page, path.join(folders.web, shot));
    web.calls = await page.evaluate(() => window.escapeRoom.hostCalls());
    web.store = await page.evaluate(() => window.escapeRoom.storeFiles());
    web.banner = await page.evaluate(() => ({
      shown: !document.getElementById('ad-strip').hidden,
      text: document.getElementById('ad-strip-text').textContent,
    }));
    await nativeRun;
    await offlineRun;

    hostile = true;
    const bad = await openPage(hostileErrors, hostileWarnings);
    await bad.evaluate(framesInStep, DOWNLOAD_FRAMES);
    hostilePage.frame = await bad.evaluate((count) => window.escapeRoom.frames(count), SHOT_FRAME - DOWNLOAD_FRAMES);
    await canvasPicture(bad, path.join(folders.hostile, shot));
    hostilePage.caches = decoded(await bad.evaluate(() => window.escapeRoom.cachesFiles()));
    hostilePage.message = await bad.evaluate(() => document.getElementById('message-text').textContent
      + (document.getElementById('panel-veil').hidden ? '' : document.getElementById('panel-text').textContent));
  } finally {
    await browser.close();
    promo.server.close();
    pages.server.close();
  }

  const { check, finish } = checks('promotion');
  const iconFiles = icons.flatMap(({ index }) => ['app_info/app_icon_' + index + '.png', 'app_info/hd/app_icon_' + index + '.png']);
  const expected = [SETTINGS_FILE, ...LISTS.map((list) => 'app_info/' + list), ...iconFiles].sort();
  const siteFile = (name) => path.join(site, 'quandrel', name === SETTINGS_FILE ? 'ad_info' : '',
    name.replace(/^app_info\/hd\/(app_icon_[0-9]+)\.png$/, 'app_info/$1-hd.png'));

  check('the page reported no error on its console', errors.length ? errors.map((text) => '\n  ' + text).join('') : null);
  const names = Object.keys(web.caches).sort();
  check('every download was in the caches folder after ' + DOWNLOAD_FRAMES + ' frames, as the site serves it',
    JSON.stringify(names) !== JSON.stringify(expected) ? 'the caches hold ' + JSON.stringify(names)
      : expected.filter((name) => !web.caches[name].equals(fs.readFileSync(siteFile(name)))).join(', ') || null);
  check('the kept icons have the digests the lists give', icons.flatMap(({ index, normal, hd }) =>
    [['app_info/app_icon_' + index + '.png', normal], ['app_info/hd/app_icon_' + index + '.png', hd]])
    .filter(([name, digest]) => !web.caches[name] || md5(web.caches[name]) !== digest)
    .map(([name]) => name).join(', ') || null);
  const nativeCaches = filesBelow(path.join(folders.nativeData, 'caches'));
  check('the page\'s caches are the native program\'s', JSON.stringify(Object.keys(nativeCaches).sort()) !== JSON.stringify(names)
    ? 'native ' + JSON.stringify(Object.keys(nativeCaches).sort())
    : names.filter((name) => !nativeCaches[name].equals(web.caches[name])).join(', ') || null);

  // The caches folder is asked for whenever the game touches a download, so where those calls fall
  // follows the downloads' timing; every other call comes in the same order.
  const untimed = (calls) => calls.filter((call) => call !== 'GetCachesPath()');
  check('the page saw the native host calls, in order (leaving out GetCachesPath)',
    callsDifference(untimed(web.calls), untimed(nativeHostCalls(path.join(folders.native, 'state.json')))));
  const asked = new Set(web.calls.filter((call) => call.startsWith('IsInstalledApp(')));
  const notAsked = icons.filter(({ app }) => !asked.has('IsInstalledApp(jp.co.kestrowe.' + app + ')')).map(({ app }) => app);
  check('the page asked whether each listed app is installed', notAsked.length ? JSON.stringify(notAsked) : null);
  check('the game picks the network only the served settings name, and the page shows its place as "Ad space"',
    web.calls.includes('SelectViewAd(' + SERVED_NETWORK + ')') && web.banner.shown && web.banner.text === 'Ad space'
      ? null : JSON.stringify(web.banner) + '; ad calls ' + JSON.stringify(web.calls.filter((call) => call.startsWith('SelectViewAd('))));

  writeStore(web.store, folders.webStore);
  // When the list was fetched differs from run to run.
  const varying = ['time_app_info_download'];
  const webSaved = Object.keys(web.store).length ? await showSave(program, folders.webStore, varying) : null;
  const nativeSaved = await showSave(program, folders.nativeData, varying);
  check('the store the page kept has the served banner refresh time and is the native store',
    webSaved && webSaved.time_ad_refresh_time !== DEFAULT_AD_REFRESH && JSON.stringify(webSaved) === JSON.stringify(nativeSaved)
      ? null : 'page ' + JSON.stringify(webSaved) + '\n  native ' + JSON.stringify(nativeSaved));

  const webShot = path.join(folders.web, shot);
  check('frame ' + SHOT_FRAME + ', the title with its house ads, is the native frame',
    web.frame !== SHOT_FRAME ? 'the page is at frame ' + web.frame : pixelDifference(webShot, path.join(folders.native, shot)));
  const rows = differingRows(webShot, path.join(folders.offline, shot));
  check('the house ads are drawn: the title differs from the offline one in the icon row only',
    rows && rows.last < 130 ? null : 'rows ' + JSON.stringify(rows));

  check('a hostile site leaves the page running, with no error on its console',
    hostileErrors.length || hostilePage.frame !== SHOT_FRAME || hostilePage.message !== ''
      ? 'frame ' + hostilePage.frame + ', message ' + JSON.stringify(hostilePage.message) + hostileErrors.map((text) => '\n  ' + text).join('')
      : null);
  const hostileRows = differingRows(path.join(folders.hostile, shot), path.join(folders.offline, shot));
  check('from a hostile site the title still shows the house ads that passed',
    hostileRows && hostileRows.last < 130 ? null : 'rows ' + JSON.stringify(hostileRows));
  const kept = hostilePage.caches;
  const oversizedName = 'app_info/app_icon_' + oversized.index + '.png';
  const damagedName = 'app_info/app_icon_' + damaged.index + '.png';
  check('from a hostile site the page keeps what passed its check: the damaged icon, not the oversized one',
    kept[oversizedName] ? oversizedName + ' was kept (' + kept[oversizedName].length + ' bytes)'
      : !kept[damagedName] || !kept[damagedName].equals(damagedNormal) ? damagedName + ' is not the damaged icon'
        : iconFiles.filter((name) => name !== oversizedName && !kept[name]).join(', ') || null);
  check('the damaged icon was refused when drawn, and said so on the game\'s log',
    hostileWarnings.some((text) => text.includes('cannot load the picture /save/caches/app_info/hd/app_icon_' + damaged.index + '.png'))
      ? null : 'the warnings: ' + JSON.stringify(hostileWarnings));

  return finish(started, options.work);
}

runTest('promotion', TIME_LIMIT_MS, main);
