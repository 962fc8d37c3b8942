'use strict';
// The whole game under the page's script player against the desktop driver: both play
// desktop/scripts/walkthrough.txt, with a `state` after each of its screenshots, with one seed,
// offline, each from a fresh data folder. It checks that
//   - every screenshot of the page is the driver's, pixel for pixel;
//   - every state the page's player wrote is the driver's, field for field;
//   - the run reached the ending: at the end the exit door is open (flag 19 is 3);
//   - the store the player wrote back into its data folder is the one the driver kept.
// It prints how long the page's run took: the whole walkthrough in headless Chromium.
//
//   node walkthrough-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR
const fs = require('fs');
const path = require('path');
const { pixelDifference, runNative, showSave, parseOptions, freshFolders, checks, runTest } = require('./web-test-support');
const { parseScript } = require('./script-parser');

const SOURCE_DIR = path.resolve(__dirname, '..', '..');
const WALKTHROUGH = path.join(SOURCE_DIR, 'desktop', 'scripts', 'walkthrough.txt');
const PLAYER = path.join(__dirname, 'page-player.js');
const FLAGS = ['--seed', '1', '--offline', '--lang', 'en'];
// Game flag 19, the exit door: 3 once it is open.
const DOOR_FLAG = 19;
const DOOR_OPEN = 3;
const TIME_LIMIT_MS = 5 * 60 * 1000;

// The walkthrough with a state file after each screenshot, named after it: its text and the names.
function withStates(text) {
  const lines = [];
  const names = [];
  for (const line of text.split('\n')) {
    lines.push(line);
    const words = line.replace(/#.*/, '').trim().split(/\s+/);
    if (words[0] === 'screenshot') {
      const name = words[1].replace(/\.png$/, '');
      lines.push('state ' + name + '.json');
      names.push(name);
    }
  }
  return { text: lines.join('\n'), names };
}

// The first field where two states differ, or null.
function stateDifference(pageText, nativeText) {
  const page = JSON.parse(pageText);
  const native = JSON.parse(nativeText);
  const fields = [...new Set([...Object.keys(native), ...Object.keys(page)])];
  const field = fields.find((name) => JSON.stringify(page[name]) !== JSON.stringify(native[name]));
  if (field === undefined)
    return Object.keys(page).join() === Object.keys(native).join() ? null : 'the fields come in another order';
  return field + ': page ' + JSON.stringify(page[field]) + ', native ' + JSON.stringify(native[field]);
}

async function main() {
  const started = Date.now();
  const options = parseOptions(process.argv.slice(2), 'node walkthrough-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR',
    ['--site', '--native', '--work']);
  const folders = freshFolders(options.work, ['web', 'native']);
  const program = path.join(options.native, 'desktop', 'escape-room');
  const script = withStates(fs.readFileSync(WALKTHROUGH, 'utf8'));
  const scriptFile = path.join(options.work, 'walkthrough-states.txt');
  fs.writeFileSync(scriptFile, script.text);
  if (parseScript(script.text).error || script.names.length === 0)
    throw new Error(WALKTHROUGH + ' does not read as a script with screenshots');

  const dataOf = (folder) => path.join(folder, 'data');
  let pageSeconds = 0;
  const pageRun = (async () => {
    const begun = Date.now();
    await runNative(process.execPath, [PLAYER, '--site', options.site, '--native', options.native, '--script', scriptFile,
      ...FLAGS, '--data-dir', dataOf(folders.web)], folders.web);
    pageSeconds = (Date.now() - begun) / 1000;
  })();
  await Promise.all([pageRun, runNative(program, ['--script', scriptFile, ...FLAGS, '--data-dir', dataOf(folders.native)],
    folders.native)]);

  const { check, finish } = checks('walkthrough');
  const read = (folder, file) => (fs.existsSync(path.join(folder, file)) ? fs.readFileSync(path.join(folder, file), 'utf8') : null);
  for (const name of script.names) {
    check(name + '.png of the page is the native frame',
      pixelDifference(path.join(folders.web, name + '.png'), path.join(folders.native, name + '.png')));
    const pageState = read(folders.web, name + '.json');
    const nativeState = read(folders.native, name + '.json');
    check(name + '.json of the page is the native state',
      pageState === null || nativeState === null ? 'a state is missing' : stateDifference(pageState, nativeState));
  }
  const last = JSON.parse(read(folders.web, script.names.at(-1) + '.json'));
  check('the page\'s run escaped the room: the exit door is open at the end',
    last.flags[DOOR_FLAG - 1] === DOOR_OPEN ? null : 'flag ' + DOOR_FLAG + ' is ' + last.flags[DOOR_FLAG - 1]);
  const pageSaved = await showSave(program, dataOf(folders.web));
  const nativeSaved = await showSave(program, dataOf(folders.native));
  check('the store the player wrote back is the native store',
    pageSaved.saved && JSON.stringify(pageSaved) === JSON.stringify(nativeSaved) ? null
      : 'page ' + JSON.stringify(pageSaved) + '\n  native ' + JSON.stringify(nativeSaved));
  console.log('walkthrough test: the page played the walkthrough in ' + pageSeconds.toFixed(1) + ' s');
  return finish(started, options.work);
}

runTest('walkthrough', TIME_LIMIT_MS, main);
