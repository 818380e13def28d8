#!/usr/bin/env bash
# Prints the path of the clang++ this machine has: the unversioned one, otherwise the
# newest versioned one on the PATH (clang++-N). Fails, printing nothing, without any.
set -euo pipefail
if command -v clang++ >/dev/null; then
  command -v clang++
  exit 0
fi
newest=""
IFS=: read -ra directories <<<"${PATH:-}"
for directory in "${directories[@]}"; do
  for candidate in "$directory"/clang++-[0-9]*; do
    [ -x "$candidate" ] || continue
    [[ "$(basename "$candidate")" =~ ^clang\+\+-[0-9]+(\.[0-9]+)*$ ]] || continue
    newest="$(printf '%s\n%s\n' "$newest" "$candidate" | sed '/^$/d' | sort -t- -k2 -V | tail -n 1)"
  done
done
[ -n "$newest" ] || exit 1
echo "$newest"
