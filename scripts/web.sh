#!/usr/bin/env bash
# Sets up the machine, builds the game for the browser (WebAssembly, with the assets of the native
# release build) and serves the page on this machine only:
#   ./scripts/web.sh              (PORT=8000 ./scripts/web.sh for another port)
#   ./scripts/web.sh --build-only (set up and build, serve nothing)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
if [ "${1:-}" = "--build-only" ]; then
  serve=0
elif [ $# -gt 0 ]; then
  echo "usage: scripts/web.sh [--build-only]" >&2
  exit 2
fi
./scripts/install-deps.sh
# The native build draws the assets the page loads.
cmake --preset release
cmake --build --preset release --target assets
cmake --preset web -DESCAPE_NATIVE_BUILD="$PWD/build/release"
cmake --build --preset web
if [ $serve -eq 0 ]; then
  exit 0
fi
port=${PORT:-8080}
echo "web: the game is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
# A static server that says only what went wrong (a 4xx or 5xx answer), not every file it serves;
# nothing is cached, so a rebuilt site is the one a reload gets.
exec python3 - "$port" build/web/site <<'SERVER'
import functools
import http.server
import sys


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm'}

    def end_headers(self):
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def log_request(self, code='-', size='-'):
        if isinstance(code, int) and code >= 400:
            super().log_request(code, size)


port, folder = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(QuietHandler, directory=folder)
with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
SERVER
