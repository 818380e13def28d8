#pragma once
// Runs the text editor on the scripted machine over a small text laid straight into
// the program's text, and reads back the text, the cursor and the text window.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editing/TextEditor.h"
#include "production/TextWindow.h"
#include "support/EditInvariants.h"
#include "support/ScriptedProgram.h"

namespace editor_test {

inline const std::string CtrlP = KeyBytes::ctrl('P');
inline const std::string CtrlS = KeyBytes::ctrl('S');
inline const std::string CtrlD = KeyBytes::ctrl('D');

// Stores the sentences back to back in the given storage order (by default reading
// order), each with its terminator; the table lists them in reading order.
inline void layText(Text& text, const std::vector<std::string>& sentences, std::vector<int> storageOrder = {}) {
  if (storageOrder.empty())
    for (int i = 0; i < static_cast<int>(sentences.size()); ++i) storageOrder.push_back(i);
  int offset = 0;
  for (int index : storageOrder) {
    const std::string& sentence = sentences[index];
    std::memcpy(text.at(offset), sentence.c_str(), sentence.size() + 1);
    text.table[index] = {static_cast<uint16_t>(offset), static_cast<uint16_t>(sentence.size() + 1)};
    offset += static_cast<int>(sentence.size()) + 1;
  }
  text.sentenceCount = static_cast<uint16_t>(sentences.size());
}

inline std::vector<std::string> readingOrder(const Text& text) {
  std::vector<std::string> out;
  for (int i = 0; i < text.sentenceCount; ++i) out.emplace_back(text.sentence(i));
  return out;
}

class Editor {
 public:
  // prepare runs before the editor starts, e.g. to put marks on the screen.
  explicit Editor(const std::vector<std::string>& sentences, std::vector<int> storageOrder = {},
                  const std::function<void(ScriptedProgram&)>& prepare = nullptr) {
    layText(p.program->text, sentences, storageOrder);
    if (prepare) prepare(p);
    p.start([](Program& program) {
      setProductionWindows(program.windowTable);
      editText(program);
    });
  }

  // Types the keys and checks that the editor's state still describes the text.
  void type(const std::string& keys) {
    p.type(keys);
    if (!p.ended()) {
      EXPECT_EQ(editStateFault(*p.program), "") << "after typing " << ::testing::PrintToString(keys);
    }
  }

  // The first layout row of sentence index of this text (1-based).
  static int sentenceRow(const std::vector<std::string>& sentences, int index) {
    int row = 1;
    for (int i = 0; i < index; ++i) row += static_cast<int>(sentences[i].size()) / 40 + 1;
    return row;
  }

  // For keys that leave a command waiting in its own key loop, where the cursor may
  // stand below the text and the state is checked only once the command has ended.
  void typeInsideCommand(const std::string& keys) { p.type(keys); }

  std::vector<std::string> sentences() const { return readingOrder(p.program->text); }
  const EditState& state() const { return p.program->edit; }
  // The cursor's cell, 1-based inside the text window (columns 2-41, rows 3-22).
  int cursorColumn() const { return p.machine.cursorPosition().column - 1; }
  int cursorRow() const { return p.machine.cursorPosition().row - 2; }
  // A row of the text window, 1-based, as code page 437 bytes.
  std::string windowRow(int row) const { return p.text(2, row + 2, 40); }
  uint8_t windowAttribute(int column, int row) const { return p.attribute(column + 1, row + 2); }
  std::string messageLine() const { return p.utf8(15, 25, 66); }

  ScriptedProgram p;
};

inline std::string blanks(int count) { return std::string(count, ' '); }
// A row of the window: the text padded with blanks to 40 cells.
inline std::string shown(const std::string& text) { return text + blanks(40 - static_cast<int>(text.size())); }

}  // namespace editor_test
