#!/usr/bin/env bash
# The terminal benchmark: builds the program twice with optimisation (as it ships in
# build-bench, and with VARILEXE_FULL_REPAINT in build-fullrepaint), then drives both
# through the same scenarios on a pseudo-terminal. Extra arguments go to the script
# (for example --scenarios start,editor --idle-seconds 5 --json figures.json). The start
# is compared with that of `dialog --infobox` (Debian's dialog) when it is installed.
# It judges the figures against the targets of the README's Performance section and says
# "met" or "MISSED" for each: exit status 0 when all are met, 2 when one is missed (the
# closing lines say how to tell a change of the program from the machine's noise), 1
# when a scenario did not run through.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARILEXE_BENCH_BUILD:-$root/build-bench}"
repaint="${VARILEXE_FULL_REPAINT_BUILD:-$root/build-fullrepaint}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARILEXE_FULL_REPAINT=OFF >/dev/null
cmake --build "$build" --target varilexe -j2 >/dev/null
cmake -S "$root" -B "$repaint" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARILEXE_FULL_REPAINT=ON \
  -DVARILEXE_TESTS=OFF -DVARILEXE_BENCH=OFF >/dev/null
cmake --build "$repaint" --target varilexe -j2 >/dev/null
exec "$root/bench/python.sh" "$root/bench/terminal_bench.py" --program "$build/varilexe" \
  --full-repaint-program "$repaint/varilexe" --check-emulator "$@"
