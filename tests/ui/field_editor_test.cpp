/*
 * Runs editField on a scripted machine and checks the screen, the cursor and the buffer as keys
 * are typed. FieldRun starts the editor and leaves it waiting for a key, so a test can look at the
 * screen between two calls of type. Enter or Escape then ends the editor, and only after that do
 * result and windowAfter hold its answer. The first tests use a field that fits on one row, the
 * last one a field that wraps in a narrow window.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/CodePage437.h"
#include "support/ScriptedProgram.h"
#include "ui/FieldEditor.h"
#include "ui/WindowNames.h"

namespace {

constexpr int FieldLeft = 10, FieldTop = 5;

// editField over a buffer in window 5, placed at column 10, row 5, with the given width.
struct FieldRun {
  ScriptedProgram p;
  char buffer[32] = {};
  // Neither -1 here nor 99 below is a value the tests expect, so an editor that has not returned
  // can't pass for one that has.
  int result = -1;
  uint8_t windowAfter = 99;

  FieldRun(const std::string& initial, uint8_t maximum, int width) {
    // The buffer takes at most 31 characters and the final zero; strcpy does not check this.
    std::strcpy(buffer, initial.c_str());
    // The lambda keeps this and writes to the members later, while keys are typed, so a FieldRun
    // must stay where it was built.
    p.start([this, maximum, width](Program& program) {
      program.windowTable.windows[Windows::FileList] = {FieldLeft, FieldTop,
                                                        static_cast<uint16_t>(FieldLeft + width - 1), FieldTop + 3};
      // A window other than the field's, so that the tests can tell whether editField puts the
      // current window back.
      program.windowTable.currentWindow = 3;
      result = editField(program.windowTable, buffer, maximum, 0x0F, 5);
      windowAfter = program.windowTable.currentWindow;
    });
  }
  // The cursor as 0-based offsets in the window.
  std::pair<int, int> cursor() const {
    const CursorPosition at = p.machine.cursorPosition();
    return {at.column - FieldLeft, at.row - FieldTop};
  }
};

}  // namespace

TEST(FieldEditor, KeysOnOneRow) {
  struct Case {
    const char* what;
    std::string initial;
    uint8_t maximum;
    std::string keys;
    std::string expected;
    int cursor;
  };
  const std::string ins = KeyBytes::Insert, del = KeyBytes::Delete, bs = KeyBytes::Backspace, l = KeyBytes::Left,
                    r = KeyBytes::Right;
  // The field starts in insert mode with the cursor on its first cell. A full field refuses a
  // character even in overwrite mode once the cursor is past the last cell. A text longer than the
  // maximum keeps its own length as the limit: with ten characters the first x is refused, Delete
  // leaves nine, the next x fits and y is refused.
  const Case cases[] = {
      {"typing into an empty field", "", 8, "abc", "abc", 3},
      {"the cursor starts on the first cell", "abc", 8, "x", "xabc", 1},
      {"a full field in insert mode", "abcdefgh", 8, "x", "abcdefgh", 0},
      {"a full field in overwrite mode", "abcdefgh", 8, ins + r + r + r + r + r + r + r + r + "x", "abcdefgh", 8},
      {"overwrite replaces", "abc", 8, ins + "XY", "XYc", 2},
      {"overwrite at the end appends", "ab", 8, ins + r + r + "cd", "abcd", 4},
      {"insert toggled back on", "abc", 8, ins + ins + "X", "Xabc", 1},
      {"backspace at the start", "abc", 8, bs, "abc", 0},
      {"delete at the end", "abc", 8, r + r + r + del, "abc", 3},
      {"delete under the cursor", "abc", 8, r + del, "ac", 1},
      {"backspace before the cursor", "abc", 8, r + r + bs, "ac", 1},
      {"left at the start, right at the end", "ab", 8, l + r + r + r + "c", "abc", 3},
      {"control characters and other keys ignored", "", 8,
       KeyBytes::ctrl('a') + KeyBytes::Tab + KeyBytes::Home + "\x0a" + "z", "z", 1},
      {"accented letters, digits and punctuation", "", 8, cp437("é") + "1.-", cp437("é") + "1.-", 4},
      {"a longer text than the field", "abcdefghij", 8, "x" + del + "xy", "xbcdefghij", 1},
  };
  for (const Case& c : cases) {
    FieldRun run(c.initial, c.maximum, 20);
    run.p.type(c.keys);
    // Checked before Enter, while the editor still waits in its field.
    EXPECT_EQ(run.cursor(), std::make_pair(c.cursor, 0)) << c.what;
    EXPECT_EQ(run.p.text(FieldLeft, FieldTop, 10).substr(0, c.expected.size()), c.expected) << c.what;
    run.p.type(KeyBytes::Enter);
    EXPECT_EQ(run.result, 0) << c.what;
    EXPECT_EQ(std::string(run.buffer), c.expected) << c.what;
    EXPECT_EQ(run.windowAfter, 3) << c.what;
  }
}

TEST(FieldEditor, DrawsTheFieldInItsAttributeAndBlanksWhatTheTextNoLongerCovers) {
  FieldRun run("abcdef", 8, 20);
  EXPECT_EQ(run.p.text(FieldLeft, FieldTop, 8), "abcdef  ");
  EXPECT_EQ(run.p.attribute(FieldLeft + 7, FieldTop), 0x0F);
  EXPECT_EQ(run.p.attribute(FieldLeft + 8, FieldTop), 0x07);  // the field is 8 cells long
  // Two letters fewer leave "cdef", and the cells they free must be blanked or the old "ef" would
  // still show.
  run.p.type(KeyBytes::Delete + KeyBytes::Delete);
  EXPECT_EQ(run.p.text(FieldLeft, FieldTop, 8), "cdef    ");
}

TEST(FieldEditor, EscapeReturns255AndKeepsTheEditedText) {
  FieldRun run("ab", 8, 20);
  run.p.type("c" + KeyBytes::Escape);
  EXPECT_TRUE(run.p.ended());
  EXPECT_EQ(run.result, 255);
  EXPECT_EQ(std::string(run.buffer), "cab");
}

TEST(FieldEditor, CursorShapeFollowsTheMode) {
  FieldRun run("", 8, 20);
  EXPECT_EQ(run.p.machine.cursorFirstLine(), 0);
  run.p.type(KeyBytes::Insert);
  EXPECT_EQ(run.p.machine.cursorFirstLine(), 6);
  run.p.type(KeyBytes::Insert);
  EXPECT_EQ(run.p.machine.cursorFirstLine(), 0);
}

TEST(FieldEditor, FieldWiderThanItsWindowRunsOnRowByRow) {
  struct Case {
    const char* what;
    std::string initial;
    std::string keys;
    std::pair<int, int> cursor;
    std::string expected;
  };
  const std::string u = KeyBytes::Up, d = KeyBytes::Down, l = KeyBytes::Left, r = KeyBytes::Right;
  // Rows are 4 cells wide, so offset n lies at column n % 4 of row n / 4. In "down then up", Down
  // goes to offset 4, X moves the cursor to 5 and Up brings it back to 1. With six characters,
  // Down from offset 3 would land on 7, past the end of the text, so the cursor stays.
  const Case cases[] = {
      {"typing past the last column, insert mode", "", "abcde", {1, 1}, "abcde"},
      {"typing past the last column, overwrite mode", "abcdefg", KeyBytes::Insert + "wxyz", {0, 1}, "wxyzefg"},
      {"right from the last column", "abcdefg", r + r + r + r, {0, 1}, "abcdefg"},
      {"left from the first column", "abcdefg", d + l, {3, 0}, "abcdefg"},
      {"down then up", "abcdefg", d + "X" + u, {1, 0}, "abcdXefg"},
      {"down needs a whole row of text after the cursor", "abcdef", r + r + r + d, {3, 0}, "abcdef"},
      {"up on the first row", "abcdefg", u, {0, 0}, "abcdefg"},
  };
  for (const Case& c : cases) {
    FieldRun run(c.initial, 8, 4);
    run.p.type(c.keys);
    EXPECT_EQ(run.cursor(), c.cursor) << c.what;
    // The two rows read as one text, with blanks up to the maximum of 8.
    EXPECT_EQ(run.p.text(FieldLeft, FieldTop, 4) + run.p.text(FieldLeft, FieldTop + 1, 4),
              c.expected + std::string(8 - c.expected.size(), ' '))
        << c.what;
    run.p.type(KeyBytes::Enter);
    EXPECT_EQ(std::string(run.buffer), c.expected) << c.what;
  }
}
