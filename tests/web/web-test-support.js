'use strict';
// What the browser tests share: a static file server on the loopback, finding Chromium, a page
// whose console is watched, comparing two frames pixel for pixel, taking the canvas's picture,
// writing out the store a page kept, running the native program and reading its store, the command
// line, the work folders, and the checks and the run of a test.
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { PNG } = require('pngjs');

const CHROMIUM_FLAGS = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run'];
const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Serves the files below `root` on 127.0.0.1 at a free port. `headers` go with every answer;
// `answer(name)`, when given, may answer a path itself with { status, body } (a Buffer or text),
// or leave it to the files by returning nothing. `served` lists the paths asked for, in order.
function serve(root, { headers = {}, answer = null } = {}) {
  const served = [];
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch (problem) {
      name = '/';
    }
    served.push(name);
    const own = answer && answer(name);
    if (own) {
      response.writeHead(own.status || 200, { 'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-store', ...headers });
      response.end(own.body);
      return;
    }
    if (name.endsWith('/'))
      name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain', ...headers });
      response.end('not found');
      return;
    }
    response.writeHead(200, {
      'Content-Type': CONTENT_TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
      ...headers,
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({
      server,
      port: server.address().port,
      url: 'http://127.0.0.1:' + server.address().port + '/',
      served,
    }));
  });
}

function findChromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (folder && fs.existsSync(candidate))
        return candidate;
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps.sh installs it; or set CHROMIUM)');
}

// How two pictures differ: { size } when their sizes do, else the number of pixels that differ
// with the first of them and the first and last rows they lie in.
function comparePictures(fileA, fileB) {
  const a = PNG.sync.read(fs.readFileSync(fileA));
  const b = PNG.sync.read(fs.readFileSync(fileB));
  if (a.width !== b.width || a.height !== b.height)
    return { size: a.width + ' x ' + a.height + ' against ' + b.width + ' x ' + b.height };
  const found = { count: 0, first: null, firstRow: -1, lastRow: -1 };
  for (let offset = 0; offset < a.data.length; offset += 4) {
    if (a.data.readUInt32BE(offset) !== b.data.readUInt32BE(offset)) {
      const pixel = offset / 4;
      const row = Math.floor(pixel / a.width);
      if (found.count++ === 0) {
        found.first = '(' + (pixel % a.width) + ', ' + row + ')';
        found.firstRow = row;
      }
      found.lastRow = row;
    }
  }
  return found;
}

// Where two pictures differ, or null when they are the same pixel for pixel.
function pixelDifference(fileA, fileB) {
  const found = comparePictures(fileA, fileB);
  if (found.size)
    return found.size;
  return found.count === 0 ? null : found.count + ' pixels differ, the first at ' + found.first;
}

// The pixel rows where two pictures differ, as { first, last } (all of them when the sizes do), or null.
function differingRows(fileA, fileB) {
  const found = comparePictures(fileA, fileB);
  if (found.size)
    return { first: 0, last: Infinity, size: found.size };
  return found.count === 0 ? null : { first: found.firstRow, last: found.lastRow };
}

// The game's frame as the page got it (the canvas shows it scaled to the window), written to `file` as a PNG.
async function canvasPicture(page, file) {
  const url = await page.evaluate(() => window.escapeRoom.framePicture());
  fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// Writes the store the page kept (file name -> base64) into `folder`, for the native program to load.
function writeStore(files, folder) {
  for (const [name, contents] of Object.entries(files)) {
    if (!/^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(name))
      throw new Error('the page kept a file with a name that is not a plain file name: ' + JSON.stringify(name));
    fs.writeFileSync(path.join(folder, name), Buffer.from(contents, 'base64'));
  }
}

// Runs a program without blocking this process (which may be serving its downloads): a promise of
// { status, output, errors } (its exit status, standard output and standard error); refused when it
// cannot start or takes over `timeLimitMs`.
function runProgram(program, args, folder, timeLimitMs = 120000) {
  return new Promise((resolve, reject) => {
    const child = childProcess.spawn(program, args, {
      cwd: folder,
      env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
    });
    let output = '';
    let errors = '';
    child.stdout.setEncoding('utf8');
    child.stderr.setEncoding('utf8');
    child.stdout.on('data', (data) => { output += data; });
    child.stderr.on('data', (data) => { errors += data; });
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      child.kill();
    }, timeLimitMs);
    child.on('error', reject);
    child.on('close', (status) => {
      clearTimeout(timer);
      if (timedOut)
        reject(new Error(program + ' ' + args.join(' ') + ': no end after ' + timeLimitMs / 1000 + ' s\n' + output + errors));
      else
        resolve({ status, output, errors });
    });
  });
}

