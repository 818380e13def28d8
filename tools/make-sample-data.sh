#!/usr/bin/env bash
# Builds the sample word bases and the logo screen from data/sources/ into a directory:
#   tools/make-sample-data.sh TOOLS_DIR OUTPUT_DIR
# TOOLS_DIR holds varilexe-base and varilexe-logo. Every data/sources/NAME.txt becomes
# NAME.VLX, so a new base needs no change here. The files committed in data/ are what
# this gives with data/ as OUTPUT_DIR (the "sample-data" build target does that).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 TOOLS_DIR OUTPUT_DIR" >&2
  exit 2
fi
tools=$1
out=$2
sources="$(cd "$(dirname "$0")/../data/sources" && pwd)"
for source in "$sources"/*.txt; do
  name=$(basename "$source" .txt)
  case "$name" in
    varilogo) ;;
    # Incomplete on purpose: it shows how the program refuses a base with an empty category.
    INCOMPLE) "$tools/varilexe-base" compile --allow-empty "$source" "$out/$name.VLX" ;;
    *) "$tools/varilexe-base" compile "$source" "$out/$name.VLX" ;;
  esac
done
"$tools/varilexe-logo" "$sources/varilogo.txt" "$out/varilogo"
