#!/usr/bin/env bash
# Installs the browser test's npm packages (playwright-core, pinned by
# tests/host/web/package-lock.json) into DEST with `npm ci`, unless DEST already
# holds exactly that lock's install. Never into the source tree or the home
# folder.
#
#   tests/host/web/npm_ci.sh DEST        then use DEST/node_modules
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dest=${1:?usage: npm_ci.sh DEST}
mkdir -p "$dest"
if cmp -s "$here/package-lock.json" "$dest/package-lock.json" && [ -f "$dest/node_modules/playwright-core/package.json" ]; then
  exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dest/"
# npm's cache next to the install, not in the home folder: a user without one
# (nobody) can install, and two builds side by side share nothing.
(cd "$dest" && npm_config_cache="$dest/npm-cache" npm ci --no-audit --no-fund --loglevel=error)
