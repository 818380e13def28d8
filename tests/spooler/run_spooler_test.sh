#!/usr/bin/env bash
# Prints the program's printout on a real print server started for this test alone:
# a private spooler daemon with its own configuration, state and socket in a temporary
# directory, reached through CUPS_SERVER, so that the machine's own spooler is left
# alone. It gets two queues: one whose backend keeps the job's data, to compare with the
# printout as the program translates it, and a PDF printer as the default destination,
# whose PDF must render to a page with ink on it.
#
# The real program prints there too, in tmux, to show what the user sees when the
# spooler refuses a job.
#
# Usage: run_spooler_test.sh DRIVER SOURCE_DIR PROGRAM
# As another user than root it skips (exit status 77): the server's backends and filters
# change user. As root it fails (never skips) when the server cannot be started.
set -uo pipefail

driver=$1
source_dir=$2
program=$3
failures=0
checks=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
abort() {
  echo "FAIL: $*" >&2
  exit 1
}
check() {  # check DESCRIPTION EXPECTED ACTUAL
  checks=$((checks + 1))
  if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: expected '$2', got '$3'"; fi
}

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the private print server needs root (its backends and filters change user)"
  exit 77
fi
for tool in cupsd lpadmin cupsenable cupsdisable cupsaccept cupsreject lpstat pdftoppm python3 tmux; do
  command -v "$tool" >/dev/null || abort "$tool is missing: run tools/install-deps.sh"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || abort "the PDF printer backend is missing: run tools/install-deps.sh"
pdf_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -r "$pdf_ppd" ] || abort "$pdf_ppd is missing: run tools/install-deps.sh"

work=$(mktemp -d /tmp/varilexe-spooler.XXXXXX) || abort "no temporary directory"
# The server's filters run as its unprivileged user and must reach the spool below.
chmod 0755 "$work"
server_pid=
silent_pid=
tmux_socket=$work/tmux.sock  # removed with $work
pdf_device=

record_queue=VLXREC$$
pdf_queue=VLXPDF$$
stopped_queue=VLXSTOP$$
export CUPS_SERVER=$work/cups.sock
# The client side reads no lpoptions or client.conf of the machine or of root.
export CUPS_SERVERROOT=$work/client HOME=$work/home
unset LPDEST PRINTER

# Ends the tmux server and waits until it is gone: a new server started on the socket
# of one still going away dies at once ("server exited unexpectedly").
stop_tmux() {
  local pid
  pid=$(tmux -S "$tmux_socket" display-message -p '#{pid}' 2>/dev/null)
  tmux -S "$tmux_socket" kill-server 2>/dev/null
  [ -n "$pid" ] || return 0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.05; done
}

cleanup() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    lpadmin -x "$record_queue" 2>/dev/null
    lpadmin -x "$pdf_queue" 2>/dev/null
    lpadmin -x "$stopped_queue" 2>/dev/null
    kill "$server_pid"
    for _ in $(seq 50); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$server_pid" 2>/dev/null
  fi
  [ -n "$silent_pid" ] && kill "$silent_pid" 2>/dev/null
  stop_tmux
  # SPOOLER_TEST_KEEP=DIR keeps the jobs, the PDF and the logs for a look.
  [ -n "${SPOOLER_TEST_KEEP:-}" ] && mkdir -p "$SPOOLER_TEST_KEEP" &&
    cp -r "$work/received" "$work/pdf" "$work/log" "$SPOOLER_TEST_KEEP/"
  rm -rf "$work"
}
trap cleanup EXIT

show_log() {
  echo "--- server log ---" >&2
  tail -n 40 "$work/log/cupsd.out" "$work/log/error_log" >&2 2>/dev/null
}

# --- the private server -------------------------------------------------------------
mkdir -p "$work"/{etc/ppd,etc/ssl,bin/backend,spool/tmp,state,cache,log,received,pdf,client,home}
chmod 0755 "$work/bin" "$work/bin/backend"
chmod 0777 "$work/pdf"
for part in filter daemon cgi-bin monitor notifier driver; do
  [ -e /usr/lib/cups/$part ] && ln -s /usr/lib/cups/$part "$work/bin/$part"
done
ln -s /usr/lib/cups/backend/cups-pdf "$work/bin/backend/cups-pdf"
# Mode 0700 runs the backend as root, which lets it write into the test's directory.
install -m 0700 "$source_dir/record-backend.sh" "$work/bin/backend/varilexe-record"

cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
ServerBin $work/bin
RequestRoot $work/spool
TempDir $work/spool/tmp
StateDir $work/state
CacheDir $work/cache
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/printcap
SystemGroup root
FileDevice No
CONF
cat >"$work/etc/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel debug
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
IdleExitTimeout 0
ErrorPolicy abort-job
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

config_errors=$(cupsd -t -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" 2>&1) ||
  abort "the print server refuses its configuration: $config_errors"

# The PDF backend reads its settings from a fixed directory, by the name its device
# URI gives. In a mount namespace of its own the server sees the private directory
# there. Where namespaces are not allowed the test leaves the machine's directory alone:
# the PDF queue records its jobs as the other does, and the PDF is not checked.
pdf_settings="Out $work/pdf
AnonDirName $work/pdf
Spool $work/spool/cups-pdf
Label 0
Grp root
Log $work/log
LogType 7
GSTmp $work/gs-tmp"
# The PDF converter runs as the server's unprivileged user.
mkdir -p "$work/gs-tmp" && chmod 1777 "$work/gs-tmp"
if unshare --mount --propagation private true 2>/dev/null; then
  printf '%s\n' "$pdf_settings" >"$work/etc/cups-pdf-$pdf_queue.conf"
  unshare --mount --propagation private sh -c \
    'mount --bind "$1/etc" /etc/cups && exec cupsd -f -c "$1/etc/cupsd.conf" -s "$1/etc/cups-files.conf"' \
    sh "$work" >"$work/log/cupsd.out" 2>&1 &
else
  pdf_device=varilexe-record:$work/received-pdf
  mkdir -p "$work/received-pdf"
  cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
fi
server_pid=$!

for _ in $(seq 600); do
  [ -S "$CUPS_SERVER" ] && lpstat -r 2>/dev/null | grep -q 'is running' && break
  kill -0 "$server_pid" 2>/dev/null || { show_log; abort "the print server did not start"; }
  sleep 0.1
done
[ -S "$CUPS_SERVER" ] || { show_log; abort "the print server did not open $CUPS_SERVER within 60 s"; }
echo "private print server running on $CUPS_SERVER"

# --- no destination ---------------------------------------------------------------
check "no default destination: not ready" "not ready" "$("$driver" status)"

lpadmin -p "$record_queue" -E -v "varilexe-record:$work/received" 2>/dev/null ||
  { show_log; abort "cannot create the recording queue"; }
if [ -z "$pdf_device" ]; then
  lpadmin -p "$pdf_queue" -E -v "cups-pdf:/$pdf_queue" -P "$pdf_ppd" 2>/dev/null
else
  lpadmin -p "$pdf_queue" -E -v "$pdf_device" 2>/dev/null
fi ||
  { show_log; abort "cannot create the PDF queue"; }
lpadmin -d "$pdf_queue" || abort "cannot make the PDF queue the default"

# --- readiness ----------------------------------------------------------------------
check "default destination idle: ready" "ready" "$("$driver" status)"
cupsdisable "$pdf_queue"
check "default destination stopped: not ready" "not ready" "$("$driver" status)"
cupsenable "$pdf_queue"
cupsreject "$pdf_queue"
check "default destination rejecting jobs: not ready" "not ready" "$("$driver" status)"
cupsaccept "$pdf_queue"
check "no print server: not ready" "not ready" "$(CUPS_SERVER=$work/none.sock "$driver" status)"
printed=$(CUPS_SERVER=$work/none.sock "$driver" print)
check "no print server: nothing printed" "result 0" "$(head -n 1 <<<"$printed")"
check "no print server: the user is told" "Impossible d'accéder à l'imprimante (ENTREE)" \
  "$(sed -n 's/^message *//; s/ *$//; 2p' <<<"$printed")"

# --- the printer chosen as lp chooses it ------------------------------------------
# The default destination is ready and the stopped queue is not, so the answer tells
# which one was chosen.
lpadmin -p "$stopped_queue" -E -v "varilexe-record:$work/received" 2>/dev/null ||
  { show_log; abort "cannot create the stopped queue"; }
cupsdisable "$stopped_queue"
while IFS='|' read -r expected description environment arguments; do
  printf -v environment '%b' "$environment"  # \e and \001 stand for the control characters
  check "$description" "$expected" "$(env $environment "$driver" status $arguments 2>/dev/null)"
done <<CASES
not ready|PRINTER names the destination|PRINTER=$stopped_queue
not ready|LPDEST names the destination|LPDEST=$stopped_queue
ready|LPDEST before PRINTER|LPDEST=$record_queue PRINTER=$stopped_queue
not ready|--imprimante before LPDEST and PRINTER|LPDEST=$record_queue PRINTER=$record_queue|--imprimante $stopped_queue
ready|--imprimante names a ready queue|PRINTER=$stopped_queue|--imprimante $record_queue
ready|an empty PRINTER counts as unset|PRINTER=
ready|an empty LPDEST counts as unset, PRINTER is next|LPDEST= PRINTER=$record_queue
ready|PRINTER with an escape counts as unset|PRINTER=$stopped_queue\e[0m
ready|PRINTER with a C0 control counts as unset|PRINTER=\001$stopped_queue
ready|PRINTER with a C1 control counts as unset|PRINTER=$stopped_queue\xc2\x9b
CASES

# A name that is no destination is found out at the first print, never at the start.
printed=$("$driver" print --imprimante VLXNONE$$ 2>"$work/reason")
check "--imprimante naming no destination: nothing printed" "result 0" "$(head -n 1 <<<"$printed")"
check "--imprimante naming no destination: the user is told" "Impossible d'accéder à l'imprimante (ENTREE)" \
  "$(sed -n 's/^message *//; s/ *$//; 2p' <<<"$printed")"
check "--imprimante naming no destination: the reason names it" 1 "$(grep -c "VLXNONE$$" "$work/reason")"
LPDEST=VLXNONE$$ "$driver" status 2>"$work/reason" >/dev/null
check "LPDEST naming no destination: the reason names it" 1 "$(grep -c "VLXNONE$$" "$work/reason")"

# --- a server that takes the connection and never answers ---------------------------
# It notes a line in $silent_accepts for every connection it takes, so that the test
# knows when a client waits for its answer. The clients give it 5 s: a stop signal must
# end the wait well before (3 s, a margin for a loaded machine), and the whole question
# must end soon after the 5 s.
silent=$work/silent.sock
silent_accepts=$work/silent-accepts
: >"$silent_accepts"
python3 - "$silent" "$silent_accepts" <<'PY' &
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(16)
held = []
while True:
    held.append(server.accept()[0])
    with open(sys.argv[2], 'a') as accepts:
        accepts.write('accepted\n')
PY
silent_pid=$!
for _ in $(seq 600); do [ -S "$silent" ] && break; sleep 0.1; done
accepted() { wc -l <"$silent_accepts"; }
wait_for_accept() {  # wait_for_accept COUNT: true once more than COUNT connections were taken (60 s at most)
  for _ in $(seq 600); do [ "$(accepted)" -gt "$1" ] && return 0; sleep 0.1; done
  return 1
}
start=$(date +%s%N)
answer=$(CUPS_SERVER=$silent "$driver" status 2>"$work/reason")
elapsed=$((($(date +%s%N) - start) / 1000000))
check "silent server: not ready" "not ready" "$answer"
check "silent server: given up soon after 5 s" yes "$([ "$elapsed" -lt 12000 ] && echo yes || echo "no, $elapsed ms")"
check "silent server: the reason says so" 1 "$(grep -c "pas répondu" "$work/reason")"

# A stop signal during the wait is acted on at once, not at the end of the timeout.
accepts_before=$(accepted)
coproc ASKING { CUPS_SERVER=$silent exec "$driver" status-under-stop-signals 2>/dev/null; }
asking_out=${ASKING[0]} asking_pid=$ASKING_PID
read -r -t 60 started <&"$asking_out"
wait_for_accept "$accepts_before" || fail "the driver never reached the silent server"
start=$(date +%s%N)
kill -TERM "$asking_pid"
read -r -t 60 answer <&"$asking_out"
wait "$asking_pid"
stopped_status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
check "silent server, SIGTERM: the question was asked" asking "${started:-}"
check "silent server, SIGTERM: not ready" "not ready" "${answer:-}"
check "silent server, SIGTERM: given up well before the 5 s" yes \
  "$([ "$elapsed" -lt 3000 ] && echo yes || echo "no, $elapsed ms")"
check "silent server, SIGTERM: then the signal ends the process" 143 "$stopped_status"

wait_for() {  # wait_for GLOB SECONDS: the first file that matches
  local tries=$(($2 * 10))
  for _ in $(seq "$tries"); do
    for file in $1; do [ -e "$file" ] && { echo "$file"; return 0; }; done
    sleep 0.1
  done
  return 1
}

# --- the printout as the spooler received it ---------------------------------------
lpadmin -d "$record_queue"
check "printing on the recording queue" "result 1" "$("$driver" print | head -n 1)"
if data=$(wait_for "$work/received/job-*.data" 60); then
  job=${data%.data}
  if cmp -s "$source_dir/expected-job.txt" "$data"; then
    check "job data is the translated printout" same same
  else
    fail "job data differs from expected-job.txt:"
    diff "$source_dir/expected-job.txt" "$data" >&2
  fi
  check "job title" "VARILEXE" "$(cat "$job.title")"
  check "job format" "text/plain" "$(cat "$job.format")"
else
  show_log
  fail "the recording queue received no job"
fi
check "one job for one printout" 1 "$(find "$work/received" -name 'job-*.data' | wc -l)"

# --- a job that the spooler refuses -------------------------------------------------
# The queue is ready when the device is opened and stops taking jobs before it is closed.
coproc DRIVER { "$driver" refuse-at-close; }
# bash unsets DRIVER_PID as soon as the driver ends, which it may do before the wait.
driver_out=${DRIVER[0]} driver_in=${DRIVER[1]} driver_pid=$DRIVER_PID
read -r -t 60 written <&"$driver_out"
check "device open and written" written "${written:-}"
cupsreject "$record_queue"
echo close >&"$driver_in"
read -r -t 60 outcome <&"$driver_out"
wait "$driver_pid" 2>/dev/null || true
check "refused job reported as refused" refused "${outcome:-}"
cupsaccept "$record_queue"
check "the refused job left nothing" 1 "$(find "$work/received" -name 'job-*.data' | wc -l)"

# --- the real program in tmux --------------------------------------------------------
# The program notes each wait for a key in its key-wait log, with the bytes it has read
# from the terminal by then; keys counts the bytes it sends.
key_waits=$work/session/key-waits
typed=0
pane() { tmux -S "$tmux_socket" capture-pane -p -J -t session; }  # wrapped lines joined
keys() {
  local key
  for key in "$@"; do
    case $key in
      Up | Down | Left | Right) typed=$((typed + 3)) ;;
      Enter | Escape | ?) typed=$((typed + 1)) ;;
      *) abort "keys: no byte count for the key $key" ;;
    esac
  done
  tmux -S "$tmux_socket" send-keys -t session "$@"
}
wait_on_pane() {  # wait_on_pane TEXT: true once the pane shows it (60 s at most)
  for _ in $(seq 600); do pane | grep -qF -- "$1" && return 0; sleep 0.1; done
  return 1
}
wait_for_key_wait() {  # true once the program waits for a key, every byte typed read (60 s at most)
  for _ in $(seq 600); do
    awk -v typed="$typed" '$1 >= typed { found = 1 } END { exit !found }' "$key_waits" && return 0
    sleep 0.1
  done
  return 1
}
steps_ok=yes
step() {  # step TEXT KEYS...: once the pane shows TEXT, type the keys
  local text=$1
  shift
  if [ "$steps_ok" = yes ] && wait_on_pane "$text"; then keys "$@"; else
    [ "$steps_ok" = yes ] && { echo "the program never showed '$text':" >&2; pane >&2; }
    steps_ok=no
  fi
}
mkdir -p "$work/session"
cp "$source_dir/../../data/LECON.VLX" "$source_dir/../../data/varilogo" "$work/session/"
# Sample bases installed on this machine would appear in C:'s root as EXEMPLES and shift
# the listing: the program looks for none.
start_program() {  # start_program SERVER ARGUMENTS: the program in a pane of 80 x 25
  stop_tmux
  rm -f "$work/session/pid"
  : >"$key_waits"
  typed=0
  tmux -S "$tmux_socket" -f /dev/null new-session -d -s session -x 80 -y 25 \
    "cd '$work/session' && sh -c 'echo \$\$ > pid; exec env LANG=C.UTF-8 XDG_DATA_HOME=/nonexistent \
     XDG_DATA_DIRS=/nonexistent CUPS_SERVER=\"$1\" CUPS_SERVERROOT=\"$CUPS_SERVERROOT\" HOME=\"$HOME\" \
     VARILEXE_KEY_WAIT_LOG=\"$key_waits\" \"$program\" $2'; echo \"session ended: \$?\"; sleep 600"
  steps_ok=yes
}
# The logo, drive C:, LECON, sentence by sentence, one sentence, the end-of-text menu,
# "Imprimer votre texte".
ask_to_print() {
  step "ANGLAIS" x
  step "lecteur C" Down Down Enter
  step "LECON" Right Enter
  step "Phrase par phrase" Down Enter
  step "PHRASES PAR PHRASES" A
  # The next proposal is typed out; once the program waits, S stops the text at the one
  # accepted.
  [ "$steps_ok" = yes ] && ! wait_for_key_wait && { echo "the program never waited after A" >&2; steps_ok=no; }
  step "PHRASES PAR PHRASES" S
  step "Imprimer votre texte" Down Enter
}

