#include "editing/TextEditor.h"

#include <algorithm>

#include "editing/EditorCommands.h"
#include "editing/EditorCursor.h"
#include "editing/EditorLayout.h"
#include "editing/EditorLetters.h"
#include "editing/EditorScreen.h"
#include "state/Program.h"
#include "ui/KeyReader.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

using namespace Windows;

constexpr uint16_t EditLegendLeft = DefaultLegendArea.left - 1;

// The editor's legend starts one column further left than the others, for as long as
// the editor runs; its rows are each legend's own.
Window editLegendArea(const WindowTable& windowTable) {
  Window area = windowTable.windows[LegendBox];
  area.left = EditLegendLeft;
  area.right = DefaultLegendArea.right;
  return area;
}

void startEditing(Program& program) {
  WindowTable& windowTable = program.windowTable;
  EditState& e = program.edit;
  drawEditTitleBar(windowTable);
  windowTable.currentWindow = TextWindow;
  e = EditState{};
  for (int i = 0; i < program.text.sentenceCount; ++i) e.textSize += program.text.table[i].size;
  e.rowsShown = EditorLayout::Height - 1;
  clearWindow(windowTable, TextWindow, Colour::BlackOnGrey);
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
  clearWindow(windowTable, SidePanel, Colour::WhiteOnMagenta);
  drawEditLegend(windowTable);
  redisplayText(program);
  e.windowCells = EditorLayout::WindowCells;
  showBlockCursor(windowTable);
  e.insertMode = true;
}

void typeCharacter(Program& program, uint8_t character) {
  if (program.edit.insertMode)
    insertChar(program, character);
  else
    overwriteChar(program, character);
  redisplayText(program);
}

// Carries out one key; returns true when the user has confirmed leaving.
bool handleKey(Program& program, Key key) {
  if (key.isTypedCharacter()) {
    typeCharacter(program, key.typedCharacter());
    return false;
  }
  for (const EditorCommand& command : editorCommands())
    if (std::find(command.keys.begin(), command.keys.end(), key) != command.keys.end())
      return command.run(program, key);
  return false;
}

}  // namespace

void editText(Program& program) {
  // The driver enters the editor only with a text; without one there is nothing to edit.
  if (program.text.sentenceCount == 0) return;
  const WindowBoundsScope legend(program.windowTable, LegendBox, editLegendArea(program.windowTable));
  startEditing(program);
  for (;;) {
    placeCursor(program);
    program.textShown.showEditorSentence(program.edit.curSentence);
    if (handleKey(program, readKey(program.windowTable))) break;
  }
  program.textShown.showProduction(program.text.sentenceCount);
  clearWindow(program.windowTable, MessageLine, Colour::BlackOnGrey);
  hideCursor(program.windowTable);
}
