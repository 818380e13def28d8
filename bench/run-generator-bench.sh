#!/usr/bin/env bash
# Builds the generator benchmark with optimisation in its own build directory and runs it.
# Extra arguments go to the benchmark (for example --benchmark_filter=Pad).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARILEXE_BENCH_BUILD:-$root/build-bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARILEXE_BENCH=ON -DVARILEXE_TESTS=OFF >/dev/null
cmake --build "$build" --target generator_bench -j2 >/dev/null
exec "$build/bench/generator_bench" "$@"
