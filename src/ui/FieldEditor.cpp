/*
 * Edits zero-terminated text directly in the caller's buffer, redrawing the whole field before
 * each key is read. Enter and Escape end the loop; other keys go to applyKey, which keeps text,
 * length and cursor in step. Between keys the cursor lies from 0 to length, length does not exceed
 * maximum, and text[length] is the terminator.
 */
#include "ui/FieldEditor.h"

#include <cstring>

#include "ui/KeyReader.h"
#include "ui/Screen.h"

namespace {

constexpr uint8_t EnterResult = 0;
constexpr uint8_t EscapeResult = 255;

struct Field {
  char* text = nullptr;
  int maximum = 0;
  int width = 1;  // the window's, so that index k is on row k / width
  int length = 0;
  int cursor = 0;
  bool insert = true;
};

void drawField(WindowTable& windowTable, const Field& field, uint8_t attribute, const Window& window) {
  // Blanking the cells after the text removes the character that a deletion leaves behind on the
  // screen.
  for (int k = field.length; k < field.maximum; ++k)
    putCell(windowTable, ' ', attribute, k % field.width, k / field.width);
  for (int k = 0; k < field.length; ++k)
    putCell(windowTable, static_cast<uint8_t>(field.text[k]), attribute, k % field.width, k / field.width);
  moveCursor(windowTable, window.left + field.cursor % field.width, window.top + field.cursor / field.width);
}

void insertCharacter(Field& field, char c) {
  if (field.length >= field.maximum) return;
  // The extra 1 carries the terminator along: in "abc" with the cursor at 1, three bytes move.
  std::memmove(field.text + field.cursor + 1, field.text + field.cursor, field.length - field.cursor + 1);
  field.text[field.cursor] = c;
  ++field.length;
  ++field.cursor;
}

// The index must be below length. The bytes moved include the terminator, so the text stays
// closed.
void removeCharacterAt(Field& field, int index) {
  std::memmove(field.text + index, field.text + index + 1, field.length - index);
  --field.length;
}

void toggleInsert(WindowTable& windowTable, Field& field) {
  field.insert = !field.insert;
  if (field.insert)
    showBlockCursor(windowTable);
  else
    showUnderlineCursor(windowTable);
}

void typeCharacter(Field& field, char c) {
  // At the end of the text the cursor stands on the terminator, so even overtyping has to insert
  // there; replacing it would leave the text without an end.
  if (field.insert || field.cursor == field.length) {
    insertCharacter(field, c);
  } else {
    field.text[field.cursor] = c;
    ++field.cursor;
  }
}

// Applies one key that does not end the editing.
void applyKey(WindowTable& windowTable, Field& field, Key key) {
  if (key == Key::Left) {
    if (field.cursor > 0) --field.cursor;
  } else if (key == Key::Right) {
    if (field.cursor < field.length) ++field.cursor;
  } else if (key == Key::Up) {
    if (field.cursor >= field.width) field.cursor -= field.width;
  } else if (key == Key::Down) {
    // Down must not pass the end of the text: with width 20 and length 25, the cursor moves from 5
    // to 25 but stays put at 6.
    if (field.length - field.cursor >= field.width) field.cursor += field.width;
  } else if (key == Key::Insert) {
    toggleInsert(windowTable, field);
  } else if (key == Key::Delete) {
    if (field.cursor < field.length) removeCharacterAt(field, field.cursor);
  } else if (key == Key::Backspace) {
    // The cursor steps back first, and the character at its new place is removed.
    if (field.cursor > 0) removeCharacterAt(field, --field.cursor);
  } else if (key.isTypedCharacter()) {
    typeCharacter(field, static_cast<char>(key.typedCharacter()));
  }
}

}  // namespace

uint8_t editField(WindowTable& windowTable, char* buffer, uint8_t maximumLength, uint8_t attribute, int window) {
  const WindowScope scope(windowTable, window);
  const Window& area = windowTable.windows[window];
  const int length = static_cast<int>(std::strlen(buffer));
  // A longer text than the field can be shortened but never lengthened.
  Field field{buffer, length > maximumLength ? length : maximumLength, area.width() > 0 ? area.width() : 1, length};
  // A field starts in insert mode, which toggleInsert also marks with the block cursor.
  showBlockCursor(windowTable);
  for (;;) {
    drawField(windowTable, field, attribute, area);
    const Key key = readKey(windowTable);
    if (key == Key::Escape) return EscapeResult;
    if (key == Key::Enter) return EnterResult;
    applyKey(windowTable, field, key);
  }
}
