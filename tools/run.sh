#!/usr/bin/env bash
# Builds the program and starts it in data/, on the sample word bases.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
cd data
exec ../build/varilexe
