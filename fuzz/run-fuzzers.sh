#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a bounded time over its saved
# corpus (fuzz/corpus/<target>). New inputs go to the build directory, never into the
# source tree; a crash leaves its input in <build>/artifacts and fails the script.
#
#   fuzz/run-fuzzers.sh [seconds per fuzzer] [build directory] [target...]
#
# Defaults: 15 seconds, build/fuzz-build (inside the normal build tree), every target.
# Inputs may be as long as the largest base a file can give (761 groups of 42 bytes) with
# room for the fuzzers' own control bytes; FUZZ_MAX_LEN changes it. The word-base fuzzer
# also starts from the sample bases and from a full 761-group base made of them.
# FUZZ_MERGE=1 merges what a run found back into the saved corpora (a developer's step).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(dirname "$here")"
seconds="${1:-15}"
build="${2:-$top/build/fuzz-build}"
max_len="${FUZZ_MAX_LEN:-32768}"
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(word_base_fuzzer generator_fuzzer key_decoder_fuzzer editor_fuzzer)

if ! compiler="$("$top/tools/find-clang.sh")"; then
  echo "run-fuzzers: clang++ not found (tools/install-deps.sh installs it)" >&2
  exit 1
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVARILEXE_FUZZ=ON -DVARILEXE_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target "${targets[@]}"

mkdir -p "$build/artifacts"
# The fuzzers' temporary files stay in the build tree, whatever becomes of a run.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

# Seeds that are not saved in the corpora: the sample bases, and one base of 761 groups.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/word_base_fuzzer"
cp "$top"/data/*.VLX "$seeds/word_base_fuzzer/"
full="$seeds/word_base_fuzzer/FULL.VLX"
: >"$full"
while [ "$(stat -c %s "$full")" -lt $((761 * 42)) ]; do cat "$top"/data/*.VLX >>"$full"; done
truncate -s $((761 * 42)) "$full"
failed=()
for target in "${targets[@]}"; do
  saved="$here/corpus/$target"
  found="$build/found/$target"
  mkdir -p "$saved" "$found" "$seeds/$target"
  echo "== $target: ${seconds}s over $(ls "$saved" | wc -l) saved inputs"
  # The sanitizers' reports end the run; libFuzzer keeps the input that caused it.
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
       "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
       -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$found" "$saved" "$seeds/$target" \
       >"$build/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 60 "$build/$target.log" >&2
  else
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$build/$target.log" || true
  fi
  if [ "${FUZZ_MERGE:-0}" = 1 ]; then
    "$build/fuzz/$target" -merge=1 "$saved" "$found" >/dev/null 2>&1
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzzers: failures in ${failed[*]} (inputs in $build/artifacts)" >&2
  exit 1
fi
echo "run-fuzzers: no failure"
