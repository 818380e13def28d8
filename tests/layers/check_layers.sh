#!/usr/bin/env bash
# The direction of dependency between the folders of src/ and tools/, read from the
# #include lines. The folders stand in one order, from the bottom up; a file may include
# headers of its own folder and of the folders below it, never of one above it:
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
#   tools/files, tools/logo, tools/base
#                       the tools: their files, the logo's and the word-base tool
#   machines/scripted   the machine that tests drive
#   machines/terminal/session, display, keys, printing
#                       the terminal machine's parts: its hold on the terminal, the display,
#                       the keys, the spooler
#   machines/terminal   the terminal machine and the terminal edition's entry
#   machines/web        the browser machine and the browser edition's entry
# The folders of src/ are named without "src/"; both trees include headers by their path
# below their root ("ui/Key.h", "base/BaseCheck.h").
# Besides:
#  - every folder has its place in the order, and the folders form no cycle;
#  - every header a file of src/ includes is a file of src/ (no tool's header), and every
#    header a tool includes is a file of tools/ or src/;
#  - the editor takes nothing from production (the text is in state/);
#  - a tool takes of the program only the code page and DOS names, the word base, the
#    state, the generator and the offline machine: no screen and no other machine;
#  - the program (the folders up to frame) includes no terminal, spooler or thread library.
# Prints each offending line and fails if there is one.
set -uo pipefail
root=${1:?usage: check_layers.sh SOURCE_DIR}
cd "$root" || exit 2

layers=(platform platform/dos ui wordbase state selector production editing driver frame
  machines machines/headless tools/files tools/logo tools/base machines/scripted
  machines/terminal/session machines/terminal/display machines/terminal/keys
  machines/terminal/printing machines/terminal machines/web)
program_top=frame
tool_may_use=(platform platform/dos wordbase state production machines machines/headless)

declare -A rank tool_use
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
for folder in "${tool_may_use[@]}"; do tool_use[$folder]=1; done

status=0
offend() {
  echo "$1: $2"
  status=1
}

# Every include of src/ and tools/ as "file line header".
includes() {
  grep -rnE --include='*.h' --include='*.cpp' '^#include +"' src tools |
    sed -E 's#^([^:]+):([0-9]+):\#include +"([^"]+)".*#\1 \2 \3#'
}

edges=""
while read -r file line header; do
  hit="$file:$line: #include \"$header\""
  # A folder by its layer's name: src/ui/Key.h is in "ui", tools/base/X.h in "tools/base".
  from=${file%/*}
  from=${from#src/}
  if [[ $header == */* && -f src/$header ]]; then
    to=${header%/*}
  elif [[ $from == tools/* && $header == */* && -f tools/$header ]]; then
    to=tools/${header%/*}
  elif [[ $from == tools/* ]]; then
    offend "includes a header that is not a file of tools/ or src/ by its path" "$hit"
    continue
  else
    offend "includes a header that is not a file of src/ by its path" "$hit"
    continue
  fi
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
  if [[ $from == tools/* && $to != tools/* && -z ${tool_use[$to]+set} ]]; then
    offend "a tool takes nothing from $to" "$hit"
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
  program_folders+=("src/$layer")
  [[ $layer == "$program_top" ]] && break
done
while IFS= read -r hit; do
  offend "the program includes a terminal, spooler or thread library" "$hit"
done < <(for folder in "${program_folders[@]}"; do
  grep -HnE '#include +<(n?curses|cups/|thread>|mutex>|condition_variable>|pthread)' "$folder"/*.h "$folder"/*.cpp 2>/dev/null
done)

exit $status
