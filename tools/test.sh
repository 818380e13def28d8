#!/usr/bin/env bash
# Builds everything and runs every test, then once more under AddressSanitizer and
# UndefinedBehaviorSanitizer; the checkers (formatting, clang-tidy, the page's linter,
# type check and HTML check) are tests among the others. It installs the test tools
# first (as root; as another user it names those missing and stops).
#
# As another user than root it passes too: the tests that need root (the private print
# server, installing the packages into the machine, the clean root made with
# debootstrap) are skipped, and each skipped test is listed at the end with its reason.
#
# Settings, from the environment:
#   VARILEXE_JOBS          builds and tests run at once (default: the processors);
#   VARILEXE_TEST_EXCLUDE  a label expression of the tests to leave out (ctest -LE), for
#                          example 'slow' for a run nested in another test command.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
jobs=${VARILEXE_JOBS:-$(nproc)}
exclude=()
[ -n "${VARILEXE_TEST_EXCLUDE:-}" ] && exclude=(-LE "$VARILEXE_TEST_EXCLUDE")

# The tests that did not run, each with the reason it gave.
report_skipped() {
  python3 - "$1" <<'PYTHON'
import sys, xml.etree.ElementTree as tree
for case in tree.parse(sys.argv[1]).iter("testcase"):
    if case.get("status") not in ("notrun", "disabled") and case.find("skipped") is None:
        continue
    output = [line.strip() for line in (case.findtext("system-out") or "").splitlines()]
    # GoogleTest writes its reason on the line after "FILE:LINE: Skipped"; the scripts
    # write theirs on a line of their own that says skipped.
    reasons = [output[i + 1] for i, line in enumerate(output[:-1]) if line.endswith(": Skipped")]
    reasons = reasons or [line for line in output if "skipped" in line.lower()][-1:] or ["(no reason given)"]
    print(f"  skipped: {case.get('name')}: {'; '.join(dict.fromkeys(reasons))}")
PYTHON
}

status=0
for variant in build build-sanitize; do
  options=()
  [ "$variant" = build-sanitize ] && options=(-DVARILEXE_SANITIZE=ON)
  cmake -S . -B "$variant" -G Ninja -DVARILEXE_DEV_WARNINGS=ON -DVARILEXE_WEB_TESTS=ON "${options[@]}" >/dev/null
  cmake --build "$variant" -j "$jobs"
  results=$PWD/$variant/test-results.xml
  rm -f "$results"
  ctest --test-dir "$variant" --output-on-failure --no-tests=error -j "$jobs" --timeout 600 \
    --output-junit "$results" "${exclude[@]}" || status=$?
  [ -e "$results" ] && report_skipped "$results"
  [ "$status" -eq 0 ] || exit "$status"
done