# A refused job: the screen shows the program's own message only; the spooler's reason
# comes on standard error once the terminal has been given back.
start_program "$CUPS_SERVER" "--imprimante $record_queue"
ask_to_print
wait_on_pane "Positionner votre feuille" || steps_ok=no
check "the real program comes to the sheet prompt" yes "$steps_ok"
cupsreject "$record_queue"
keys Enter
wait_on_pane "Impossible d'accéder à l'imprimante (ENTREE)"
screen=$(pane)
check "refused in the program: its own message" 1 "$(grep -cF "Impossible d'accéder à l'imprimante (ENTREE)" <<<"$screen")"
check "refused in the program: nothing else on the screen" 0 "$(grep -c "impression impossible" <<<"$screen")"
# Enter, back in the end-of-text menu; Escape to the drive menu, Escape and O to quit.
keys Enter
step "Imprimer votre texte" Escape
step "Choix du mode de production" Escape
step "lecteur C" Escape
step "quitter le programme" o
wait_on_pane "session ended"
after=$(pane)
check "refused in the program: it ended normally" 1 "$(grep -c "session ended: 0" <<<"$after")"
check "refused in the program: the reason after the session" 1 \
  "$(grep -c "impression impossible.*not accepting jobs" <<<"$after")"
cupsaccept "$record_queue"

