'use strict';
// Plays the game's web page in headless Chromium the way the desktop program plays it headless:
// the same flags (--script, --data-dir, --seed, --lang, --offline, --promo-server, --show-save,
// --headless --frames N --screenshot FILE), the same script language with the same meaning, and
// `state FILE` with the fields of the library's state report. The store of the data folder is put
// into the page's localStorage before the start and written back to the folder at the end, so the
// native program reads it (`--show-save` is the native program's own).
//
//   node page-player.js --site SITE_DIR --native NATIVE_BUILD_DIR [the desktop program's flags]
// scripts/escape-room-web gives the first two; see README "Playing in a web browser".
const fs = require('fs');
const path = require('path');
const childProcess = require('child_process');
const { parseScript } = require('./script-parser');

const NAME = 'escape-room-web';
const HEADLESS_DEFAULT_FRAMES = 60;
// A window where the page's whole scale is 2, as in the browser tests.
const VIEWPORT = { width: 800, height: 1000 };
const STORE_KEY_PREFIX = 'escape-room/';
// The files of the store a data folder holds: plain file names, as the page keeps them.
const PLAIN_FILE = /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/;
const SCRIPT_MISTAKE = 2;
const Phase = { began: 0, moved: 1, ended: 2, cancelled: 3 };

const USAGE = 'usage: ' + NAME + ' [--headless] [--frames N] [--screenshot FILE.png] [--script FILE] [--promo-server URL] [--data-dir DIR]\n'
  + '       [--lang ja|en] [--offline] [--seed N]\n'
  + '       ' + NAME + ' --show-save [--data-dir DIR]\n'
  + 'Plays the web page in headless Chromium, as the desktop program plays headless:\n'
  + '  --headless           run without a window (always so here), 60 frames unless --frames\n'
  + '  --frames N           stop after N frames\n'
  + '  --screenshot FILE    write the last frame as a PNG when stopping\n'
  + '  --script FILE        play a script: wait S, frames N, tap X Y, down/move/up X Y [FINGER],\n'
  + '                       cancel [FINGER], back, background, foreground, quit, screenshot FILE,\n'
  + '                       state FILE (view points of the 320 x 480 screen; see the README)\n'
  + '  --promo-server URL   fetch the ad settings and the app catalogue from this server\n'
  + '  --data-dir DIR       the folder of the store, put into the page\'s localStorage and written\n'
  + '                       back at the end (default $XDG_DATA_HOME/escape-room, ~/.local/share/escape-room)\n'
  + '  --lang ja|en         the language of the texts (default: from LANG)\n'
  + '  --offline            tell the game there is no network\n'
  + '  --seed N             seed the game\'s random numbers with N instead of the clock\n'
  + '  --show-save          print the saved progress and settings as JSON, changing nothing\n';

class Mistake extends Error {}

