#!/usr/bin/env bash
# The layers' check on a copy of the tree: it passes on the tree as it is, and fails,
# naming the line, on each include below added to it for the time of one run.
set -uo pipefail
source_dir=${1:?usage: check_layers_test.sh SOURCE_DIR}
check=$source_dir/tests/layers/check_layers.sh
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/src" "$copy/tools"
cp -r "$source_dir/src/." "$copy/src/"
cp -r "$source_dir/tools/." "$copy/tools/"

failures=0
if ! output=$(bash "$check" "$copy"); then
  echo "the check fails on the tree as it is:"
  echo "$output"
  failures=1
fi

# file | the line added | what the check must say
cases=(
  'src/ui/Key.cpp|#include "editing/TextEditor.h"|ui includes editing, a layer above it'
  'src/platform/PcKeyboard.cpp|#include "machines/terminal/keys/KeyDecoder.h"|platform includes machines/terminal/keys, a layer above it'
  'src/machines/terminal/session/TerminalOutput.cpp|#include "machines/terminal/TerminalMachine.h"|machines/terminal/session includes machines/terminal, a layer above it'
  'src/machines/headless/OfflineMachine.h|#include "base/BaseCheck.h"|includes a header that is not a file of src/ by its path'
  'src/editing/TextEditor.cpp|#include "production/Generator.h"|the editor takes nothing from production'
  'tools/files/ToolFiles.cpp|#include "base/BaseCheck.h"|tools/files includes tools/base, a layer above it'
  'tools/base/BaseCheck.cpp|#include "ui/Screen.h"|a tool takes nothing from ui'
  'tools/base/BaseCheck.cpp|#include "machines/scripted/ScriptedMachine.h"|tools/base includes machines/scripted, a layer above it'
  'tools/logo/LogoSource.cpp|#include "logo/Missing.h"|not a file of tools/ or src/'
  'src/frame/Frame.cpp|#include <thread>|the program includes a terminal, spooler or thread library'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line message <<<"$entry"
  cp "$copy/$file" "$copy/$file.kept"
  echo "$line" >>"$copy/$file"
  if output=$(bash "$check" "$copy"); then
    echo "passes with $file: $line"
    failures=1
  elif ! grep -qF "$message" <<<"$output" || ! grep -qF "$file:" <<<"$output"; then
    echo "with $file: $line, says instead of \"$message\":"
    echo "$output"
    failures=1
  fi
  mv "$copy/$file.kept" "$copy/$file"
done

# A folder that is in no place of the order.
mkdir "$copy/src/machines/terminal/extra"
echo '#include "platform/Machine.h"' >"$copy/src/machines/terminal/extra/Extra.cpp"
if output=$(bash "$check" "$copy") || ! grep -qF "a folder without a place in the layers' order" <<<"$output"; then
  echo "a folder outside the order is not named: $output"
  failures=1
fi
exit $failures
