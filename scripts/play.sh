#!/usr/bin/env bash
# Sets up the machine, builds the optimised game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
# Only the program and its assets: the benchmarks and tools of the preset are not needed to play.
cmake --build --preset release --target escape-room
exec ./build/release/desktop/escape-room "$@"
