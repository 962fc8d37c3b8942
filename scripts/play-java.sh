#!/usr/bin/env bash
# Sets up the machine, builds the optimised game and starts it through its Java host, in a window:
# the JVM loads the game's library and drives it as a phone's activity does.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
build=build/release
exec java -Djava.library.path="$build/src" -jar "$build/java/escape-host.jar" \
  --assets "$build/assets" --sounds "$build/java/sounds" "$@"
