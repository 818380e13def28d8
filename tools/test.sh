#!/usr/bin/env bash
# Builds everything and runs every test, then once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, then checks the C++ files' formatting. It installs the test
# tools first (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
jobs=$(nproc)
for variant in build build-sanitize; do
  options=()
  [ "$variant" = build-sanitize ] && options=(-DVARILEXE_SANITIZE=ON)
  cmake -S . -B "$variant" -G Ninja -DVARILEXE_DEV_WARNINGS=ON -DVARILEXE_WEB_TESTS=ON "${options[@]}" >/dev/null
  cmake --build "$variant" -j "$jobs"
  ctest --test-dir "$variant" --output-on-failure --no-tests=error -j "$jobs" --timeout 600
done
tools/check-format.sh
