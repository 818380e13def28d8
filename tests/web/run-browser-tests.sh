#!/usr/bin/env bash
# Builds the browser edition's site into SITE, unless its inputs are as they were at its
# last build, and runs browser tests on it in headless Chromium and Firefox ESR: the
# files named (such as tests/web/keys.test.mjs or keys.test.mjs), or all of them. The
# other arguments go to node --test (--test-name-pattern='cannot be loaded', for one).
# The test drivers (playwright-core for Chromium, puppeteer-core over WebDriver BiDi for
# Firefox) come from npm, as pinned in package-lock.json.
#   run-browser-tests.sh SITE [FILE.test.mjs ...] [node --test options]
#   run-browser-tests.sh SITE --site-only      (the site and the drivers, no test)
#   run-browser-tests.sh SITE --no-site FILE   (the site as it is: ctest builds it first)
# VARILEXE_SKIP_STATUS: the exit status when every test passed but some skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
site=$(realpath -m "${1:?usage: run-browser-tests.sh SITE [FILE.test.mjs ...] [node --test options]}")
shift

# What the site is made of: the program's sources and build files, the pages, the bases,
# the logo, the icons and the scripts that build it.
inputs_digest() {
  (cd "$root" && find CMakeLists.txt src web data docs/icons docs/exemple-base.txt tools/build-web.sh \
    -name node_modules -prune -o -type f -print0 | sort -z | xargs -0 sha256sum) | sha256sum
}

build_site() {
  local stamp=$site.inputs digest
  digest=$(inputs_digest)
  if [ -e "$site/.varilexe-site" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$digest" ]; then
    return 0
  fi
  rm -f "$stamp"
  "$root/tools/build-web.sh" "$site" >/dev/null
  echo "$digest" >"$stamp"
}

build=1
files=()
options=()
for argument in "$@"; do
  case $argument in
    --site-only) build=only ;;
    --no-site) build=0 ;;
    *.test.mjs)
      file=$argument
      [ -e "$file" ] || file=$here/$(basename "$argument")
      [ -e "$file" ] || { echo "run-browser-tests: no test file $argument" >&2; exit 2; }
      files+=("$(realpath "$file")")
      ;;
    *) options+=("$argument") ;;
  esac
done
[ "$build" = 0 ] || build_site
"$here/install-node-packages.sh" "$here"
[ "$build" = only ] && exit 0
[ ${#files[@]} -gt 0 ] || files=("$here"/*.test.mjs)
cd "$here"
export VARILEXE_SITE=$site
[ -n "${VARILEXE_SKIP_STATUS:-}" ] || exec node --test --test-concurrency=1 "${options[@]}" "${files[@]}"
# With VARILEXE_SKIP_STATUS (as ctest runs it), tests that all passed but for some that
# skipped end with that status, so that the skip is seen.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
node --test --test-concurrency=1 "${options[@]}" "${files[@]}" | tee "$log" || status=$?
[ "$status" -eq 0 ] && grep -qE '^# skipped [1-9]' "$log" && exit "$VARILEXE_SKIP_STATUS"
exit "$status"
