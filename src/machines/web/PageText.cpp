// The program's text as the page asks for it: the sentences that the screen shows, to
// read them aloud, where the text window stands, and whether a text is held, from the
// program's own state, never from the cells.
//
// The page calls these while the program is suspended in a wait, so they read its state
// between two of its steps.

#include "machines/web/PageText.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "platform/CodePage437.h"
#include "production/ShownSentences.h"
#include "state/Program.h"
#include "ui/WindowNames.h"

namespace {

const Program* program = nullptr;
const Text* programText = nullptr;
const TextShown* programShown = nullptr;
std::string pageText;            // the last answer, kept until the next question
uint32_t digestWithoutText = 0;  // the text's digest when the screen last showed none

// A digest of the text (its sentences and the buffer they are written in), which changes
// as soon as the program writes a sentence.
uint32_t textDigest(const Text& text) {
  uint32_t digest = 2166136261u;  // FNV-1a
  const auto add = [&digest](const void* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) digest = (digest ^ static_cast<const uint8_t*>(data)[i]) * 16777619u;
  };
  add(text.buffer.data(), text.buffer.size());
  add(text.table.data(), sizeof text.table);
  add(&text.sentenceCount, sizeof text.sentenceCount);
  return digest;
}

}  // namespace

void showProgramToPage(const Program* shown) {
  program = shown;
  programText = shown == nullptr ? nullptr : &shown->text;
  programShown = shown == nullptr ? nullptr : &shown->textShown;
  if (shown != nullptr) digestWithoutText = textDigest(shown->text);
}

void notePageDrawing() {
  if (program != nullptr && programShown->place == TextPlace::None) digestWithoutText = textDigest(*programText);
}

extern "C" {

// The sentences shown, in UTF-8, one a line (a sentence holds no line feed).
EMSCRIPTEN_KEEPALIVE const char* varilexe_text() {
  pageText.clear();
  if (programText == nullptr || programShown == nullptr) return pageText.c_str();
  for (const std::string& sentence : shownSentences(*programText, *programShown)) {
    if (!pageText.empty()) pageText += '\n';
    pageText += cp437ToUtf8(sentence);
  }
  return pageText.c_str();
}

// Where the text is shown (0 nowhere, 1 production, 2 the editor) and the number of the
// text, which changes with every new text: the page stops reading when they change.
EMSCRIPTEN_KEEPALIVE int varilexe_text_place() {
  return programShown == nullptr ? 0 : static_cast<int>(programShown->place);
}
EMSCRIPTEN_KEEPALIVE int varilexe_text_number() {
  return programShown == nullptr ? 0 : static_cast<int>(programShown->textNumber);
}

// Where the text window stands on the screen while the program shows its text
// (production and the editor), as 1-based columns and rows, bounds included, packed as
// left << 24 | top << 16 | right << 8 | bottom; 0 while it shows none.
EMSCRIPTEN_KEEPALIVE uint32_t varilexe_text_window() {
  if (program == nullptr || programShown->place == TextPlace::None) return 0;
  const Window& window = program->windowTable.windows[Windows::TextWindow];
  return static_cast<uint32_t>(window.left) << 24 | static_cast<uint32_t>(window.top) << 16 |
         static_cast<uint32_t>(window.right) << 8 | window.bottom;
}

// 1 while the program holds a text the user has not left: from its first sentence until
// the program shows no text again (back at the base selection) or has ended.
EMSCRIPTEN_KEEPALIVE int varilexe_text_held() {
  return program != nullptr && textDigest(*programText) != digestWithoutText ? 1 : 0;
}
}
