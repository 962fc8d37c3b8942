#!/usr/bin/env bash
# Sets up the machine, builds the sanitizer test build and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The tests never need a real display or sound card.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cmake --preset test
cmake --build --preset test
ctest --preset test
# A few seconds of fuzzing for every parser of outside input; scripts/fuzz.sh SECONDS runs longer.
./scripts/fuzz.sh "${ESCAPE_FUZZ_SECONDS:-3}"
