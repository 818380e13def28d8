/*
 * Shows a fixed set of help pages over the current screen and then puts that screen back. showHelp
 * saves the screen, narrows the work area to the help frame and hands over to showPages, which
 * prints a page, waits for a key and goes on until Escape or the last page. The texts lie in one
 * flat table that PageSizes cuts into pages, so the two must be changed together.
 */
#include "ui/Help.h"

#include <array>
#include <string>
#include <vector>

#include "platform/CodePage437.h"
#include "ui/Boxes.h"
#include "ui/KeyReader.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

// Saving and restoring must name the same slot, or the wrong screen comes back.
constexpr int HelpSlot = 0;
constexpr uint8_t EscapeByte = 0x1B;
constexpr int LineColumn = 4;
// The text area, one cell inside the double frame.
constexpr Window HelpArea{6, 4, 75, 22};

// Each line is printed as one text that may wrap; a single space makes a blank row.
constexpr std::array<int, 4> PageSizes{12, 18, 14, 7};
// PageSizes counts these entries, 12 + 18 + 14 + 7 = 51, and not the source lines, as adjacent
// literals without a comma form one entry. Adding or removing an entry means correcting its page's
// size; otherwise later pages start at the wrong line, and a total above 51 would read past the
// end.
const char* const HelpLines[] = {
    // page 1
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): a line too long for the source is cut in two on purpose
    "Il faut découper la phrase en groupes de mots (groupe sujet, verbe, attribut, complément d'objet ou d'agent, "
    "complément circonstanciel).",
    " ",
    "Des renseignements sont demandés, variables suivant le classement du groupe.",
    " ",
    "Une phrase comportant moins de 34 caractères peut être rangée dans la catégorie des 'phrases non découpées', sans "
    "être analysée.",
    "Cette catégorie a été prévue pour y mettre de courtes phrases impersonnelles, présentatives ou exclamatives.",
    " ",
    "Il sera possible, au moment de la production de textes, de faire apparaître ces phrases à intervalles réguliers "
    "afin d'obtenir des effets de rythme.",
    " ",
    "Exemples:",
    "It's raining.",
    "What a life !",
    // page 2
    "Pour les verbes, il faudra indiquer leur construction :",
    " ",
    "Cinq cas peuvent se présenter:",
    "- VERBE ATTRIBUTIF : ",
    "      The river is blue",
    " ",
    "- VERBE TRANSITIF SUIVI D'UN SEUL COMPLEMENT D'OBJET :",
    "      The cat is eating a mouse",
    " ",
    "- VERBE TRANSITIF SUIVI DE DEUX COMPLEMENTS D'OBJET :",
    "      A lady gives a cake to a little girl",
    "      A man tells Paul a story",
    " ",
    "- VERBE A LA FORME PASSIVE, SUIVI D'UN COMPLEMENT D'AGENT :",
    "      A thief has been caught by the police",
    " ",
    "- VERBE INTRANSITIF (AVEC OU SANS COMPLEMENT CIRCONSTANCIEL) :",
    "      Birds are flying in the sky",
    // page 3
    " ",
    "ATTENTION",
    "le même mot (on, up,...) peut être une préposition introduisant un complément circonstanciel ou bien une "
    "particule adverbiale modifiant le sens du verbe.",
    "Dans ce dernier cas, classer la particule avec le verbe (qui peut être transitif ou intransitif)",
    " ",
    "Exemple :",
    "  Paul allways puts the book on the table",
    "allways puts = noyau verbal",
    "on the table = complément circonstanciel",
    " ",
    "Par contre:",
    "Paul allways puts on a hat",
    "allways puts on = noyau verbal",
    "a hat = complément d'objet",
    // page 4
    " ",
    "Attention, l'adverbe complète le plus souvent le verbe, mais il peut également faire partie du groupe nominal.",
    "Il sera parfois possible de le classer comme complément circonstanciel.",
    " ",
    " ",
    "Les compléments de détermination (ou de nom), ainsi que les adjectifs épithètes, font partie du groupe nominal "
    "(sujet, objet ou circonstanciel):",
    "Ainsi, ils ne feront pas l'objet d'une analyse séparée.",
};

const std::vector<std::string>& helpLines() {
  // Converted to code page 437 once, at the first call; later calls return the same vector, so
  // references to its lines stay valid.
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> converted;
    for (const char* line : HelpLines) converted.push_back(cp437(line));
    return converted;
  }();
  return lines;
}

void printPage(WindowTable& windowTable, int firstLine, int lineCount) {
  // The work area is narrowed to HelpArea at this point, so clearing it leaves the frame around it
  // whole.
  clearWindow(windowTable, Windows::WorkArea, Colour::BlackOnGrey);
  int row = 1;
  for (int i = firstLine; i < firstLine + lineCount; ++i) {
    printText(windowTable, helpLines()[i], LineColumn, row, Windows::WorkArea, Colour::BlackOnGrey);
    // A line may wrap, so the next row follows from where printing ended: a text begun in row 1
    // that ends in row 2 puts the next one in row 3.
    row = windowTable.printEndRow + 1;
  }
}

void showPages(WindowTable& windowTable) {
  int firstLine = 0;
  for (int size : PageSizes) {
    printPage(windowTable, firstLine, size);
    firstLine += size;
    if (readRawKey(windowTable) == EscapeByte) return;
  }
}

}  // namespace

void showHelp(WindowTable& windowTable) {
  saveScreen(windowTable, HelpSlot);
  hideCursor(windowTable);
  // Done while the work area still has its full bounds, so that the blue remains visible around
  // the help frame.
  clearWindow(windowTable, Windows::WorkArea, Colour::WhiteOnBlue);
  {
    // The inner braces end this object's life before restoreScreen runs, also when Escape cuts the
    // pages short.
    const WindowBoundsScope area(windowTable, Windows::WorkArea, HelpArea);
    drawBox(windowTable, HelpArea.left - 1, HelpArea.top - 1, HelpArea.right + 1, HelpArea.bottom + 1,
            Colour::BlackOnGrey, BoxStyle::Double);
    showPages(windowTable);
  }
  restoreScreen(windowTable, HelpSlot);
}