// The desktop program's command line, read by its rules; `site` and `native` come first from the wrapper.
function parseCommandLine(argv) {
  const options = { headless: false, offline: false, showSave: false, help: false };
  for (let index = 0; index < argv.length; ++index) {
    const argument = argv[index];
    const value = () => (index + 1 < argv.length ? argv[++index] : null);
    const need = (ok, what) => {
      if (!ok)
        throw new Mistake(what);
    };
    switch (argument) {
    case '--site':
    case '--native': {
      const text = value();
      need(text, argument + ' needs a folder');
      options[argument.slice(2)] = path.resolve(text);
      break;
    }
    case '--headless':
      options.headless = true;
      break;
    case '--frames': {
      const text = value();
      need(text !== null && /^[0-9]+$/.test(text) && Number(text) > 0 && Number(text) <= 0x7FFFFFFF,
        '--frames needs a whole number of frames above 0');
      options.frames = Number(text);
      break;
    }
    case '--screenshot': {
      const text = value();
      need(text, '--screenshot needs a file name');
      options.screenshot = text;
      break;
    }
    case '--script': {
      const text = value();
      need(text, '--script needs a file name');
      options.script = text;
      options.headless = true;
      break;
    }
    case '--promo-server': {
      const text = value();
      need(text !== null && /^https?:\/\//.test(text), '--promo-server needs an http:// or https:// URL');
      options.promoServer = text;
      break;
    }
    case '--data-dir': {
      const text = value();
      need(text, '--data-dir needs a folder');
      options.dataDir = text;
      break;
    }
    case '--lang': {
      const text = value();
      need(text === 'ja' || text === 'en', '--lang needs ja or en');
      options.language = text;
      break;
    }
    case '--seed': {
      const text = value();
      need(text !== null && /^[0-9]+$/.test(text) && Number(text) <= 0xFFFFFFFF,
        '--seed needs a whole number from 0 to 4294967295');
      options.seed = Number(text);
      break;
    }
    case '--offline':
      options.offline = true;
      break;
    case '--show-save':
      options.showSave = true;
      break;
    case '--help':
    case '-h':
      options.help = true;
      break;
    default:
      throw new Mistake('unknown argument: ' + argument);
    }
  }
  return options;
}

// The desktop's data folder: --data-dir, else the XDG one (only an absolute path counts).
function dataFolder(options) {
  if (options.dataDir)
    return options.dataDir;
  const xdg = process.env.XDG_DATA_HOME;
  if (xdg && xdg.startsWith('/'))
    return path.join(xdg, 'escape-room');
  if (process.env.HOME)
    return path.join(process.env.HOME, '.local', 'share', 'escape-room');
  throw new Error('no home folder is set (HOME)');
}

// Makes the folder and shows that files land in it, as the desktop does before it starts.
function prepareWritableFolder(folder) {
  fs.mkdirSync(folder, { recursive: true });
  const probe = path.join(folder, '.write-test-' + process.pid);
  fs.writeFileSync(probe, NAME + '\n');
  fs.rmSync(probe);
}

// The store's files in `folder`: name -> base64.
function readStore(folder) {
  const files = {};
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    if (entry.isFile() && PLAIN_FILE.test(entry.name))
      files[entry.name] = fs.readFileSync(path.join(folder, entry.name)).toString('base64');
  }
  return files;
}

// Writes the files the page keeps into `folder`, each through a temporary file and a rename so
// that no file is ever half written, and removes the files it had that the page no longer keeps.
function writeStore(folder, kept, before) {
  for (const [name, contents] of Object.entries(kept)) {
    if (!PLAIN_FILE.test(name))
      continue;
    const file = path.join(folder, name);
    const temporary = file + '.' + NAME + '-' + process.pid;
    fs.writeFileSync(temporary, Buffer.from(contents, 'base64'));
    fs.renameSync(temporary, file);
  }
  for (const name of Object.keys(before)) {
    if (!(name in kept))
      fs.rmSync(path.join(folder, name), { force: true });
  }
}

// The script's steps, or an exit: the desktop's messages for a file that is missing or wrong.
function readScript(file) {
  let stat = null;
  try {
    stat = fs.statSync(file);
  } catch (problem) {
    // Reported below as no such file.
  }
  if (!stat || !stat.isFile()) {
    console.error(NAME + ': cannot play the script ' + file + ': '
      + (stat && stat.isDirectory() ? 'it is a folder, not a file' : 'there is no such file'));
    return { status: 1 };
  }
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch (problem) {
    console.error(NAME + ': cannot read the script ' + file);
    return { status: 1 };
  }
  const script = parseScript(text);
  if (script.error) {
    console.error(NAME + ': ' + file + ':' + script.errorLine + ': ' + script.error);
    return { status: SCRIPT_MISTAKE };
  }
  return { steps: script.steps };
}

