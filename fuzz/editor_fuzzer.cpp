// The text editor on arbitrary key sequences over arbitrary texts. The input first
// lays out a text as production could have left it (up to 20 rows of the 40-column
// window, sentences of any non-zero bytes), then gives the keys. Whenever the editor
// waits in its own key loop (the message line is blank: no command is asking for a
// target or an answer), its state must describe the text (editStateFault), the cursor
// must stand in the text window, and the bytes of TextBuffer beyond everything the text
// ever took must be as they were. At the end the rest of the program's state must be
// untouched.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzMachine.h"
#include "editing/TextEditor.h"
#include "production/TextWindow.h"
#include "state/Program.h"
#include "support/EditInvariants.h"

namespace {

constexpr char Untouched = '\xA5';
constexpr int WindowRows = 20, WindowColumns = 40;

// The keys the editor knows, and a few that it ignores; an entry of 0 takes the next
// input byte as it stands.
const char* const TypedKeys[] = {
    "\0\x48", "\0\x50", "\0\x4B", "\0\x4D", "\0\x73", "\0\x74", "\0\x52", "\0\x53", "\0\x3B", "\0\x47", "\r", "\x08",
    "\x1b",   "\x10",   "\x13",   "\x04",   "O",      "n",      "a",      " ",      "e",      "\xE9",   "Z",  "\t",
};
constexpr int KeyCount = sizeof TypedKeys / sizeof TypedKeys[0];
constexpr int RawByte = KeyCount;  // key choice that stands for one raw byte

std::size_t keyLength(const char* key) { return key[0] == '\0' ? 2 : std::strlen(key); }

// Sentences of 1 to 120 bytes, as long as production's layout still fits 20 rows.
std::size_t layText(Text& text, const uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  int offset = 0;
  int rows = 0;
  text.sentenceCount = 0;
  const int wanted = size > 0 ? 1 + data[at++] % 20 : 1;
  while (text.sentenceCount < wanted) {
    int length = at < size ? 1 + data[at++] % 120 : 1;
    const int rowsLeft = WindowRows - rows;
    if (rowsLeft == 0) break;
    length = std::min(length, rowsLeft * WindowColumns);
    for (int i = 0; i < length; ++i) {
      const char byte = at < size ? static_cast<char>(data[at++]) : 'a';
      text.buffer[offset + i] = byte == '\0' ? ' ' : byte;
    }
    text.buffer[offset + length] = '\0';
    text.table[text.sentenceCount++] = {static_cast<uint16_t>(offset), static_cast<uint16_t>(length + 1)};
    offset += length + 1;
    rows += (length - 1) / WindowColumns + 1;
  }
  std::fill(text.buffer.begin() + offset, text.buffer.end(), Untouched);
  return at;
}

std::string keysOf(const uint8_t* data, std::size_t size) {
  std::string keys;
  for (std::size_t i = 0; i < size; ++i) {
    const int choice = data[i] % (KeyCount + 1);
    if (choice == RawByte) {
      if (++i < size) keys += static_cast<char>(data[i]);
    } else {
      keys.append(TypedKeys[choice], keyLength(TypedKeys[choice]));
    }
  }
  return keys;
}

bool messageLineBlank(const FuzzMachine& machine) {
  for (int column = 15; column <= 80; ++column)
    if (machine.character(column, 25) != ' ') return false;
  return true;
}

struct Watch {
  Program& program;
  int highWater = 0;

  void atKeyWait(const FuzzMachine& machine) {
    if (!messageLineBlank(machine)) return;  // a command waits for its own answer
    const std::string fault = editStateFault(program);
    if (!fault.empty()) fuzzFailure(fault);
    const CursorPosition cursor = machine.cursorPosition();
    fuzzCheck(cursor.column >= 2 && cursor.column <= 41 && cursor.row >= 3 && cursor.row <= 22,
              "the cursor stands in the text window");
    highWater = std::max<int>(highWater, program.edit.textSize);
    const auto& buffer = program.text.buffer;
    fuzzCheck(std::all_of(buffer.begin() + highWater, buffer.end(), [](char c) { return c == Untouched; }),
              "nothing is written in TextBuffer past the text");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzMachine machine;
  auto program = std::make_unique<Program>(machine);
  const std::size_t used = layText(program->text, data, size);
  machine.console = keysOf(data + used, size - used);
  program->wordBase.buffer.fill(0x5A);
  const ProductionState production = program->production;
  const auto base = std::make_unique<WordBase>(program->wordBase);

  Watch watch{*program};
  for (int i = 0; i < program->text.sentenceCount; ++i) watch.highWater += program->text.table[i].size;
  machine.beforeRead = [&] { watch.atKeyWait(machine); };
  setProductionWindows(program->windowTable);
  try {
    // Leaving the editor and coming back works on the edited text.
    while (machine.consoleLeft()) editText(*program);
  } catch (const MachineStopped&) {
  }
  fuzzCheck(std::memcmp(base.get(), &program->wordBase, sizeof(WordBase)) == 0, "the word base is left alone");
  fuzzCheck(program->production.agreement == production.agreement && program->baseFileName.empty(),
            "production's state is left alone");
  return 0;
}
