// The program's text as the page asks for it, to read it aloud: the sentences that the
// screen shows, from the program's own text buffer, never from the cells.
//
// The page calls these while the program is suspended in a wait, so they read its state
// between two of its steps.

#include "machines/web/PageText.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/CodePage437.h"
#include "production/ShownSentences.h"

namespace {

const Text* programText = nullptr;
const TextShown* programShown = nullptr;
std::string pageText;  // the last answer, kept until the next question

}  // namespace

void showTextToPage(const Text* text, const TextShown* shown) {
  programText = text;
  programShown = shown;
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
}
