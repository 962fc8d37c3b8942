#!/usr/bin/env bash
# Sets up the machine, builds the optimised game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
exec ./build/release/desktop/escape-room "$@"
