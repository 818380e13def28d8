#!/usr/bin/env sh
# Runs a Python 3 that has the terminal emulator library (Debian's python3-pyte), which
# a python3 of its own earlier on the PATH may lack.
for python in /usr/bin/python3 python3; do
  if command -v "$python" >/dev/null 2>&1 && "$python" -c 'import pyte' 2>/dev/null; then
    exec "$python" "$@"
  fi
done
echo "No Python 3 with pyte: install Debian's python3-pyte (tools/install-deps.sh)." >&2
exit 1
