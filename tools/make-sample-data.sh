#!/usr/bin/env bash
# Builds the sample word bases and the logo screen from data/sources/ into a directory:
#   tools/make-sample-data.sh [--examples] TOOLS_DIR OUTPUT_DIR
# TOOLS_DIR holds varilexe-base and varilexe-logo. Every data/sources/NAME.txt becomes
# NAME.VLX, and varilogo.txt the logo screen varilogo; each complete base also gets the
# list of its pairs of groups in review/NAME.txt (the sentences that show them, so that a
# diff shows what a change of the base adds or takes away). With --examples it leaves out the incomplete demonstration base
# INCOMPLE, which is no example for learners, and the pair lists: that is what the build
# installs. The files committed in data/ are what this gives without
# --examples, with data/ as OUTPUT_DIR (the "sample-data" build target does that).
set -euo pipefail
examples=0
if [ "${1:-}" = --examples ]; then
  examples=1
  shift
fi
if [ $# -ne 2 ]; then
  echo "usage: $0 [--examples] TOOLS_DIR OUTPUT_DIR" >&2
  exit 2
fi
tools="$(cd "$1" && pwd)"
out=$2
sources="$(cd "$(dirname "$0")/../data/sources" && pwd)"
for source in "$sources"/*.txt; do
  name="$(basename "$source" .txt)"
  case "$name" in
    varilogo) "$tools/varilexe-logo" "$source" "$out/varilogo" ;;
    INCOMPLE)
      # Incomplete on purpose: it shows how the program refuses a base with an empty category.
      [ $examples = 1 ] || "$tools/varilexe-base" compile --allow-empty "$source" "$out/$name.VLX" ;;
    *)
      "$tools/varilexe-base" compile "$source" "$out/$name.VLX"
      if [ $examples = 0 ]; then
        mkdir -p "$out/review"
        # Sentences without line numbers, so that a diff shows the pairs a change adds or
        # takes away; run beside the base, so that the list names it without a path.
        (cd "$out" && "$tools/varilexe-base" pairs "$name.VLX" --phrases) >"$out/review/$name.txt"
      fi
      ;;
  esac
done
