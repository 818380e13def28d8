#!/bin/sh
# The build's launcher for link commands: the command writes its output under a name of
# its own beside the target, which then replaces the target in one rename. A program or
# test started while it links (ctest in the same build folder, a test starting the
# program) runs the old file or the new one, never one half written.
# Usage: link-in-place.sh COMMAND... (a command without -o runs as it is).
set -eu
target=
for argument in "$@"; do
  if [ "${previous:-}" = -o ]; then target=$argument; fi
  previous=$argument
done
[ -n "$target" ] || exec "$@"
partial="$target.linking-$$"
trap 'rm -f "$partial"' EXIT
for argument in "$@"; do
  shift
  if [ "${previous2:-}" = -o ]; then set -- "$@" "$partial"; else set -- "$@" "$argument"; fi
  previous2=$argument
done
"$@"
mv -f "$partial" "$target"
