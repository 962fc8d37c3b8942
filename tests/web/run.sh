#!/usr/bin/env bash
# The browser tests: they play the web build (build/web/site) in headless Chromium and compare it
# with the native build's headless driver: offline (browser-test.js), on the sample promotion site
# (promo-test.js), the page's own frame loop on a clock the test holds (pacing-test.js), the page's
# script player reading scripts as the driver does (script-test.js) and playing the whole
# walkthrough (walkthrough-test.js), a game started again in the same page (relaunch-test.js),
# what a player sees of the page (page-test.js) and the progress when the browser cannot keep it
# or another tab runs the game (store-test.js).
#   tests/web/run.sh NATIVE_BUILD_DIR [--page-screenshot FILE]
# NATIVE_BUILD_DIR is a native build with desktop/escape-room and promo-site in it;
# --page-screenshot also keeps a picture of the whole page at the title.
set -euo pipefail
if [ $# -ne 1 ] && [ $# -ne 3 ]; then
  echo "usage: tests/web/run.sh NATIVE_BUILD_DIR [--page-screenshot FILE]" >&2
  exit 2
fi
native=$(realpath "$1")
shift
extra=()
if [ $# -eq 2 ]; then
  extra=("$1" "$(realpath "$2")")
fi
cd "$(dirname "$0")"
root=$(realpath ../..)
site=$root/build/web/site
if [ ! -f "$site/escape-room.js" ]; then
  echo "browser test: no web build in $site (cmake --preset web && cmake --build --preset web)" >&2
  exit 1
fi
# From npm's cache once it has been filled: the test runs without the network after the first time.
npm ci --prefer-offline --no-audit --no-fund --loglevel=error
status=0
node browser-test.js --site "$site" --native "$native" --work "$root/build/web/browser-test" "${extra[@]}" || status=1
# The promotion path on the sample site, which the native build assembles.
node promo-test.js --site "$site" --promo-site "$native/promo-site" --native "$native" --work "$root/build/web/promo-test" || status=1
for test in pacing script walkthrough relaunch page store; do
  node "$test-test.js" --site "$site" --native "$native" --work "$root/build/web/$test-test" || status=1
done
exit $status
