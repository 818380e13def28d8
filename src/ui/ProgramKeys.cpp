/*
 * Searches one constant table in order and turns its entries into text, so a key's code, name,
 * Ctrl flag and legend cannot drift apart. The table has static storage, which keeps the returned
 * span valid for the whole run; lookups by key return a copy. Arrow names occur twice, with and
 * without Ctrl, so a name identifies an entry only together with its flag.
 */
#include "ui/ProgramKeys.h"

#include <cctype>

namespace {

// clang-format off
constexpr ProgramKey Keys[] = {
    {Key::Enter,     "Enter",      false, "ENTREE"},
    {Key::Escape,    "Escape",     false, "ESC"},
    {Key::Backspace, "Backspace",  false, "BACKSP"},
    {Key::Up,        "ArrowUp",    false, "\x18"},
    {Key::Down,      "ArrowDown",  false, "\x19"},
    {Key::Right,     "ArrowRight", false, "\x1A"},
    {Key::Left,      "ArrowLeft",  false, "\x1B"},
    {Key::CtrlRight, "ArrowRight", true,  "CTRL/\x1A"},
    {Key::CtrlLeft,  "ArrowLeft",  true,  "CTRL/\x1B"},
    {Key::Insert,    "Insert",     false, "INS"},
    {Key::Delete,    "Delete",     false, "DEL"},
    {Key::F1,        "F1",         false, "F1"},
    {Key::CtrlP,     "p",          true,  "CTRL/P"},
    {Key::CtrlS,     "s",          true,  "CTRL/S"},
    {Key::CtrlD,     "d",          true,  "CTRL/D"},
};
// clang-format on

}  // namespace

std::span<const ProgramKey> programKeys() { return Keys; }

std::optional<ProgramKey> programKey(Key key) {
  for (const ProgramKey& entry : Keys)
    if (entry.key == key) return entry;
  return std::nullopt;
}

std::string programKeyName(const ProgramKey& key) {
  std::string name(key.keyName);
  // Only one-character names are letters to capitalise: "p" with ctrl gives "Ctrl+P", while "F1"
  // and "Enter" stay as written.
  if (name.size() == 1) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return key.ctrl ? "Ctrl+" + name : name;
}

std::string legendKeys(std::span<const Key> keys) {
  std::string names;
  for (const Key key : keys) {
    if (!names.empty()) names += ' ';
    if (const auto entry = programKey(key)) names += entry->legend;
  }
  return names;
}