// What the page does for one step of a script, inside the page: one round trip a step. The answer
// is { ended } and, for a screenshot or a state, what to write.
function stepInPage({ step, phase, fingerAt, yieldEachFrame }) {
  const room = window.escapeRoom;
  // While the game is online, the downloads it started land between frames, as they do beside the
  // desktop's frames (which its own thread fetches for).
  const frames = async (count) => {
    if (!yieldEachFrame)
      return room.frames(count);
    const channel = new MessageChannel();
    const nextTask = () => new Promise((resolve) => {
      channel.port1.onmessage = resolve;
      channel.port2.postMessage(null);
    });
    for (let frame = 0; frame < count && !room.hasEnded(); ++frame) {
      room.frames(1);
      await nextTask();
    }
    return room.frameNumber();
  };
  const touch = (touchPhase, point) => {
    room.touchInView(touchPhase, step.finger, point.x, point.y);
    return frames(1);
  };
  return (async () => {
    const answer = {};
    switch (step.kind) {
    case 'frames':
      await frames(step.frames);
      break;
    case 'down':
      await touch(phase.began, step);
      break;
    case 'move':
      await touch(phase.moved, step);
      break;
    case 'up':
      await touch(phase.ended, step);
      break;
    case 'cancel':
      await touch(phase.cancelled, fingerAt || { x: 0, y: 0 });
      break;
    case 'tap':
      await touch(phase.began, step);
      await touch(phase.ended, step);
      break;
    case 'back':
      room.backKey();
      await frames(1);
      break;
    case 'background':
      room.background();
      break;
    case 'foreground':
      room.foreground();
      await frames(1);
      break;
    case 'screenshot':
      answer.picture = room.framePicture();
      break;
    case 'state':
      answer.state = room.stateReport();
      break;
    }
    answer.ended = room.hasEnded();
    return answer;
  })();
}

function writeFile(file, contents) {
  try {
    fs.writeFileSync(file, contents);
    return true;
  } catch (problem) {
    return false;
  }
}

function pictureBytes(dataUrl) {
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}

// Plays the steps; the run's status (0, or 1 when a file could not be written).
async function playSteps(page, steps, scriptPath, online) {
  // Where each finger last touched, so that a cancel happens where the finger is.
  const fingers = new Map();
  for (const step of steps) {
    if (step.kind === 'quit')
      return 0;
    const answer = await page.evaluate(stepInPage,
      { step, phase: Phase, fingerAt: fingers.get(step.finger) || null, yieldEachFrame: online });
    if (step.kind === 'down' || step.kind === 'move' || step.kind === 'tap')
      fingers.set(step.finger, { x: step.x, y: step.y });
    if (step.kind === 'up' || step.kind === 'cancel' || step.kind === 'tap')
      fingers.delete(step.finger);
    const failed = (what) => {
      console.error(NAME + ': ' + scriptPath + ':' + step.line + ': cannot write the ' + what + ' ' + step.path);
      return 1;
    };
    if (step.kind === 'screenshot' && !writeFile(step.path, pictureBytes(answer.picture)))
      return failed('screenshot');
    if (step.kind === 'state' && (answer.state === null || !writeFile(step.path, answer.state)))
      return failed('state');
    if (answer.ended)
      return 0;
  }
  // The end of a script is the player closing the window.
  return 0;
}

function pageAddress(url, options) {
  const parameters = new URLSearchParams();
  if (options.seed !== undefined)
    parameters.set('seed', String(options.seed));
  parameters.set('lang', options.language || ((process.env.LANG || '').startsWith('ja') ? 'ja' : 'en'));
  if (options.offline)
    parameters.set('offline', '');
  if (options.promoServer)
    parameters.set('promo', options.promoServer);
  parameters.set('manual', '');
  parameters.set('record', '');
  return url + '?' + parameters.toString();
}

// The page's console and failures, on this program's standard error.
function forwardConsole(page) {
  page.on('console', (message) => console.error(message.text()));
  page.on('pageerror', (error) => console.error(NAME + ': the page: ' + String(error)));
}

