/*
 * Runs one production session, from loading the word base to the user's Escape at the mode choice.
 * A base that fails the category check gets an explanatory box and ends the session before any
 * mode is offered. Otherwise each round produces a text, then stays in the end-of-text menu while
 * the user edits or prints it. The last menu choice is carried between rounds and decides whether
 * the mode is asked for again.
 */
#include "driver/ProductionDriver.h"

#include <string>

#include "editing/Printing.h"
#include "editing/TextEditor.h"
#include "production/Modes.h"
#include "production/ProductionLegend.h"
#include "production/ProductionMenus.h"
#include "production/TextWindow.h"
#include "state/Program.h"
#include "ui/Boxes.h"
#include "ui/KeyReader.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/TitleBar.h"
#include "ui/WindowNames.h"
#include "wordbase/WordBase.h"

namespace {

using namespace Windows;

constexpr int ReportTitleColumn = 26, TitleColumn = 25;
constexpr int MessageCentringWidth = 65;
constexpr Window IncompleteBaseArea{20, 7, 60, 16};
// Last column of the count, which is right-aligned: 761 starts at 13 + 1 - 3 = 11 and a single
// digit stands at 13. The three blanks printed first, at columns 10 to 12, remove the digits of a
// longer earlier count.
constexpr int GroupCountEnd = 13;

void showTitles(WindowTable& windowTable, int productionColumn) {
  drawTitleBar(windowTable, {{cp437("║ PRODUCTION        "), productionColumn}});
}

// The count goes into the base-name field, after the name in columns 2 to 9.
void showGroupCount(Program& program) {
  WindowTable& windowTable = program.windowTable;
  {
    const WindowBoundsScope field(windowTable, MessageLine, WholeMessageLine);
    const std::string count = std::to_string(program.wordBase.groupCount);
    printText(windowTable, "   ", 10, 1, MessageLine, Colour::BlackOnGrey);
    printText(windowTable, count, GroupCountEnd + 1 - static_cast<int>(count.size()), 1, MessageLine,
              Colour::BlackOnGrey);
  }
  // Comes after the inner block so that it clears the message line's usual bounds; under the
  // widened ones it would wipe the count just printed.
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
}

void reportIncompleteBase(Program& program) {
  WindowTable& windowTable = program.windowTable;
  flashMessageLine(windowTable);
  const std::string message = cp437("Fichier incomplet, production de texte impossible (ENTREE)");
  printText(windowTable, message, (MessageCentringWidth - static_cast<int>(message.size())) / 2, 1, MessageLine,
            Colour::BlackOnGrey);
  const WindowBoundsScope area(windowTable, MenuBox, IncompleteBaseArea);
  // The frame lies one cell outside the area on each side, so the clear that follows leaves it
  // standing.
  drawBox(windowTable, IncompleteBaseArea.left - 1, IncompleteBaseArea.top - 1, IncompleteBaseArea.right + 1,
          IncompleteBaseArea.bottom + 1, Colour::BlackOnGrey, BoxStyle::Single);
  clearWindow(windowTable, MenuBox, Colour::BlackOnGrey);
  const std::string paragraphs[] = {
      cp437("La base de mots que vous avez choisie comporte des catégories vides."),
      cp437("Pour que la production de texte soit possible, chaque catégorie doit comporter au moins un groupe "
            "de mots."),
      cp437("(A l'exception de la catégorie 'phrase non découpée', qui peut être vide si vous le souhaitez.)")};
  int row = 1;
  for (const std::string& paragraph : paragraphs) {
    printText(windowTable, paragraph, 2, row, MenuBox, Colour::BlackOnGrey);
    // A paragraph may wrap, so the next row follows from where printing ended: after a last row of
    // 2 the next paragraph starts at 4, leaving one blank row.
    row = lastPrintedRow(program) + 2;
  }
  waitForEnter(windowTable);
}

// The result is the number of sentences produced; 0 sends the caller back to the mode choice.
uint8_t runMode(Program& program, uint8_t mode) {
  switch (mode) {
    case GroupByGroup:
      return groupMode(program);
    case SentenceBySentence:
      return sentenceMode(program);
    default:
      return automaticMode(program);
  }
}

// Modify and print come back to the menu; a new text or Escape leaves it. Returns the last choice.
uint8_t runEndOfTextLoop(Program& program, uint8_t mode, uint8_t endChoice) {
  WindowTable& windowTable = program.windowTable;
  // Set once the editor has been entered, whether or not the text changed, and kept for every
  // later printing of this text.
  bool textModified = false;
  do {
    showTitles(windowTable, TitleColumn);
    clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
    if (endChoice == MenuEscape) endChoice = ModifyText;
    endChoice = endOfTextMenu(program, endChoice);
    if (endChoice == ModifyText) {
      editText(program);
      textModified = true;
    } else if (endChoice == PrintOut) {
      printTextOnPrinter(program, mode, textModified);
    }
  } while (endChoice == ModifyText || endChoice == PrintOut);
  return endChoice;
}

// The screens of one production run, until Escape in the mode choice.
void runProductionScreens(Program& program) {
  WindowTable& windowTable = program.windowTable;
  setProductionLabels(program);
  program.production.random.seed(program.machine.secondsNow());
  hideCursor(windowTable);
  setProductionWindows(windowTable);
  clearWindow(windowTable, WorkArea, Colour::WhiteOnMagenta);
  loadWordBase(program.machine.files(), program.wordBase, program.baseFileName);
  showTitles(windowTable, ReportTitleColumn);
  clearWindow(windowTable, MessageLine, Colour::BlackOnGrey);
  // Also sets noUncutSentences, so it has to run after the load and before any mode composes
  // sentences.
  if (!checkCategories(program.wordBase, program.categoryList, program.noUncutSentences)) {
    reportIncompleteBase(program);
    return;
  }
  uint8_t productionMode = GroupByGroup;
  uint8_t endChoice = ModifyText;
  for (;;) {
    program.textShown.showProduction(0);
    showTitles(windowTable, TitleColumn);
    showGroupCount(program);
    // After NewText the previous mode runs again unasked; Escape from the end menu leads here to
    // the choice, with that mode proposed.
    if (endChoice != NewText) {
      const uint8_t chosen = chooseProductionMode(program, productionMode);
      if (chosen == MenuEscape) return;
      productionMode = chosen;
    }
    ++program.textShown.textNumber;
    program.text.sentenceCount = runMode(program, productionMode);
    program.textShown.showProduction(program.text.sentenceCount);
    if (program.text.sentenceCount == 0) {
      // Without this reset, an empty result following NewText would restart the same mode at once
      // and never offer the choice where Escape leaves.
      endChoice = ModifyText;
      continue;
    }
    endChoice = runEndOfTextLoop(program, productionMode, endChoice);
  }
}

}  // namespace

// Both ways out, incomplete base and Escape, pass through the reset of textShown here.
void runProduction(Program& program) {
  runProductionScreens(program);
  program.textShown.showProduction(0);
  program.textShown.place = TextPlace::None;
}
