'use strict';
// Runs the browser build of the frame replay (build/web/bench/FrameReplay.js, made by the web
// preset) in headless Chromium and prints its table, as the native bench/FrameReplay prints its own.
//
//   node bench/frame-replay-browser.js [BUILD_DIR]      (default build/web)
//
// It takes Playwright from the browser tests' packages: run `npm ci` in tests/web first (their
// tests/web/run.sh does). The replay exits with status 1 when its span loops gave other pixels
// than the portable ones; so does this script.
const fs = require('fs');
const http = require('http');
const path = require('path');

const SOURCE_DIR = path.resolve(__dirname, '..');
const { chromium } = require(path.join(SOURCE_DIR, 'tests', 'web', 'node_modules', 'playwright-core'));
const { CHROMIUM_FLAGS, findChromium } = require(path.join(SOURCE_DIR, 'tests', 'web', 'web-test-support'));

const TIME_LIMIT_MS = 5 * 60 * 1000;
const CONTENT_TYPES = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
// The module's output goes to the console, line by line; its exit status is posted back.
const PAGE = `<!doctype html><meta charset="utf-8"><title>FrameReplay</title><script>
var Module = { print: (line) => console.log(line), printErr: (line) => console.error(line),
  onExit: (status) => console.log('exit status ' + status) };
</script><script src="FrameReplay.js"></script>`;

async function main() {
  const folder = path.resolve(process.argv[2] || path.join(SOURCE_DIR, 'build', 'web'), 'bench');
  if (!fs.existsSync(path.join(folder, 'FrameReplay.js')))
    throw new Error('no frame replay in ' + folder + ' (cmake --preset web && cmake --build --preset web)');
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '');
    if (name === '') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(PAGE);
      return;
    }
    const file = path.join(folder, path.basename(name));
    if (!fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': CONTENT_TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const browser = await chromium.launch({ executablePath: findChromium(), args: CHROMIUM_FLAGS });
  let status = null;
  try {
    const page = await browser.newPage();
    const finished = new Promise((resolve) => {
      page.on('console', (message) => {
        const text = message.text();
        const exit = /^exit status (\d+)$/.exec(text);
        if (exit) {
          resolve(Number(exit[1]));
          return;
        }
        (message.type() === 'error' ? process.stderr : process.stdout).write(text + '\n');
        // The replay's last line, in case the module's exit is not reported.
        const last = /^FrameReplay: (done|failed)$/.exec(text);
        if (last)
          resolve(last[1] === 'done' ? 0 : 1);
      });
      page.on('pageerror', (error) => {
        process.stderr.write(String(error) + '\n');
        resolve(1);
      });
    });
    console.log((await browser.version()) + ', WebAssembly');
    await page.goto('http://127.0.0.1:' + server.address().port + '/');
    let timer;
    status = await Promise.race([finished, new Promise((resolve) => { timer = setTimeout(() => resolve(null), TIME_LIMIT_MS); })]);
    clearTimeout(timer);
  } finally {
    await browser.close();
    // Kept-alive connections would hold the process open after the server stops listening.
    server.close();
    server.closeAllConnections();
  }
  if (status === null)
    throw new Error('the frame replay did not finish within ' + TIME_LIMIT_MS / 1000 + ' s');
  process.exitCode = status;
}

main().catch((error) => {
  console.error('frame-replay-browser: ' + error.message);
  process.exitCode = 1;
});
