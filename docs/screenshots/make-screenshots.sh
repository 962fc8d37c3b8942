#!/usr/bin/env bash
# Makes the README's four screenshots with the headless script driver: it plays the walkthrough
# (desktop/scripts/walkthrough.txt, which writes a screenshot at every milestone) in a scratch
# folder and keeps the title, a wall with items, a close-up and the first ending.
#   docs/screenshots/make-screenshots.sh [PROGRAM]   (default: build/release/desktop/escape-room)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
program="$(realpath "${1:-$root/build/release/desktop/escape-room}")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# A closed loopback port as the promotion server keeps the run on this machine.
(cd "$scratch" && "$program" --script "$root/desktop/scripts/walkthrough.txt" --data-dir "$scratch/data" \
  --lang en --promo-server http://127.0.0.1:9/)
cp "$scratch/title.png" "$root/docs/screenshots/title.png"
cp "$scratch/wall2-cat.png" "$root/docs/screenshots/wall-with-items.png"
cp "$scratch/gacha.png" "$root/docs/screenshots/close-up.png"
cp "$scratch/ending1.png" "$root/docs/screenshots/ending.png"
echo "make-screenshots: wrote title.png, wall-with-items.png, close-up.png and ending.png in docs/screenshots"
