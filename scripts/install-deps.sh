#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing the game needs.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  # Every build compiles through the compiler cache; the test script's summary is a Python script.
  ccache python3
  libsdl2-dev libsdl2-mixer-dev
  libtinyxml2-dev libmd-dev libpng-dev zlib1g-dev libcurl4-openssl-dev
  libfreetype-dev libvorbis-dev libogg-dev fonts-misaki fonts-dejavu-core
  # Header-only, and so usable in the browser build too: the store's checksum,
  # and the browser build's XML and font backends (natively compiled into tests only).
  libboost-dev librapidxml-dev libstb-dev
  # The HTTP tests' HTTPS server and the certificate authority they make for it.
  libssl-dev
  nlohmann-json3-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  # The reference the XML tests hold our well-formedness check against.
  libexpat1-dev
  openjdk-17-jdk-headless openjdk-17-jre
  # The sanitizer build, its fuzzers and the ThreadSanitizer build are compiled with clang.
  clang libclang-rt-14-dev
  # The browser build's compiler (its libraries are the header-only ones above).
  emscripten
  # A display without a screen, for measuring the window's idle load (docs/performance.md).
  xvfb
  # The install test validates the menu entry and the software centre's metadata.
  desktop-file-utils appstream
  # The browser the web build's test plays it in.
  chromium
)

# The browser test runs on node and npm. A node from another package that brings its own npm is
# kept (Debian's npm would not install beside it); without one, Debian's nodejs and npm come.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
