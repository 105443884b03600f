#!/usr/bin/env bash
# Installs the Debian packages SOMARIK needs to build, run and test, and only
# those that are missing. Runs apt-get directly as root, otherwise with sudo.
#
#   scripts/deps.sh        what building, running and testing need
#   scripts/deps.sh docs   doxygen alone, for the API reference (make docs)
set -euo pipefail

packages=(
  g++ make cmake pkg-config          # compiler and build
  libpng-dev zlib1g-dev              # screenshots, the compressed font file
  libgtest-dev libgmock-dev          # tests
  libbenchmark-dev                   # benchmarks
  libsdl2-dev                        # the window host
  xfonts-intl-japanese unifont       # 16x16 double-byte glyphs, read at run time
  xvfb xdotool                       # the window host's test in a virtual display
  emscripten chromium                # the browser build (make web) and its test in headless Chromium
  clang libclang-rt-14-dev           # the fuzz targets (libFuzzer and the sanitizers' runtime)
)

# node and npm for the browser test's driver, unless a node with its npm is
# installed already (a node from elsewhere bundles npm and conflicts with
# Debian's npm package).
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

# The API reference from the public headers: only `make docs` (and `make test`,
# which checks it) ask for it.
docs_packages=(doxygen)

case "${1:-}" in
  "") ;;
  docs) packages=("${docs_packages[@]}") ;;
  *) echo "deps: unknown set of packages '$1' (none, or docs)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  [[ "$p" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: every package SOMARIK needs is installed"
  exit 0
fi

echo "deps: installing the missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
  echo "deps: (using sudo; you may be asked for your password)"
else
  echo "deps: these packages are missing and this user is not root and has no sudo: ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "deps: done"