# A print server that never answers, and SIGTERM while the program waits for it.
accepts_before=$(accepted)
start_program "$silent" ""
ask_to_print
wait_for_accept "$accepts_before" || steps_ok=no
program_pid=$(cat "$work/session/pid")
start=$(date +%s%N)
kill -TERM "$program_pid"
for _ in $(seq 600); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.01; done
elapsed=$((($(date +%s%N) - start) / 1000000))
wait_on_pane "session ended"
after=$(pane)
check "silent server in the program: it came to print" yes "$steps_ok"
check "silent server in the program: SIGTERM ends it" 1 "$(grep -c "session ended: 143" <<<"$after")"
check "silent server in the program: well before the 5 s" yes \
  "$([ "$elapsed" -lt 3000 ] && echo yes || echo "no, $elapsed ms")"

# --- the printout on the PDF printer ------------------------------------------------
lpadmin -d "$pdf_queue"
check "printing on the PDF printer" "result 1" "$("$driver" print | head -n 1)"
if [ -n "$pdf_device" ]; then
  echo "skipped: the PDF itself, since no mount namespace could be made for the PDF printer's settings"
elif pdf=$(wait_for "$work/pdf/*.pdf" 120); then
  # The backend writes the file in place: the job is done once the queue holds it no more.
  for _ in $(seq 600); do [ -z "$(lpstat -o "$pdf_queue" 2>/dev/null)" ] && break; sleep 0.1; done
  if pdftoppm -r 40 -gray -singlefile "$pdf" "$work/page" 2>/dev/null && [ -f "$work/page.pgm" ]; then
    ink=$(python3 - "$work/page.pgm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
# Binary PGM: magic, width, height, maximum, one byte per pixel.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace(): pos += 1
    if data[pos:pos + 1] == b'#':
        pos = data.index(b'\n', pos)
        continue
    end = pos
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[pos:end]); pos = end
pixels = data[pos + 1:]
print(sum(1 for p in pixels if p < 128))
PY
)
    checks=$((checks + 1))
    if [ "${ink:-0}" -gt 200 ]; then echo "ok: the PDF page has ink ($ink dark pixels)"; else fail "the PDF page is blank (${ink:-0} dark pixels)"; fi
  else
    fail "pdftoppm could not render $pdf"
  fi
else
  show_log
  ls -la "$work/pdf" "$work/log" >&2
  fail "the PDF printer wrote no PDF"
fi

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
