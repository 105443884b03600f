#!/usr/bin/env bash
# How much CPU the browser uses while the page sits idle at the menu bar,
# against a blank page, as the medians of alternating runs (headless
# Chromium; see bench/web_idle_cpu.mjs). Installs playwright-core next to the
# page's build first.
#
#   bench/web_idle_cpu.sh [PAGE_DIR]        PAGE_DIR defaults to build-web/web (make web)
#   RUNS=3 SETTLE=3 SPAN=10 bench/web_idle_cpu.sh build-web/web
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=${1:-build-web/web}
for tool in node npm; do
  command -v "$tool" >/dev/null 2>&1 || { echo "web_idle_cpu: $tool is missing (scripts/deps.sh installs it)" >&2; exit 2; }
done
if [ ! -f "$page/index.html" ] || [ ! -f "$page/somarik-demo.wasm" ]; then
  echo "web_idle_cpu: $page holds no built page (build it with \`make web\`, or pass its folder)" >&2
  exit 2
fi
modules_dir="$(cd "$page/.." && pwd)/web-node"
"$here/../tests/host/web/npm_ci.sh" "$modules_dir"
exec node "$here/web_idle_cpu.mjs" --page "$page" --modules "$modules_dir/node_modules" \
  --runs "${RUNS:-3}" --settle "${SETTLE:-3}" --span "${SPAN:-10}" --program "${PROGRAM:-demo}"
