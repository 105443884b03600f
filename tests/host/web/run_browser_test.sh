#!/usr/bin/env bash
# The browser host's test, as CTest runs it: builds the page with emscripten
# (into BUILD/web-build, or takes SOMARIK_WEB_BUILD's), installs
# playwright-core next to the build, runs the headless demo on the typical
# path to get the expected screens, then plays the same path in headless
# Chromium and compares the canvas pixel for pixel (browser_test.mjs).
#
#   tests/host/web/run_browser_test.sh SOURCE_DIR BUILD_DIR DEMO
#
# Exit status 77 (CTest: skipped) when emscripten, node, npm or Chromium is
# missing; scripts/deps.sh installs them.
set -euo pipefail
src=${1:?usage: run_browser_test.sh SOURCE_DIR BUILD_DIR DEMO}
build=${2:?}
demo=${3:?}
here="$src/tests/host/web"

skip() {
  echo "SKIPPED: $*"
  exit 77
}
for tool in emcmake em++ node npm; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing (scripts/deps.sh installs emscripten, node and npm)"
done
command -v chromium >/dev/null 2>&1 || command -v chromium-browser >/dev/null 2>&1 || [ -n "${CHROMIUM:-}" ] ||
  skip "chromium is missing (scripts/deps.sh installs it)"

# Debian's emscripten runs its tools under node, which needs Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
work="$build/web-test"
rm -rf "$work/expected" "$work/out"
mkdir -p "$work/expected" "$work/out"

if [ -n "${SOMARIK_WEB_BUILD:-}" ]; then
  web_build=$SOMARIK_WEB_BUILD
else
  web_build="$build/web-build"
  echo "building the page in $web_build"
  if ! emcmake cmake -S "$src" -B "$web_build" -DCMAKE_BUILD_TYPE=Release -DSOMARIK_TESTS=OFF \
      -DSOMARIK_SDL=OFF -DSOMARIK_BENCH=OFF >"$work/web-configure.log" 2>&1 ||
     ! cmake --build "$web_build" -j"$(nproc)" --target somarik-web >"$work/web-build.log" 2>&1; then
    tail -40 "$work/web-configure.log" "$work/web-build.log" 2>/dev/null || true
    echo "FAILED: the page did not build (logs in $work)"
    exit 1
  fi
fi
page="$web_build/web"
[ -f "$page/index.html" ] && [ -f "$page/somarik-demo.wasm" ] || { echo "FAILED: no page in $page"; exit 1; }
[ -f "$page/fonts/j90-16.pcf" ] || echo "note: the page has no font file; both runs show the fallback glyph"

"$here/npm_ci.sh" "$build/web-node"

# The expected screens: the headless run of the same script, with the page's font file.
font_args=()
[ -f "$page/fonts/j90-16.pcf" ] && font_args=(--font "$page/fonts/j90-16.pcf")
(cd "$work/expected" && "$demo" --headless --script "$here/typical_path.script" "${font_args[@]}")

node "$here/browser_test.mjs" --page "$page" --modules "$build/web-node/node_modules" \
  --script "$here/typical_path.script" --expected "$work/expected" --out "$work/out"
