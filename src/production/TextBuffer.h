#pragma once
// The produced text: zero-terminated sentences back to back in TextBuffer, described
// in reading order by SentenceTable.

#include <array>
#include <cstdint>

constexpr int TextBufferSize = 1000;
constexpr int SentenceSlots = 25;

struct SentenceEntry {
  uint16_t start = 0;  // offset of the sentence's first character in TextBuffer
  uint16_t size = 0;   // characters plus the terminator
};

struct Text {
  std::array<char, TextBufferSize> buffer{};         // TextBuffer
  std::array<SentenceEntry, SentenceSlots> table{};  // SentenceTable
  uint16_t sentenceCount = 0;

  char* at(int offset) { return buffer.data() + offset; }
  const char* at(int offset) const { return buffer.data() + offset; }
  const char* sentence(int index) const { return at(table[index].start); }
};
