#!/usr/bin/env bash
# Builds the sample word bases and the logo screen from data/sources/ into a directory:
#   tools/make-sample-data.sh TOOLS_DIR OUTPUT_DIR
# TOOLS_DIR holds varilexe-base and varilexe-logo. The files committed in data/ are what
# this gives with data/ as OUTPUT_DIR (the "sample-data" build target does that).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 TOOLS_DIR OUTPUT_DIR" >&2
  exit 2
fi
tools=$1
out=$2
sources="$(cd "$(dirname "$0")/../data/sources" && pwd)"
"$tools/varilexe-base" compile "$sources/LECON.txt" "$out/LECON.VLX"
"$tools/varilexe-base" compile "$sources/ANIMAUX.txt" "$out/ANIMAUX.VLX"
# Incomplete on purpose: it shows how the program refuses a base with an empty category.
"$tools/varilexe-base" compile --allow-empty "$sources/INCOMPLE.txt" "$out/INCOMPLE.VLX"
"$tools/varilexe-logo" "$sources/varilogo.txt" "$out/varilogo"
