#!/usr/bin/env bash
# Drives the installed browser edition (SITE, default /usr/share/varilexe-web) in headless
# Chromium through the browser tests' driver: installed-site.test.mjs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../web/install-node-packages.sh" "$here/../web"
VARILEXE_INSTALLED_SITE=${1:-/usr/share/varilexe-web} exec node --test "$here/installed-site.test.mjs"
