#!/usr/bin/env bash
# Sets up the machine, then builds and runs every suite: the sanitizer build (clang, with the
# fuzzers), the optimised build with the tests and the benchmarks, the ThreadSanitizer build of the
# threaded tests, and the browser build with its tests in headless Chromium. A test must pass in
# both the sanitizer and the optimised build, so a test that passes under only one cannot land.
#
# One build compiles at a time, on every core; the suites of a finished build run while the next
# one compiles (they spend much of their time waiting on servers, children and files). Every step
# writes its output to build/ci/<step>.log; a failed step's output is shown at the end, then one
# table of the suites and one of the steps' times.
#
#   ESCAPE_FUZZ_RUNS      inputs per fuzzer, from a fixed seed, so every machine tries the same (default 4000)
#   CCACHE_DIR            the compiler cache (default build/ccache, kept between runs)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
out=build/ci
mkdir -p "$out"
rm -f "$out"/*.log "$out"/*.xml "$out"/*.json "$out"/steps.txt

# The packages, quietly: apt's and dpkg's output goes to a log that is shown only on failure.
if ! ./scripts/install-deps.sh >"$out/install-deps.log" 2>&1; then
  cat "$out/install-deps.log" >&2
  echo "test: installing the packages failed (log: $out/install-deps.log)" >&2
  exit 1
fi

# The tests never need a real display or sound card.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export CCACHE_DIR=${CCACHE_DIR:-$root/build/ccache}
cores=$(nproc)
# The suites wait more than they compute: more of them at once than there are cores.
test_jobs=$((cores + 2))

failed_steps=()

# step NAME COMMAND...: runs the command with its output in build/ci/NAME.log and notes its time.
step() {
  local name=$1
  shift
  local start end status=0
  start=$(date +%s.%N)
  "$@" >"$out/$name.log" 2>&1 || status=$?
  end=$(date +%s.%N)
  printf '%s %s %s %s\n' "$name" "$status" "$start" "$end" >>"$out/steps.txt"
  return "$status"
}

# A suite in the background, while the next build compiles.
background=()
later() {
  step "$@" &
  background+=("$!:$1")
}

# suites PRESET: the preset's tests, with a JUnit report and the list of tests for the summary.
suites() {
  local preset=$1
  ctest --preset "$preset" -j "$test_jobs" --output-junit "$root/$out/$preset.xml"
  local status=$?
  ctest --preset "$preset" --show-only=json-v1 >"$out/$preset.json" 2>/dev/null || true
  return "$status"
}

configure_and_build() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" && cmake --build --preset "$preset"
}

# The sanitizer build and its fuzzers first: it catches the most.
if step build-test configure_and_build test; then
  later tests-test suites test
  later fuzz env ESCAPE_FUZZ_NO_BUILD=1 ESCAPE_FUZZ_RUNS="${ESCAPE_FUZZ_RUNS:-4000}" ./scripts/fuzz.sh
else
  failed_steps+=(build-test)
fi

release_built=false
if step build-release-tests configure_and_build release-tests; then
  release_built=true
  later tests-release-tests suites release-tests
else
  failed_steps+=(build-release-tests)
fi

if step build-tsan configure_and_build tsan; then
  later tests-tsan suites tsan
else
  failed_steps+=(build-tsan)
fi

# The browser build packages the assets of the optimised build and is compared with its driver.
if $release_built; then
  if step build-web configure_and_build web -DESCAPE_NATIVE_BUILD="$root/build/release-tests"; then
    step browser tests/web/run.sh build/release-tests || failed_steps+=(browser)
  else
    failed_steps+=(build-web)
  fi
else
  failed_steps+=(build-web)
fi

for job in "${background[@]}"; do
  wait "${job%%:*}" || failed_steps+=("${job#*:}")
done

for name in "${failed_steps[@]}"; do
  echo "==== $name failed; the end of $out/$name.log:"
  tail -n 80 "$out/$name.log"
done

python3 scripts/test-summary.py "$out" || true
echo "test: the whole run took $(($(date +%s) - started)) s on $cores cores"
if [ ${#failed_steps[@]} -ne 0 ]; then
  echo "test: failed: ${failed_steps[*]}" >&2
  exit 1
fi
