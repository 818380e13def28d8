// The text that the program holds, whole, as the page keeps it in the browser's
// storage against a closed tab: the sentences from the program's own text buffer, never
// from the cells, and the base they came from.
//
// The page calls these while the program is suspended in a wait, so they read its state
// between two of its steps.

#include <emscripten/emscripten.h>

#include <string>

#include "machines/web/HeldText.h"
#include "platform/CodePage437.h"
#include "production/ShownSentences.h"

namespace {

const Program* heldProgram = nullptr;
std::string heldAnswer;  // the last answer, kept until the next question

}  // namespace

void holdTextForPage(const Program* program) { heldProgram = program; }

extern "C" {

// The text's sentences in UTF-8, one a line; empty when the program holds no text.
EMSCRIPTEN_KEEPALIVE const char* varilexe_held_text() {
  heldAnswer.clear();
  if (heldProgram == nullptr) return heldAnswer.c_str();
  for (const std::string& sentence : heldSentences(heldProgram->text, heldProgram->textShown)) {
    if (!heldAnswer.empty()) heldAnswer += '\n';
    heldAnswer += cp437ToUtf8(sentence);
  }
  return heldAnswer.c_str();
}

// The file name of the base chosen last (such as "LECON.VLX"), in UTF-8.
EMSCRIPTEN_KEEPALIVE const char* varilexe_held_base() {
  heldAnswer = heldProgram == nullptr ? std::string() : cp437ToUtf8(heldProgram->baseFileName);
  return heldAnswer.c_str();
}
}
