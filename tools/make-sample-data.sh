#!/usr/bin/env bash
# Builds the sample word bases and the logo screen from data/sources/ into a directory:
#   tools/make-sample-data.sh [--examples] TOOLS_DIR OUTPUT_DIR
# TOOLS_DIR holds varilexe-base and varilexe-logo. Every data/sources/NAME.txt becomes
# NAME.VLX, and varilogo.txt the logo screen varilogo. With --examples it leaves out the
# incomplete demonstration base INCOMPLE, which is no example for learners: that is what
# the build installs. The files committed in data/ are what this gives without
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
tools=$1
out=$2
sources="$(cd "$(dirname "$0")/../data/sources" && pwd)"
for source in "$sources"/*.txt; do
  name="$(basename "$source" .txt)"
  case "$name" in
    varilogo) "$tools/varilexe-logo" "$source" "$out/varilogo" ;;
    INCOMPLE)
      # Incomplete on purpose: it shows how the program refuses a base with an empty category.
      [ $examples = 1 ] || "$tools/varilexe-base" compile --allow-empty "$source" "$out/$name.VLX" ;;
    *) "$tools/varilexe-base" compile "$source" "$out/$name.VLX" ;;
  esac
done
