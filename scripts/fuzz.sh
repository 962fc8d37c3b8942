#!/usr/bin/env bash
# Builds the libFuzzer targets (they live in the sanitizer build, the "test" preset, clang) and gives
# each one SECONDS of fuzzing, starting from its seed corpus in fuzz/corpus/<target>. New inputs
# collect in build/test/fuzz-corpus and crashing inputs in build/test/fuzz-crashes; a crash makes the
# script fail. Copy a crashing input into fuzz/corpus/<target>/ once it is fixed: the test build
# replays that folder as a test.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default 5 s each, every target)
#   targets: plist png userdefault xmltree fnt strings script promo
#
# ESCAPE_FUZZ_RUNS=N gives each fuzzer N inputs from a fixed seed instead of SECONDS, so a run finds
# the same inputs on every machine (what CI does). ESCAPE_FUZZ_NO_BUILD=1 takes the fuzzers as they
# are built (CI builds them first).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-5}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(plist png userdefault xmltree fnt strings script promo)
fi

build=build/test
if [ -z "${ESCAPE_FUZZ_NO_BUILD:-}" ]; then
  cmake --preset test >/dev/null
  cmake --build --preset test --target fuzzers
fi

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# libFuzzer links the C++ library ahead of the shared sanitizer runtime (see fuzz/CMakeLists.txt).
export ASAN_OPTIONS=${ASAN_OPTIONS:-verify_asan_link_order=0}
failed=()
for target in "${targets[@]}"; do
  program=$build/fuzz/fuzz_$target
  work=$build/fuzz-corpus/$target
  crashes=$build/fuzz-crashes/$target
  mkdir -p "$work" "$crashes"
  log=$build/fuzz-$target.log
  dictionary=()
  case $target in
    plist|userdefault|xmltree|promo) dictionary=(-dict=fuzz/dict/xml.dict) ;;
    fnt|script) dictionary=(-dict=fuzz/dict/$target.dict) ;;
  esac
  budget=(-max_total_time="$seconds")
  if [ -n "${ESCAPE_FUZZ_RUNS:-}" ]; then
    budget=(-runs="$ESCAPE_FUZZ_RUNS" -seed=1)
  fi
  # -rss_limit_mb: a parser that takes a gigabyte for a small input is a fault too.
  if "$program" "${budget[@]}" -max_len=4096 -timeout=25 -rss_limit_mb=1024 \
      -print_final_stats=1 -artifact_prefix="$crashes/" "${dictionary[@]}" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    status=ok
  else
    status=CRASH
    failed+=("$target")
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n1)
  echo "fuzz: $target: ${runs:-?} runs in ${took:-?} s: $status (log: $log)"
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: crashes in: ${failed[*]} (inputs in $build/fuzz-crashes)" >&2
  exit 1
fi
