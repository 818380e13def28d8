#!/usr/bin/env bash
# The desktop's launcher: for each default terminal (Debian's x-terminal-emulator
# alternative, followed through its links as on an installed system), the command it runs,
# read from stand-in terminals that write down how they were called. The stand-ins are
# the only programs on the launcher's PATH, beside the few tools it uses.
#   launcher_test.sh LAUNCHER
set -euo pipefail
launcher=$(readlink -f "${1:?usage: launcher_test.sh LAUNCHER}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A fresh machine: the launcher beside a program, TERMINALS installed, and
# x-terminal-emulator pointing (through an alternatives folder) at DEFAULT when given
# (a DEFAULT.wrapper comes with its terminal, as Debian's wrappers do).
machine() {
  local default=$1
  shift
  rm -rf "$work/m"
  mkdir -p "$work/m/bin" "$work/m/path" "$work/m/alternatives"
  cp "$launcher" "$work/m/bin/varilexe-terminal"
  printf '#!/bin/sh\n' >"$work/m/bin/varilexe"
  chmod +x "$work/m/bin/varilexe"
  for tool in dirname readlink basename; do ln -s "$(command -v "$tool")" "$work/m/path/$tool"; done
  for terminal in "$@" ${default:+"$default" "${default%.wrapper}"}; do
    printf '#!/bin/sh\nprintf "%%s\\n" "${0##*/} $*" >"%s/called"\n' "$work/m" >"$work/m/path/$terminal"
    chmod +x "$work/m/path/$terminal"
  done
  if [ -n "$default" ]; then
    ln -s "$work/m/path/$default" "$work/m/alternatives/x-terminal-emulator"
    ln -s "$work/m/alternatives/x-terminal-emulator" "$work/m/path/x-terminal-emulator"
  fi
}

check() {
  local name=$1 expected=$2 status=0
  env -i PATH="$work/m/path" "$work/m/bin/varilexe-terminal" >"$work/out" 2>&1 || status=$?
  local called
  called=$(cat "$work/m/called" 2>/dev/null || echo "(exit $status) $(cat "$work/out")")
  called=${called//"$work/m"/M}
  if [ "$called" = "$expected" ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name"$'\n'"  expected: $expected"$'\n'"  called:   $called"
    failures=$((failures + 1))
  fi
}

program=M/bin/varilexe
# Debian's default terminals, as their alternatives name them.
while read -r default expected; do
  machine "$default" xterm
  check "default $default" "${expected//PROGRAM/$program}"
done <<'CASES'
gnome-terminal.wrapper gnome-terminal --geometry=80x25 -- PROGRAM
konsole konsole -p TerminalColumns=80 -p TerminalRows=25 -e PROGRAM
xfce4-terminal.wrapper xfce4-terminal --geometry=80x25 -x PROGRAM
mate-terminal.wrapper mate-terminal --geometry=80x25 -x PROGRAM
lxterminal lxterminal --geometry=80x25 -e PROGRAM
xterm xterm -geometry 80x25 -e PROGRAM
uxterm uxterm -geometry 80x25 -e PROGRAM
CASES

# A default terminal whose size cannot be given: opened as it is, with the program.
machine alacritty xterm
check "another default terminal" "x-terminal-emulator -e $program"

# No default: the first of the common terminals found.
machine "" xterm konsole
check "no default, konsole and xterm installed" "konsole -p TerminalColumns=80 -p TerminalRows=25 -e $program"
machine "" xterm
check "no default, xterm alone" "xterm -geometry 80x25 -e $program"

# No terminal at all: a message and a failure.
machine ""
check "no terminal" "(exit 1) varilexe-terminal : aucun émulateur de terminal n'est installé ; lancez varilexe dans un terminal de 80 colonnes sur 25 lignes."

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
