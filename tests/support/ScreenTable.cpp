/*
 * Compares each expected line with the machine's cells, text first and then colour, and gathers
 * every mismatch into one assertion result. An empty mismatch string means the line holds.
 */
#include "ScreenTable.h"

#include <cstdio>

#include "platform/CodePage437.h"

namespace {

std::string hex(int attribute) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", attribute);
  return buffer;
}

// What is wrong with one line of the table, or nothing.
std::string mismatch(const HeadlessMachine& machine, const ScreenText& line) {
  // Counts cells, not UTF-8 bytes: "┌" is three bytes but one cell.
  const int length = static_cast<int>(cp437(line.text).size());
  const std::string shown = machine.utf8(line.column, line.row, length);
  std::string wrong;
  if (shown != line.text) wrong += " text \"" + shown + "\"";
  if (line.attribute == AnyColour) return wrong;
  if (!wrong.empty()) wrong += ",";
  for (int i = 0; i < length; ++i) {
    // A running cell index lets a text cross the right edge. With 80 columns, the third cell of a
    // text at column 79, row 4 is index 320, so column 1, row 5.
    const int cell = (line.row - 1) * ScreenColumns + line.column - 1 + i;
    const int column = cell % ScreenColumns + 1, row = cell / ScreenColumns + 1;
    const int attribute = machine.attribute(column, row);
    if (attribute != line.attribute) {
      wrong += " colour " + hex(attribute) + " at column " + std::to_string(column);
      // Only the first cell of the wrong colour is reported for a line.
      break;
    }
  }
  return wrong;
}

}  // namespace

::testing::AssertionResult screenShows(const HeadlessMachine& machine, std::initializer_list<ScreenText> lines) {
  std::string failures;
  for (const ScreenText& line : lines) {
    const std::string wrong = mismatch(machine, line);
    if (wrong.empty()) continue;
    failures += "\n  (" + std::to_string(line.column) + ", " + std::to_string(line.row) + ") \"" + line.text + "\"";
    if (line.attribute != AnyColour) failures += " in " + hex(line.attribute);
    failures += ": the screen shows" + wrong;
  }
  if (failures.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs from the table:" << failures;
}
