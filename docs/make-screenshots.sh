#!/usr/bin/env bash
# Makes the pictures of docs/guide.md from the real program:
#   docs/make-screenshots.sh [BUILD_DIR]        (default: build)
# Builds and installs BUILD_DIR into a temporary prefix, starts the installed program in
# tmux at 80 x 25 in a directory that holds one base of the user's (made from
# docs/exemple-base.txt), walks through the main screens and renders each one with
# docs/render-screen.py into docs/images/. The texts are drawn at random, so every run
# gives other sentences. Needs tmux, Pillow (python3-pil) and fonts-dejavu-core.
set -euo pipefail
docs="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$docs/../build}" && pwd)"
images="$docs/images"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import PIL' 2>/dev/null || { echo "Pillow is missing: apt-get install python3-pil" >&2; exit 1; }

work="$(mktemp -d)"
# A tmux server of this run's own, its socket in the run's folder: a socket reused from
# an earlier run could still belong to a server that is closing.
socket="$work/tmux"
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cmake --build "$build" --target varilexe varilexe-base >/dev/null
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mkdir -p "$work/cours" "$images"
"$work/prefix/bin/varilexe-base" compile "$docs/exemple-base.txt" "$work/cours/MABASE.VLX" >/dev/null

pane() { tmux -S "$socket" "$@"; }
screen_text() { pane capture-pane -p -N -t shots; }

# The program appends a line to its key-wait log each time it is about to wait for a
# key, its screen sent: the bytes it has read from the terminal by then. After each key
# the script waits for a line, among those written since, that covers every byte typed.
key_waits="$work/key-waits"
: >"$key_waits"
typed=0 waits_before=0
marks=0
fail() {
  echo "make-screenshots: $1; the screen was:" >&2
  screen_text >&2
  exit 1
}
# Waits until the program waits for a key, having read all that was typed, and until
# tmux has drawn all it wrote: tmux reads a pane's output in order, so once it has taken
# in a title written to the pane's terminal after the program's screen, it shows that
# screen.
settle() {
  local deadline=$((SECONDS + 60))
  until awk -v from="$waits_before" -v typed="$typed" 'NR > from && $1 >= typed { found = 1 } END { exit !found }' \
    "$key_waits"; do
    [ $SECONDS -lt $deadline ] || fail "the program did not come to wait for a key"
    sleep 0.02
  done
  marks=$((marks + 1))
  printf '\033]2;shots-%d\033\\' "$marks" >"$(pane display-message -p -t shots '#{pane_tty}')"
  until [ "$(pane display-message -p -t shots '#{pane_title}')" = "shots-$marks" ]; do
    [ $SECONDS -lt $deadline ] || fail "tmux did not draw the program's screen"
    sleep 0.02
  done
}
# Waits as settle does, then the screen must show the text.
wait_for() {
  settle
  screen_text | grep -qF -- "$1" || fail "\"$1\" is not on the screen"
}
# Types tmux key names one at a time, each once the program waits for it: two Escapes
# sent together would read as one Alt+Escape.
keys() {
  local key
  for key in "$@"; do
    settle
    waits_before=$(wc -l <"$key_waits")
    case $key in
      Up | Down | Left | Right) typed=$((typed + 3)) ;;
      *) typed=$((typed + 1)) ;;
    esac
    pane send-keys -t shots "$key"
  done
}

# Renders the pane as docs/images/NAME.png; "cursor" adds the terminal's cursor.
shoot() {
  local name=$1 cursor_args=()
  pane capture-pane -e -p -N -t shots >"$work/$name.ansi"
  if [ "${2:-}" = cursor ] && [ "$(pane display-message -p -t shots '#{cursor_flag}')" = 1 ]; then
    local position
    position="$(pane display-message -p -t shots '#{e|+:#{cursor_x},1},#{e|+:#{cursor_y},1}')"
    cursor_args=(--cursor "$position,${3:-block}")
  fi
  "$python" "$docs/render-screen.py" "$work/$name.ansi" "$images/$name.png" "${cursor_args[@]}"
  echo "docs/images/$name.png"
}

pane -f /dev/null new-session -d -x 80 -y 25 -s shots \
  "cd '$work/cours' && env LANG=C.UTF-8 HOME='$work' XDG_DATA_DIRS=/nonexistent VARILEXE_KEY_WAIT_LOG='$key_waits' '$work/prefix/bin/varilexe'"
pane set -g status off >/dev/null
pane set -g escape-time 0 >/dev/null

wait_for "COMPOSITION DE TEXTES EN ANGLAIS"
shoot logo
keys x
wait_for "lecteur C"
keys Down Down
settle
shoot lecteurs
keys Enter
wait_for "»EXEMPLES"
shoot fichiers
keys Enter
wait_for "ANIMAUX"
shoot exemples
keys Right Right Right Right Enter  # « retour, [nouveau], ANIMAUX, ECOLE, LECON
wait_for "Choix du mode de production"
shoot modes

# Sentence by sentence: accept two proposals, then show the third.
keys Down Enter
wait_for "PHRASES PAR PHRASES"
keys A
settle
keys A
settle
shoot phrase-par-phrase
keys S
wait_for "Souhaitez-vous:"
shoot fin-de-texte

keys Enter
wait_for "Quitter les modifications"
keys Right Right Right
settle
shoot editeur cursor block
keys Escape
wait_for "(O/N)"
keys O
wait_for "Souhaitez-vous:"

# Group by group: subject, attributive verb, attribute, end of sentence, then a subject,
# a transitive verb and an object.
keys Escape
wait_for "Choix du mode de production"
keys Up Enter
wait_for "PAR GROUPES DE MOTS"
keys Enter                               # Sujet
keys Right Enter                         # Verbe attributif
keys Right Right Right Right Enter       # Attribut
keys Up Enter                            # Fin phrase
keys Left Left Left Left Left Enter      # Sujet
keys Right Right Enter                   # Verbe transitif
keys Right Right                         # Complément, shown in the field
settle
shoot groupe-par-groupe
keys Enter
settle
keys Escape Escape Escape Escape Escape Escape Escape  # six groups, then the empty text
wait_for "Choix du mode de production"

keys Down Down Enter
wait_for "Appuyer sur ENTREE pour passer à la suite"
shoot automatique
keys Enter
wait_for "Souhaitez-vous:"
keys Escape
wait_for "Choix du mode de production"
keys Escape
wait_for "lecteur C"
keys Escape
wait_for "(O/N)"
keys O
