#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test suite twice: in the sanitizer build and in
# the optimised release build, so that a test that passes under only one of them cannot land;
# then the browser build and its test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The tests never need a real display or sound card.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A few seconds of fuzzing for every parser of outside input (first, so that the
# test summaries close the output); scripts/fuzz.sh SECONDS runs longer.
./scripts/fuzz.sh "${ESCAPE_FUZZ_SECONDS:-3}"
for preset in test release-tests; do
  echo "== ${preset} build"
  cmake --preset "${preset}"
  cmake --build --preset "${preset}"
  ctest --preset "${preset}"
done
# The browser build, with the assets of the release build that has the tests, and its test in
# headless Chromium against that build's headless driver.
echo "== web build and browser test"
cmake --preset web -DESCAPE_NATIVE_BUILD="$PWD/build/release-tests"
cmake --build --preset web
tests/web/run.sh build/release-tests
