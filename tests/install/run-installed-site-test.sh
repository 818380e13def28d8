#!/usr/bin/env bash
# Drives the installed browser edition (the varilexe-web package, installed), served by
# Apache and by nginx, in headless Chromium through the browser tests' driver:
# installed-site.test.mjs. Needs root, apache2 and nginx.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../web/install-node-packages.sh" "$here/../web"
exec node --test --test-concurrency=1 "$here/installed-site.test.mjs"
