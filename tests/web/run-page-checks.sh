#!/usr/bin/env bash
# The page's linter (eslint, over the page's modules and the browser tests), its type
# check (TypeScript's checkJs) and the HTML check of index.html and base.html
# (html-validate), with the versions web/package-lock.json pins.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$here/../../web
"$here/install-node-packages.sh" "$web"
cd "$web"
exec npm run --silent check
