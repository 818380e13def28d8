#!/usr/bin/env bash
# The test commands that README.md and HACKING.md give select tests: every
# `ctest --test-dir build…` line lists at least one test of this build, and every
# `build/tests/NAME --gtest_filter=…` line names an executable of this build and at least
# one of its cases. A pattern that matches nothing (a suite's name misspelt) fails here.
# Lines for the browser tests (web_…) are checked where this build has them.
#   documented_commands.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=${1:?usage: documented_commands.sh SOURCE_DIR BUILD_DIR}
build=${2:?usage: documented_commands.sh SOURCE_DIR BUILD_DIR}
failures=0
checked=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The indented command lines of a document that start with WORD, comments left off.
commands() {
  grep -E "^    $2" "$source_dir/$1" | sed -E 's/^    //; s/[[:space:]]+#.*$//'
}

web_tests=$(ctest --test-dir "$build" -N -L web | sed -nE 's/^Total Tests: ([0-9]+)$/\1/p')

for document in README.md HACKING.md; do
  while read -r line; do
    [[ $line == *web_* && ${web_tests:-0} -eq 0 ]] && continue
    checked=$((checked + 1))
    # The documented build folder (build, build-sanitize) is this build; -N lists only.
    command=$(sed -E 's/--test-dir [^ ]+/--test-dir "$BUILD"/' <<<"$line")
    listed=$(BUILD=$build bash -c "$command -N" 2>&1)
    count=$(sed -nE 's/^Total Tests: ([0-9]+)$/\1/p' <<<"$listed")
    [ "${count:-0}" -gt 0 ] || fail "$document: \`$line\` selects no test"
  done < <(commands "$document" 'ctest --test-dir ')
  while read -r line; do
    checked=$((checked + 1))
    read -r program filter <<<"$line"
    executable=$build/${program#build/}
    [ -x "$executable" ] || { fail "$document: \`$line\`: no $program in this build"; continue; }
    filter=$(sed -E "s/^--gtest_filter=//; s/^'(.*)'$/\1/" <<<"$filter")
    "$executable" --gtest_filter="$filter" --gtest_list_tests | grep -q '^  ' ||
      fail "$document: \`$line\` selects no test"
  done < <(commands "$document" 'build/tests/[a-z_]+ --gtest_filter=')
done
[ "$checked" -gt 0 ] || fail "no test command found in README.md or HACKING.md"
echo "documented commands: $checked checked, $failures failing"
[ "$failures" -eq 0 ]
