#!/usr/bin/env bash
# The web tests' node packages (package.json, package-lock.json) into DIR with
# npm ci, unless DIR already holds exactly this lock file's install.
#   setup.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
mkdir -p "$dir"
if [ -f "$dir/node_modules/.kooll-lock" ] && cmp -s "$here/package-lock.json" "$dir/node_modules/.kooll-lock"; then
  exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$dir/"
# puppeteer-core never downloads a browser; the tests use Debian's Chromium.
(cd "$dir" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
cp "$here/package-lock.json" "$dir/node_modules/.kooll-lock"