// Runs the native program (or another) as `runProgram` does: a promise of its standard output,
// refused with all it wrote when it fails.
async function runNative(program, args, folder, timeLimitMs = 120000) {
  const run = await runProgram(program, args, folder, timeLimitMs);
  if (run.status !== 0)
    throw new Error(program + ' ' + args.join(' ') + ': exit status ' + run.status + '\n' + run.output + run.errors);
  return run.output;
}

// The store in `dataDir` as the native program reads it, without where it lies and the `varying`
// fields, which differ from run to run.
async function showSave(program, dataDir, varying = []) {
  const saved = JSON.parse(await runNative(program, ['--show-save', '--data-dir', dataDir], dataDir));
  // Where the store lies differs from folder to folder; what it holds and which file it came from
  // do not.
  for (const field of ['store', 'loaded_from', ...varying])
    delete saved[field];
  for (const file of saved.files || [])
    file.path = path.basename(file.path);
  return saved;
}

// A new page of `browser` (each in a context of its own, so with a localStorage of its own) whose
// console errors and uncaught exceptions go to `errors`, and its warnings to `onWarning`.
async function watchedPage(browser, options, errors, onWarning) {
  const page = await browser.newPage(options);
  page.on('console', (message) => {
    if (message.type() === 'error')
      errors.push(message.text());
    else if (message.type() === 'warning')
      onWarning(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  return page;
}

// The host calls in the native driver's state report, as the page lists them: "Method(arg,arg)".
function nativeHostCalls(stateFile) {
  return JSON.parse(fs.readFileSync(stateFile, 'utf8')).host_calls.map((call) =>
    call.method + '(' + call.arguments.map((value) => value === null ? '<null>' : String(value)).join(',') + ')');
}

// Where the page's host calls part from the native ones, or null when they are the same.
function callsDifference(pageCalls, nativeCalls) {
  const first = nativeCalls.findIndex((line, index) => pageCalls[index] !== line);
  if (first < 0 && pageCalls.length === nativeCalls.length)
    return null;
  const at = first < 0 ? nativeCalls.length : first;
  return 'call ' + at + ': page ' + JSON.stringify(pageCalls[at]) + ', native ' + JSON.stringify(nativeCalls[at]);
}

// The command line's "--name value" pairs as { name: absolute path }; each of `required` must be
// there, `optional` may be, anything else is an error that shows `usage`.
function parseOptions(argv, usage, required, optional = []) {
  const options = {};
  for (let index = 0; index < argv.length; index += 2) {
    const name = argv[index];
    const value = argv[index + 1];
    if (![...required, ...optional].includes(name) || value === undefined)
      throw new Error('usage: ' + usage);
    options[name.slice(2)] = path.resolve(value);
  }
  for (const name of required) {
    if (!options[name.slice(2)])
      throw new Error(name + ' is missing');
  }
  return options;
}

// Each of `names` as an empty folder below `work`: name -> its path.
function freshFolders(work, names) {
  const folders = {};
  for (const name of names) {
    folders[name] = path.join(work, name);
    fs.rmSync(folders[name], { recursive: true, force: true });
    fs.mkdirSync(folders[name], { recursive: true });
  }
  return folders;
}

// The checks of a test: `check(what, problem)` prints ok, or FAIL with the problem when there is
// one; `skip(what, why)` prints a check that cannot run yet and why; `finish` prints the summary
// and gives the exit status.
function checks(label) {
  const results = [];
  let skipped = 0;
  return {
    check(what, problem) {
      results.push(!problem);
      console.log((problem ? 'FAIL: ' : 'ok: ') + what + (problem ? ': ' + problem : ''));
    },
    skip(what, why) {
      ++skipped;
      console.log('skipped: ' + what + ': ' + why);
    },
    finish(started, work) {
      const failed = results.filter((ok) => !ok).length;
      console.log(label + ' test: ' + ((Date.now() - started) / 1000).toFixed(1) + ' s wall time; frames in ' + work);
      console.log(label + ': ' + (results.length - failed) + ' passed, ' + failed + ' failed'
        + (skipped ? ', ' + skipped + ' skipped' : ''));
      return failed === 0 ? 0 : 1;
    },
  };
}

// Runs a test's `main` (a promise of its exit status), and ends it after `timeLimitMs` at the latest.
function runTest(label, timeLimitMs, main) {
  setTimeout(() => {
    console.error(label + ' test: no end after ' + timeLimitMs / 1000 + ' s');
    process.exit(1);
  }, timeLimitMs).unref();
  main().then((status) => {
    process.exitCode = status;
  }, (problem) => {
    console.error(label + ' test: ' + (problem && problem.stack ? problem.stack : problem));
    console.log(label + ': 0 passed, 1 failed');
    process.exitCode = 1;
  });
}

module.exports = {
  CHROMIUM_FLAGS, serve, findChromium, watchedPage, pixelDifference, differingRows, canvasPicture, writeStore, nativeHostCalls,
  callsDifference, runProgram, runNative, showSave, parseOptions, freshFolders, checks, runTest,
};
