#!/usr/bin/env bash
# Print servers that hold the client: one that stays silent while the client, which
# requires encryption, waits for the server's part of the handshake, and one that
# answers a byte every 0.1 s. Each must leave the printer not ready within the 5 s
# budget, and a SIGTERM must end the wait at once. No print server of the machine is
# needed: the servers are local sockets of this script's own.
#
# Usage: run_stalling_servers_test.sh DRIVER SOURCE_DIR
set -uo pipefail

driver=$1
source_dir=$2
failures=0
checks=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION EXPECTED ACTUAL
  checks=$((checks + 1))
  if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: expected '$2', got '$3'"; fi
}
within() {  # within MS ELAPSED: yes, or the time it took
  if [ "$2" -lt "$1" ]; then echo yes; else echo "no, $2 ms"; fi
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

command -v python3 >/dev/null || { echo "FAIL: python3 is missing: run tools/install-deps.sh" >&2; exit 1; }
work=$(mktemp -d /tmp/varilexe-stalling.XXXXXX) || exit 1
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# The client reads no client.conf or lpoptions of the machine or of the user.
export CUPS_SERVERROOT=$work/client HOME=$work/home
mkdir -p "$CUPS_SERVERROOT" "$HOME"
unset LPDEST PRINTER CUPS_ENCRYPTION

start_server() {  # start_server MODE: its port in $port
  python3 "$source_dir/stalling_server.py" "$1" "$work/$1.port" </dev/null >/dev/null &
  servers+=($!)
  for _ in $(seq 50); do [ -s "$work/$1.port" ] && break; sleep 0.1; done
  port=$(cat "$work/$1.port" 2>/dev/null)
}

while read -r mode encryption description; do
  start_server "$mode"
  [ -n "$port" ] || { fail "$description: the server did not start"; continue; }
  export CUPS_SERVER=127.0.0.1:$port
  [ "$encryption" = - ] && unset CUPS_ENCRYPTION || export CUPS_ENCRYPTION=$encryption

  start=$(now_ms)
  answer=$("$driver" status 2>"$work/reason")
  elapsed=$(($(now_ms) - start))
  check "$description: not ready" "not ready" "$answer"
  check "$description: given up within 5 s" yes "$(within 5500 "$elapsed")"
  check "$description: the reason says so" 1 "$(grep -c "127.0.0.1 n'a pas répondu en 5 s" "$work/reason")" ||
    cat "$work/reason" >&2

  # The signal comes once the server has taken the client's connection: the client
  # then waits for its answer.
  connections() { cat "$work/$mode.port.connections" 2>/dev/null | wc -l; }
  before=$(connections)
  coproc ASKING { exec "$driver" status-under-stop-signals 2>/dev/null; }
  asking_out=${ASKING[0]} asking_pid=$ASKING_PID
  read -r -t 10 started <&"$asking_out"
  for _ in $(seq 1000); do [ "$(connections)" -gt "$before" ] && break; sleep 0.01; done
  check "$description, SIGTERM: the client reached the server" yes "$([ "$(connections)" -gt "$before" ] && echo yes)"
  start=$(now_ms)
  kill -TERM "$asking_pid"
  read -r -t 10 answer <&"$asking_out"
  wait "$asking_pid"
  stopped_status=$?
  elapsed=$(($(now_ms) - start))
  check "$description, SIGTERM: the question was asked" asking "${started:-}"
  check "$description, SIGTERM: not ready" "not ready" "${answer:-}"
  check "$description, SIGTERM: given up at once" yes "$(within 500 "$elapsed")"
  check "$description, SIGTERM: then the signal ends the process" 143 "$stopped_status"
done <<CASES
silent Required encryption required, a silent server
trickle - a byte every 0.1 s
CASES

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
