#pragma once
// The produced text: zero-terminated sentences back to back in TextBuffer, described
// in reading order by SentenceTable.

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/AsciiCase.h"

constexpr int TextBufferSize = 1000;
constexpr int SentenceSlots = 25;

struct SentenceEntry {
  uint16_t start = 0;  // offset of the sentence's first character in TextBuffer
  uint16_t size = 0;   // characters plus the terminator
};

// How the first character of a sentence is shown and printed: a lower-case ASCII
// letter as its capital. The text itself keeps the character as it came.
constexpr uint8_t sentenceCapital(uint8_t first) { return asciiUpper(first); }

struct Text {
  std::array<char, TextBufferSize> buffer{};         // TextBuffer
  std::array<SentenceEntry, SentenceSlots> table{};  // SentenceTable
  uint16_t sentenceCount = 0;

  char* at(int offset) { return buffer.data() + offset; }
  const char* at(int offset) const { return buffer.data() + offset; }
  const char* sentence(int index) const { return at(table[index].start); }

  // Copies a sentence of length characters and its terminator to offset, when they fit.
  bool store(int offset, const char* sentence, int length) {
    if (offset < 0 || length < 0 || offset + length + 1 > TextBufferSize) return false;
    std::memcpy(at(offset), sentence, static_cast<std::size_t>(length));
    buffer[static_cast<std::size_t>(offset) + static_cast<std::size_t>(length)] = '\0';
    return true;
  }
};

// Which sentences of the text the screen shows, kept up to date by the screens that show
// them, so that a machine can hand the text on as the program has it (the browser edition
// reads it aloud) instead of reading cells back.
enum class TextPlace : uint8_t { None, Production, Editor };
constexpr int NoSentenceMade = -1;

struct TextShown {
  TextPlace place = TextPlace::None;
  uint16_t first = 0;  // entries first to first + count - 1 of SentenceTable
  uint16_t count = 0;
  // Offset in TextBuffer of a sentence shown after them that the table does not hold yet:
  // the proposal of sentence mode, the sentence that group mode is building.
  int making = NoSentenceMade;
  uint32_t textNumber = 0;  // one more for every text that production starts

  void showProduction(uint16_t sentences, int sentenceMade = NoSentenceMade) {
    place = TextPlace::Production;
    first = 0;
    count = sentences;
    making = sentenceMade;
  }
  void showEditorSentence(uint16_t sentence) {
    place = TextPlace::Editor;
    first = sentence;
    count = 1;
    making = NoSentenceMade;
  }
};
