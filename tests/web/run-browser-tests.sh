#!/usr/bin/env bash
# Builds the browser edition's site into SITE and runs the browser tests on it in
# headless Chromium and Firefox ESR. The test drivers (playwright-core for Chromium,
# puppeteer-core over WebDriver BiDi for Firefox) come from npm, as pinned in
# package-lock.json. Usage: run-browser-tests.sh SITE [node --test options]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=${1:?usage: run-browser-tests.sh SITE}
shift
"$here/../../tools/build-web.sh" "$site" >/dev/null
"$here/install-node-packages.sh" "$here"
cd "$here"
export VARILEXE_SITE=$site
exec node --test --test-concurrency=1 "$@" ./*.test.mjs
