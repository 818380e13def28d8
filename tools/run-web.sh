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
[ "${#port}" -le 5 ] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
  { echo "run-web.sh : le port doit être entre 1 et 65535 (« $port »)." >&2; exit 2; }
site=$(tools/build-web.sh)
# The address is printed once the server listens; a port already taken is said plainly.
exec python3 - "$port" "$site" <<'PYTHON'
import errno, functools, http.server, sys
port, site = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    if error.errno == errno.EADDRINUSE:
        sys.exit(f"run-web.sh : le port {port} est déjà pris ; donnez-en un autre (tools/run-web.sh PORT).")
    sys.exit(f"run-web.sh : impossible d'écouter sur le port {port} : {error.strerror}.")
print(f"VARILEXE dans le navigateur : http://127.0.0.1:{port}/   (Ctrl+C pour arrêter)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PYTHON
