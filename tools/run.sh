#!/usr/bin/env bash
# Builds the program, installs it into build-run/installed and starts it from there as an
# installed program starts: drive C: is build-run/C, where the installed sample bases
# show as the directory EXEMPLES (a base copied there shows beside them and stays from one
# run to the next). It installs only what building and running need (tools/test.sh
# installs the test tools).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=$PWD/build-run
mkdir -p "$build/C"
log=$build/build.log
{
  cmake -S . -B "$build" -G Ninja -DVARILEXE_TESTS=OFF -DVARILEXE_BENCH=OFF &&
    cmake --build "$build" -j "$(nproc)" &&
    cmake --install "$build" --prefix "$build/installed"
} >"$log" 2>&1 || {
  cat "$log" >&2
  exit 1
}
cd "$build/C"
exec "$build/installed/bin/varilexe"
