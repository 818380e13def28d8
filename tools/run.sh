#!/usr/bin/env bash
# Builds the program and starts it in data/, on the sample word bases. It installs only
# what building and running need (tools/test.sh installs the test tools).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target varilexe
cd data
exec ../build/varilexe
