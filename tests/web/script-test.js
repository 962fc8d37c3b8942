'use strict';
// The page's script player reads scripts as the desktop driver does: for each script of a table
// (a wrong line, a number at the edge of what is taken, a file that is missing or a folder, a
// screenshot or a state that cannot be written), both
// programs are run and must stop with the same exit status and the same message after their
// names, "FILE:LINE: what is wrong"; a line both take shows as the error moving on to the next
// line. No browser is needed: the player reads its script before it opens one.
//
//   node script-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR
const fs = require('fs');
const path = require('path');
const { runProgram, parseOptions, freshFolders, checks, runTest } = require('./web-test-support');

const PLAYER = path.join(__dirname, 'page-player.js');
const TIME_LIMIT_MS = 2 * 60 * 1000;
// Ends the scripts whose first lines are taken, so that both stop on it.
const STOP = '\nbogus\n';

const CASES = [
  ['wait', 'wait'],
  ['wait below zero', 'wait -1'],
  ['wait over an hour', 'wait 3601'],
  ['wait of a fraction, and a blank and a comment line before the wrong one', 'wait .5\n\n# a comment\nframes 1.5'],
  ['wait with a plus', 'wait +1'],
  ['wait in hexadecimal', 'wait 0x10'],
  ['wait without end', 'wait inf'],
  ['wait of a number too small for a double', 'wait 1e-400'],
  ['wait of a subnormal number', 'wait 1e-310' + STOP],
  ['wait with an exponent', 'wait 1E2' + STOP],
  ['frames of none', 'frames 0'],
  ['frames over an hour', 'frames 216001'],
  ['frames in an exponent', 'frames 1e2' + STOP],
  ['tap of one number', 'tap 1'],
  ['tap with a finger', 'tap 1 2 3'],
  ['tap of words', 'tap a b'],
  ['tap beyond a float', 'tap 3.4028235e38 0'],
  ['down with finger 11', 'down 1 2 11'],
  ['down with finger +1', 'down 1 2 +1'],
  ['down with finger 01', 'down 1 2 01' + STOP],
  ['move with too much', 'move 1 2 3 4'],
  ['up of one number', 'up 1'],
  ['cancel of two fingers', 'cancel 1 2'],
  ['cancel of finger 0', 'cancel 0'],
  ['back with a word', 'back now'],
  ['quit with a number', 'quit 1'],
  ['screenshot without a file', 'screenshot'],
  ['state of two files', 'state a b'],
  ['a command neither knows', 'jump 1'],
  ['tabs and a carriage return', '\ttap\t1\t2\r\nfly'],
  // These two play: the page is opened, and the file fails when it is written.
  ['a screenshot into no folder', 'frames 1\nscreenshot no-such-folder/shot.png'],
  ['a state into no folder', 'frames 1\nstate no-such-folder/state.json'],
];

async function main() {
  const started = Date.now();
  const options = parseOptions(process.argv.slice(2), 'node script-test.js --site DIR --native NATIVE_BUILD_DIR --work DIR',
    ['--site', '--native', '--work']);
  const folders = freshFolders(options.work, ['scripts', 'native', 'web', 'a-folder.txt']);
  const program = path.join(options.native, 'desktop', 'escape-room');
  const scripts = CASES.map(([what, text], index) => {
    const file = path.join('..', 'scripts', 'case-' + (index + 1) + '.txt');
    fs.writeFileSync(path.join(folders.native, file), text);
    return { what, file };
  });
  scripts.push({ what: 'a script that is not there', file: 'missing.txt' });
  scripts.push({ what: 'a script that is a folder', file: folders['a-folder.txt'] });

  // The message after the program's name, on the last line the program itself wrote (the page's
  // console comes on the player's standard error too).
  const message = (run, name) => {
    const own = run.errors.split('\n').filter((line) => line.startsWith(name + ': '));
    return own.length ? own.at(-1).slice(name.length + 2) : '(no message)';
  };
  // The cases run at once, each with a data folder of its own: a game keeps its folder to itself.
  const flags = (folder, index) => ['--seed', '1', '--offline', '--data-dir', path.join(folder, 'data-' + (index + 1))];
  const runs = await Promise.all(scripts.map(({ file }, index) => Promise.all([
    runProgram(program, ['--script', file, ...flags(folders.native, index)], folders.native),
    runProgram(process.execPath, [PLAYER, '--site', options.site, '--script', file, ...flags(folders.web, index)], folders.native),
  ])));

  const { check, finish } = checks('script');
  scripts.forEach(({ what }, index) => {
    const [native, page] = runs[index];
    check(what + ': the player stops as the driver does',
      native.status === 0 ? 'the driver played it' : native.status !== page.status || message(native, 'escape-room') !== message(page, 'escape-room-web')
        ? 'driver ' + native.status + ' "' + message(native, 'escape-room') + '", player ' + page.status + ' "'
          + message(page, 'escape-room-web') + '"' : null);
  });
  return finish(started, options.work);
}

runTest('script', TIME_LIMIT_MS, main);
