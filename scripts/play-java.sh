#!/usr/bin/env bash
# Sets up the machine, builds the optimised game and starts it through its Java host, in a window:
# the JVM loads the game's library and drives it as a phone's activity does. Takes the options of
# scripts/escape-room-java (the desktop program's).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
exec ./scripts/escape-room-java "$@"
