// Sentence by sentence: the program proposes whole sentences, typed out highlighted;
// the user accepts, refuses, takes back the last one or stops.

#include <array>

#include "platform/CodePage437.h"
#include "production/Generator.h"
#include "production/Modes.h"
#include "production/TextWindow.h"
#include "state/Program.h"
#include "ui/KeyReader.h"
#include "ui/Legend.h"
#include "ui/ProgramKeys.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

using namespace Windows;

constexpr int LastRow = 18;
// Compositions tried for one proposal before the rows left count as too few for any
// sentence of the base.
constexpr int MaxProposalDraws = 1000;

constexpr int LegendTop = 4;

void showLegend(WindowTable& windowTable) {
  clearWindow(windowTable, SidePanel, Colour::WhiteOnMagenta);
  const LegendEntry entries[] = {{cp437("Stopper la création"), "S"},
                                 {cp437("Arrière"), legendKeys({Key::Escape})},
                                 {cp437("Accepter la phrase"), "A"},
                                 {cp437("Refuser la phrase"), "R"}};
  drawLegend(windowTable, LegendTop, entries, {Colour::CyanOnBlack, KeyPlacement::Centred});
}

class SentenceSession {
 public:
  explicit SentenceSession(Program& program) : program_(program), windowTable_(program.windowTable) {}
  uint8_t run();

 private:
  bool propose();
  void accept();
  void takeBack();
  uint8_t textFull();
  const char* proposal() const { return program_.text.at(out_); }

  Program& program_;
  WindowTable& windowTable_;
  uint8_t count_ = 0;  // accepted sentences, entries 0 to count_ - 1 of the table
  int row_ = 1;        // row of the text window where the proposal starts
  uint16_t out_ = 0;   // offset of the proposal in TextBuffer
  uint16_t proposalLength_ = 0;
  uint8_t previous_ = NoConstruction;
  SentenceDraft draft_;
};

// Composes until a sentence ends on the last row at the latest, stores it after the
// accepted ones and types it out highlighted. False when no composition fits.
bool SentenceSession::propose() {
  for (int draw = 0; draw < MaxProposalDraws; ++draw) {
    const uint8_t construction = chooseConstruction(program_, previous_);
    composeSentence(program_, construction, draft_);
    previous_ = construction;
    if (textRows(draft_.length) - 1 + row_ > LastRow) continue;
    if (!program_.text.store(out_, draft_.c_str(), draft_.length)) continue;
    proposalLength_ = draft_.length;
    typeText(windowTable_, proposal(), 1, row_, TextWindow, Colour::WhiteOnBlack, Colour::BlackOnGrey);
    showCapital(windowTable_, proposal(), row_, Colour::WhiteOnBlack);
    return true;
  }
  return false;
}

void SentenceSession::accept() {
  printText(windowTable_, proposal(), 1, row_, TextWindow, Colour::BlackOnGrey);
  showCapital(windowTable_, proposal(), row_, Colour::BlackOnGrey);
  row_ += textRows(proposalLength_);
  program_.text.table[count_] = {out_, static_cast<uint16_t>(proposalLength_ + 1)};
  ++count_;
  out_ = static_cast<uint16_t>(out_ + proposalLength_ + 1);
}

// The last accepted sentence becomes the proposal again, highlighted where it stood.
void SentenceSession::takeBack() {
  eraseText(windowTable_, proposal(), 1, row_, TextWindow, Colour::BlackOnGrey);
  --count_;
  const SentenceEntry entry = program_.text.table[count_];
  proposalLength_ = static_cast<uint16_t>(entry.size - 1);
  row_ -= textRows(proposalLength_);
  out_ = entry.start;
  printText(windowTable_, proposal(), 1, row_, TextWindow, Colour::WhiteOnBlack);
  showCapital(windowTable_, proposal(), row_, Colour::WhiteOnBlack);
}

uint8_t SentenceSession::textFull() {
  program_.textShown.showProduction(count_);
  showProductionMessage(windowTable_, cp437("Votre texte a atteint la taille maximun ! (ENTREE)"));
  waitForEnter(windowTable_);
  return count_;
}

uint8_t SentenceSession::run() {
  showModeTitle(windowTable_, cp437("║ PHRASES PAR PHRASES "));
  drawTextWindow(windowTable_);
  showLegend(windowTable_);
  if (!propose()) return textFull();
  for (;;) {
    program_.textShown.showProduction(count_, out_);
    const Key key = readKey(windowTable_);
    bool newProposal = false;
    if (key == Key::character('A') || key == Key::character('a') || key == Key::Enter) {
      accept();
      newProposal = true;
    } else if (key == Key::character('R') || key == Key::character('r')) {
      eraseText(windowTable_, proposal(), 1, row_, TextWindow, Colour::BlackOnGrey);
      newProposal = true;
    } else if (key == Key::character('S') || key == Key::character('s')) {
      return count_;
    } else if (key == Key::Escape) {
      if (count_ == 0) return 0;
      takeBack();
    }
    if (row_ > LastRow) return textFull();
    if (newProposal && !propose()) return textFull();
  }
}

}  // namespace

uint8_t sentenceMode(Program& program) {
  SentenceSession session(program);
  return session.run();
}
