#!/usr/bin/env bash
# The direction of dependency between the folders of src/, read from the #include lines.
# The folders stand in one order, from the bottom up; a file may include headers of its
# own folder and of the folders below it, never of one above it:
#   platform            the PC-shaped interface, the code page, the keyboard's codes
#   platform/dos        DOS drives, directories and files over the host's file system
#   ui                  screen, windows, keys, boxes, legends, prompts, menus, help
#   wordbase            the word-group records, their loading and checks
#   state               the program's state (Program and the records it holds)
#   selector            the base file selector's screens
#   production          the generator and the three modes
#   editing             the text editor and printing
#   driver              the production driver, over the modes, the editor and printing
#   frame               the program's top: start-up, the selection cycle, shutdown
#   machines            what the machines share: display memory, the spooler's text
#   machines/headless   the machines without a terminal
#   machines/scripted   the machine that tests drive
#   machines/terminal/session, display, keys, printing
#                       the terminal machine's parts: its hold on the terminal, the display,
#                       the keys, the spooler
#   machines/terminal   the terminal machine and the terminal edition's entry
#   machines/web        the browser machine and the browser edition's entry
# Besides:
#  - every folder of src/ has its place in the order, and the folders form no cycle;
#  - every header a file of src/ includes is a file of src/ (no tool's header);
#  - the editor takes nothing from production (the text is in state/);
#  - the program (the folders up to frame) includes no terminal, spooler or thread library.
# Prints each offending line and fails if there is one.
set -uo pipefail
src=${1:?usage: check_layers.sh SOURCE_DIR}/src
cd "$src" || exit 2

layers=(platform platform/dos ui wordbase state selector production editing driver frame
  machines machines/headless machines/scripted machines/terminal/session machines/terminal/display
  machines/terminal/keys machines/terminal/printing machines/terminal machines/web)
program_top=frame

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
offend() {
  echo "$1: $2"
  status=1
}

# Every include of src/ as "file line header".
includes() {
  grep -rnE --include='*.h' --include='*.cpp' '^#include +"' . |
    sed -E 's#^\./##; s#^([^:]+):([0-9]+):\#include +"([^"]+)".*#\1 \2 \3#'
}

edges=""
while read -r file line header; do
  hit="$file:$line: #include \"$header\""
  from=${file%/*}
  [[ $file == */* ]] || from=.
  if [[ $header != */* || ! -f $header ]]; then
    offend "includes a header that is not a file of src/ by its path" "$hit"
    continue
  fi
  to=${header%/*}
  if [[ -z ${rank[$from]+set} ]]; then
    offend "a folder without a place in the layers' order" "$hit"
    continue
  fi
  if [[ -z ${rank[$to]+set} ]]; then
    offend "includes a folder without a place in the layers' order" "$hit"
    continue
  fi
  [[ $from == "$to" ]] && continue
  edges+="$from $to"$'\n'
  if ((rank[$to] > rank[$from])); then
    offend "$from includes $to, a layer above it" "$hit"
  fi
  if [[ $from == editing && $to == production ]]; then
    offend "the editor takes nothing from production" "$hit"
  fi
done < <(includes)

# A cycle between folders, whatever their places: tsort names the folders on it.
cycles=$(sort -u <<<"$edges" | tsort 2>&1 >/dev/null)
if [[ -n $cycles ]]; then
  offend "the folders include each other in a cycle" \
    "$(sed -n 's/^tsort: //p' <<<"$cycles" | grep -v 'input contains a loop' | sort -u | tr '\n' ' ')"
fi

program_folders=()
for layer in "${layers[@]}"; do
  program_folders+=("$layer")
  [[ $layer == "$program_top" ]] && break
done
while IFS= read -r hit; do
  offend "the program includes a terminal, spooler or thread library" "$hit"
done < <(for folder in "${program_folders[@]}"; do
  grep -HnE '#include +<(n?curses|cups/|thread>|mutex>|condition_variable>|pthread)' "$folder"/*.h "$folder"/*.cpp 2>/dev/null
done)

exit $status
