#!/usr/bin/env bash
# Builds the browser edition and serves it on this computer only (127.0.0.1), until
# Ctrl+C. Usage: tools/run-web.sh [PORT] (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --web  # emscripten, the font tools, python3: nothing of the tests
port=${1:-8080}
case $port in
  '' | *[!0-9]*) echo "run-web.sh : le port doit être un nombre (« $port »)." >&2; exit 2 ;;
esac
site=$(tools/build-web.sh)
echo "VARILEXE dans le navigateur : http://127.0.0.1:$port/   (Ctrl+C pour arrêter)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