async function play(options) {
  const { chromium } = require('playwright-core');
  const { CHROMIUM_FLAGS, serve, findChromium } = require('./web-test-support');
  let folder = options.dataDir || '';
  try {
    folder = dataFolder(options);
    prepareWritableFolder(folder);
  } catch (problem) {
    console.error(NAME + ': cannot keep the game\'s progress in the data folder ' + folder + ': ' + problem.message
      + '\nChoose a folder that can be written with --data-dir DIR.');
    return 1;
  }
  let steps = null;
  if (options.script) {
    const script = readScript(options.script);
    if (!script.steps)
      return script.status;
    steps = script.steps;
  }
  const before = readStore(folder);
  const site = await serve(options.site);
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_FLAGS });
  try {
    const page = await browser.newPage({ viewport: VIEWPORT, deviceScaleFactor: 1 });
    forwardConsole(page);
    if (options.promoServer) {
      // The page's downloads from another origin need that server's leave (CORS); here the player
      // fetches them itself and hands them over with it, as a native download needs none.
      const base = options.promoServer.endsWith('/') ? options.promoServer : options.promoServer + '/';
      await page.route((url) => url.href.startsWith(base), async (route) => {
        try {
          const response = await route.fetch();
          await route.fulfill({ response, headers: { ...response.headers(), 'access-control-allow-origin': '*' } });
        } catch (problem) {
          await route.abort();
        }
      });
    }
    await page.addInitScript(([prefix, files]) => {
      for (const [name, contents] of Object.entries(files))
        localStorage.setItem(prefix + name, contents);
    }, [STORE_KEY_PREFIX, before]);
    await page.goto(pageAddress(site.url, options));
    await page.evaluate(() => window.escapeRoom.ready);
    let status = 0;
    if (steps)
      status = await playSteps(page, steps, options.script, !options.offline);
    else
      await page.evaluate(stepInPage, { step: { kind: 'frames', frames: options.frames || HEADLESS_DEFAULT_FRAMES },
        phase: Phase, fingerAt: null, yieldEachFrame: !options.offline });
    if (status === 0 && options.screenshot) {
      const answer = await page.evaluate(stepInPage, { step: { kind: 'screenshot' }, phase: Phase, fingerAt: null });
      if (!writeFile(options.screenshot, pictureBytes(answer.picture))) {
        console.error(NAME + ': cannot write the screenshot ' + options.screenshot);
        status = 1;
      }
    }
    // Leaving the page, however the run ended, is the background, which saves.
    await page.evaluate(() => window.escapeRoom.background());
    writeStore(folder, await page.evaluate(() => window.escapeRoom.storeFiles()), before);
    return status;
  } finally {
    await browser.close();
    site.server.close();
  }
}

// The native program's look inside the store: the stores are the same files.
function showSave(options) {
  const program = path.join(options.native || '', 'desktop', 'escape-room');
  const args = ['--show-save', ...(options.dataDir ? ['--data-dir', options.dataDir] : [])];
  const run = childProcess.spawnSync(program, args, { stdio: 'inherit' });
  if (run.error) {
    console.error(NAME + ': cannot run ' + program + ': ' + run.error.message);
    return 1;
  }
  return run.status === null ? 1 : run.status;
}

async function main(argv) {
  let options;
  try {
    options = parseCommandLine(argv);
  } catch (problem) {
    if (!(problem instanceof Mistake))
      throw problem;
    process.stderr.write(NAME + ': ' + problem.message + '\n' + USAGE);
    return 2;
  }
  if (options.help) {
    process.stdout.write(USAGE);
    return 0;
  }
  if (options.showSave)
    return showSave(options);
  if (!options.site || !fs.existsSync(path.join(options.site, 'escape-room.js'))) {
    console.error(NAME + ': no web build in ' + options.site + ' (scripts/escape-room-web builds one)');
    return 1;
  }
  return play(options);
}

if (require.main === module) {
  main(process.argv.slice(2)).then((status) => {
    process.exitCode = status;
  }, (problem) => {
    console.error(NAME + ': ' + (problem && problem.stack ? problem.stack : problem));
    process.exitCode = 1;
  });
}

module.exports = { main, playSteps };
