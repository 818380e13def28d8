/*
 * Inserts or removes room in the stored text by moving its tail, then corrects textSize and the
 * starts of the sentences behind it. Sentence sizes are left to the caller.
 */
#include "editing/TextStorage.h"

#include <cstring>

namespace {

// The comparison is strict: a sentence starting exactly at address keeps its start.
void shiftStartsBeyond(Program& program, uint16_t address, int delta) {
  Text& text = program.text;
  for (int i = 0; i < text.sentenceCount; ++i)
    if (text.table[i].start > address) text.table[i].start = static_cast<uint16_t>(text.table[i].start + delta);
}

}  // namespace

void openGap(Program& program, uint16_t address, uint16_t count) {
  EditState& e = program.edit;
  std::memmove(program.text.at(address + count), program.text.at(address), e.textSize - address);
  e.textSize += count;
  shiftStartsBeyond(program, address, count);
}

void closeGap(Program& program, uint16_t address, uint16_t count) {
  EditState& e = program.edit;
  // The length needs the old textSize: with 100 bytes, address 30 and count 5, 65 bytes move from
  // 35 to 30.
  std::memmove(program.text.at(address), program.text.at(address + count), e.textSize - address - count);
  e.textSize -= count;
  shiftStartsBeyond(program, address, -count);
}
