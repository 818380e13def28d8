#include "editing/EditorScreen.h"

#include <algorithm>
#include <vector>

#include "editing/EditorCommands.h"
#include "editing/EditorLayout.h"
#include "platform/CodePage437.h"
#include "ui/Legend.h"
#include "ui/ProgramKeys.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/TitleBar.h"
#include "ui/WindowNames.h"

namespace {

using namespace Windows;
using EditorLayout::Height;
using EditorLayout::Width;

constexpr int LegendTop = 4;

// The commands' labels, each with the names of its keys.
const std::vector<LegendEntry>& editLegend() {
  static const std::vector<LegendEntry> entries = [] {
    std::vector<LegendEntry> built;
    for (const EditorCommand& command : editorCommands())
      built.push_back({cp437(command.action), legendKeys(command.keys)});
    return built;
  }();
  return entries;
}

int textRows(const Program& program) { return rowsOfSentences(program, program.text.sentenceCount); }

// Chooses the first layout row shown so that the cursor's row is in view, moving the
// view as little as possible. The place just below the text may stand on the row under
// the window, as it does for a text of exactly 20 rows. Returns whether it changed.
bool adjustView(Program& program) {
  EditState& e = program.edit;
  const int lastCursorRow = e.curSentence == program.text.sentenceCount ? Height + 1 : Height;
  int first = std::min<int>(e.firstRowShown, std::max(0, textRows(program) - Height));
  const int row = editRow(program);
  if (row - first > lastCursorRow) first = row - lastCursorRow;
  if (row - first < 1) first = row - 1;
  if (first == e.firstRowShown) return false;
  e.firstRowShown = static_cast<uint16_t>(first);
  clearWindow(program.windowTable, TextWindow, Colour::BlackOnGrey);
  return true;
}

// Does nothing for column 40, which is what drawText passes after a terminator in the last column.
void blankRow(Program& program, int column, int row) {
  for (int c = column; c < Width; ++c) putTextCell(program, ' ', Colour::BlackOnGrey, c, row);
}

// No wrap rule here: every sentence is shown 40 cells to a row from the start of a row,
// the terminator in a cell of its own, as EditorLayout.h lays it out.
void drawText(Program& program, int highlighted) {
  EditState& e = program.edit;
  program.windowTable.currentWindow = TextWindow;
  int column = 0, row = 0;
  for (int i = 0; i < program.text.sentenceCount; ++i) {
    const uint8_t attribute = i == highlighted ? Colour::WhiteOnBlack : Colour::BlackOnGrey;
    const int size = program.text.table[i].size;
    for (int k = 0; k < size; ++k) {
      putTextCell(program, shownCharacter(program, i, k), attribute, column, row);
      // Tested ahead of the column, so a terminator in the last column ends the row once and the
      // next sentence starts directly below.
      if (k == size - 1) {
        blankRow(program, column + 1, row);
        column = 0;
        ++row;
      } else if (++column == Width) {
        column = 0;
        ++row;
      }
    }
  }
  // rowsShown still holds the previous drawing's count here: after a drop from 12 rows to 10, rows
  // 10 and 11 are blanked. Updating it earlier would leave old text standing.
  for (int r = row; r < e.rowsShown; ++r) blankRow(program, 0, r);
  // Counts the rows of the whole layout, those out of view included; insertChar's limit depends on
  // it.
  e.rowsShown = static_cast<uint16_t>(row);
  e.shownSentence = static_cast<uint16_t>(highlighted);
}

}  // namespace

void drawEditTitleBar(WindowTable& windowTable) {
  drawTitleBar(windowTable, {{cp437("║ MODIFICATION                  "), 40}, {cp437("║ PRODUCTION "), 26}});
}

void drawEditLegend(WindowTable& windowTable) { drawLegend(windowTable, LegendTop, editLegend()); }

// The arrows stand in the middle of the key column, "ENTREE" fills it.
void drawPositionLegend(WindowTable& windowTable, const std::string& forwardLabel, const std::string& backwardLabel) {
  const LegendEntry entries[] = {{forwardLabel, legendKeys({Key::Right})},
                                 {backwardLabel, legendKeys({Key::Left})},
                                 {"Validation de la position", legendKeys({Key::Enter})}};
  drawLegend(windowTable, LegendTop, entries, {Colour::CyanOnBlack, KeyPlacement::Centred});
}

void redisplayText(Program& program) {
  // The result can be ignored because the text is drawn next in either case.
  adjustView(program);
  drawText(program, program.edit.curSentence);
}

bool placeCursor(Program& program) {
  const bool moved = adjustView(program);
  if (moved) drawText(program, program.edit.shownSentence);
  const Window& w = program.windowTable.windows[TextWindow];
  moveCursor(program.windowTable, w.left - 1 + editColumn(program),
             w.top - 1 + editRow(program) - program.edit.firstRowShown);
  return moved;
}

void putTextCell(Program& program, uint8_t character, uint8_t attribute, int column, int row) {
  const int windowRow = row - program.edit.firstRowShown;
  if (windowRow < 0 || windowRow >= Height || column < 0 || column >= Width) return;
  const WindowScope scope(program.windowTable, TextWindow);
  putCell(program.windowTable, character, attribute, column, windowRow);
}

uint8_t shownCharacter(const Program& program, int sentence, int offset) {
  const SentenceEntry& entry = program.text.table[sentence];
  // Comes before the capital, so an empty sentence, whose only byte is its terminator, shows a
  // blank.
  if (offset == entry.size - 1) return ' ';
  const uint8_t byte = static_cast<uint8_t>(program.text.buffer[entry.start + offset]);
  // The capital exists only on the screen; the buffer keeps the byte as it was typed.
  return offset == 0 ? sentenceCapital(byte) : byte;
}

void showEditorMessage(WindowTable& windowTable, const std::string& message, int column) {
  printText(windowTable, message, column, 1, MessageLine, Colour::BlackOnGrey);
}

void eraseEditorMessage(WindowTable& windowTable, const std::string& message, int column) {
  eraseText(windowTable, message, column, 1, MessageLine, Colour::BlackOnGrey);
}

Answer askEditorQuestion(WindowTable& windowTable, const std::string& question, int column) {
  flashMessageLine(windowTable);
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
  showEditorMessage(windowTable, question, column);
  // The cursor is not shown again here, so a caller such as askToDeleteSentence ends with
  // showModeCursor.
  hideCursor(windowTable);
  return askYesNo(windowTable, HelpKey::Ignored);
}

void showModeCursor(Program& program) {
  if (program.edit.insertMode)
    showBlockCursor(program.windowTable);
  else
    showUnderlineCursor(program.windowTable);
}
