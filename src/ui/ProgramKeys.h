#pragma once
// The keys the program's screens act on, each once, with the names it is known by:
// the key's own name (as the keyboard standard that browsers follow names it: "Enter",
// "ArrowLeft", a letter) with Ctrl where it is held, and the name the legends show.
// Besides these, the screens take typed characters (code page 437, 0x20 and above).
// Whatever lets the user press keys takes these and no others: the browser's key
// filter and its key bar, the tests' key bytes and the README's list follow this table.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/Key.h"

struct ProgramKey {
  Key key;
  std::string_view keyName;  // "Enter", "ArrowLeft", "F1", "p"
  bool ctrl = false;         // held with Ctrl
  std::string_view legend;   // code page 437, as the legends show it: "ENTREE", "\x18", "CTRL/P"
};

std::span<const ProgramKey> programKeys();
// The key's entry; nothing for a key the screens do not act on.
std::optional<ProgramKey> programKey(Key key);
// The key's name with its modifier, as the README lists it: "Ctrl+ArrowLeft", "Ctrl+P".
std::string programKeyName(const ProgramKey& key);
// The legend's names of the keys, separated by single spaces ("\x18 \x19 \x1A \x1B"); a
// key outside the table has none.
std::string legendKeys(std::span<const Key> keys);
inline std::string legendKeys(std::initializer_list<Key> keys) {
  return legendKeys(std::span(keys.begin(), keys.size()));
}
