#pragma once
// The editor's commands, each with its legend's action label and the keys that run it:
// the legend is drawn from this table and the key loop dispatches on it, so the two
// cannot disagree. Typed characters, which the legend does not name, are the key
// loop's own.

#include <span>
#include <string_view>
#include <vector>

#include "state/Program.h"
#include "ui/Key.h"

struct EditorCommand {
  std::string_view action;  // UTF-8, as the legend shows it
  std::vector<Key> keys;
  // Carries out the command for the key; true when the user has confirmed leaving.
  bool (*run)(Program& program, Key key);
};

// In the legend's order.
std::span<const EditorCommand> editorCommands();
