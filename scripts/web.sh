#!/usr/bin/env bash
# Sets up the machine, builds the game for the browser (WebAssembly, with the assets of the native
# release build) and serves the page on this machine only:
#   ./scripts/web.sh            (PORT=8000 ./scripts/web.sh for another port)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The native build draws the assets the page loads.
cmake --preset release
cmake --build --preset release --target assets
cmake --preset web -DESCAPE_NATIVE_BUILD="$PWD/build/release"
cmake --build --preset web
port=${PORT:-8080}
echo "web: the game is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
