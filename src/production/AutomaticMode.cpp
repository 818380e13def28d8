// The automatic text: sentence after sentence typed out with a black block running
// ahead, until the next one would leave the text window. Escape abandons the text.

#include "platform/CodePage437.h"
#include "production/Generator.h"
#include "production/Modes.h"
#include "production/TextWindow.h"
#include "state/Program.h"
#include "ui/KeyReader.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

using namespace Windows;

constexpr int LastRow = 19;
constexpr uint8_t EscapeCharacter = 27;

// Looks at the keyboard: true when Escape was typed. Any other character is dropped,
// one per look, so an extended key goes over two looks.
bool escapeTyped(Machine& machine) { return machine.keyWaiting() && machine.readConsoleChar() == EscapeCharacter; }

class AutomaticSession {
 public:
  explicit AutomaticSession(Program& program) : program_(program), windowTable_(program.windowTable) {}
  uint8_t run();

 private:
  bool drawConstruction(uint8_t& construction);
  void typeSentence(uint16_t length);

  Program& program_;
  WindowTable& windowTable_;
  uint8_t count_ = 0;
  int row_ = 1;
  uint16_t out_ = 0;
  uint8_t previous_ = NoConstruction;
  SentenceDraft draft_;
};

// The rule of chooseConstruction with the keyboard looked at before every draw. False
// when Escape was typed.
bool AutomaticSession::drawConstruction(uint8_t& construction) {
  do {
    if (escapeTyped(windowTable_.machine)) return false;
    construction = static_cast<uint8_t>(program_.production.random.below(ConstructionCount));
  } while (!constructionAllowed(program_, construction, previous_));
  return true;
}

void AutomaticSession::typeSentence(uint16_t length) {
  const char* sentence = program_.text.at(out_);
  printText(windowTable_, " ", 1, row_, TextWindow, Colour::WhiteOnBlack);
  windowTable_.machine.pause(Pauses::BeforeSentence);
  typeText(windowTable_, sentence, 1, row_, TextWindow, Colour::BlackOnGrey, Colour::WhiteOnBlack);
  // Wiping the block moves the end position one cell on: a sentence whose final space
  // is in column 39 or 40 leaves an empty row before the next one.
  printText(windowTable_, " ", windowTable_.printEndColumn, windowTable_.printEndRow, TextWindow, Colour::BlackOnGrey);
  showCapital(windowTable_, sentence, row_, Colour::BlackOnGrey);
  row_ = windowTable_.printEndRow + 1;
  program_.text.table[count_] = {out_, static_cast<uint16_t>(length + 1)};
  ++count_;
  program_.textShown.showProduction(count_);
  out_ = static_cast<uint16_t>(out_ + length + 1);
}

uint8_t AutomaticSession::run() {
  showModeTitle(windowTable_, cp437("║ TEXTE AUTOMATIQUE   "));
  drawTextWindow(windowTable_);
  for (;;) {
    uint8_t construction = 0;
    if (!drawConstruction(construction)) return 0;
    composeSentence(program_, construction, draft_);
    previous_ = construction;
    if (textRows(draft_.length) - 1 + row_ > LastRow) break;
    if (!program_.text.store(out_, draft_.c_str(), draft_.length)) break;
    typeSentence(draft_.length);
  }
  showProductionMessage(windowTable_, cp437("Appuyer sur ENTREE pour passer à la suite"));
  waitForEnter(windowTable_);
  return count_;
}

}  // namespace

uint8_t automaticMode(Program& program) {
  AutomaticSession session(program);
  return session.run();
}
