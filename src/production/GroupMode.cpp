// Group-by-group mode: the user picks the kind of each next group in a small menu, the
// program draws a fitting group and shows the sentence again with a black block at
// its end. Groups can be taken back one by one, across the ends of sentences.

#include <array>
#include <cstring>
#include <string>

#include "production/GroupOperations.h"
#include "production/Modes.h"
#include "production/ProductionLegend.h"
#include "production/TextWindow.h"
#include "state/Program.h"
#include "ui/Boxes.h"
#include "ui/KeyReader.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/TextLayout.h"
#include "ui/WindowNames.h"
#include "ui/WrapRule.h"

namespace {

using namespace Windows;

enum class KindMenuResult { GroupAdded, KeywordAdded, EndSentence, EndText, Back, TextFull };

// A sentence whose stored text reaches below this row of the text window takes no more groups.
constexpr int LastStartingRow = 18;
constexpr int MaxSentences = 20;
// Every group adds at least one character, sentences never share a row and a row holds at
// most 40 characters: a text that stays in the window has at most 800 groups.
constexpr int HistoryLevels = TextRows * TextColumns + 1;

constexpr uint8_t BlockCharacter = ' ';

const char* const Title = "║ PAR GROUPES DE MOTS ";
const char* const TextFullMessage = "Votre texte a atteint la taille maximun ! (ENTREE)";
const char* const NoSentence = "Vous n'avez pas créé de phrase ! (ENTREE)";
const char* const StopQuestion = "Voulez-vous réellement arrêter votre texte? (O/N)";

// The category field's entries, in the order of the field; the uncut sentences come last
// so that the field can leave them out.
enum CategoryEntry : uint8_t {
  SubjectEntry,
  AttributiveEntry,
  TransitiveEntry,
  IntransitiveEntry,
  ComplementEntry,
  AttributeEntry,
  UncutEntry
};
const char* const CategoryEntries[] = {"Sujet",      "Verbe attributif", "Verbe transitif",    "Verbe intransitif",
                                       "Complément", "Attribut",         "Phrase non découpée"};
constexpr int CategoryEntryCount = 7;

enum class ValueList { Categories, Keywords };
constexpr int CategoryFieldRow = 20, KeywordFieldRow = 22;

// What a value field gives back: an entry, or the way the user left it.
enum class ValueExit { Chosen, Up, Down, Escape };
struct ValueChoice {
  ValueExit exit = ValueExit::Chosen;
  int entry = 0;  // when chosen
};

struct GroupLevel {
  uint16_t groupStart = 0;  // where the next group of the text begins
  AgreementState savedAgreement;
  uint8_t savedCategory = 0;
};

struct CursorCell {
  bool shown = false;
  int column = 1;
  int row = 1;
};

struct GroupSession {
  explicit GroupSession(Program& p) : program(p), windowTable(p.windowTable) {}

  Program& program;
  WindowTable& windowTable;
  uint8_t n = 0;  // sentences ended so far
  int startRow = 1;
  uint16_t sentenceStart = 0;
  uint16_t groupStart = 0;
  std::array<uint8_t, MaxSentences + 2> sentenceStartRows{};
  int lastRow = 1;
  bool sentenceJustEnded = false;
  CursorCell cursor;
  std::array<GroupLevel, HistoryLevels> history{};
  uint16_t depth = 0;  // groups in the whole text

  char* sentence() { return program.text.at(sentenceStart); }
  SentenceSpace space() { return SentenceSpace(sentence(), TextBufferSize - sentenceStart); }
  uint16_t sentenceLength() { return static_cast<uint16_t>(std::strlen(sentence())); }
};

// ---- The screen ----

void putScreenCell(WindowTable& windowTable, int column, int row, uint8_t character) {
  const WindowScope scope(windowTable, TitleBar);  // its top-left cell is the screen's
  putCell(windowTable, character, Colour::BlackOnGrey, column - 1, row - 1);
}

void clearValueField(WindowTable& windowTable, int row) {
  Window& field = windowTable.windows[ScratchBox];
  field.top = field.bottom = static_cast<uint16_t>(row);
  clearWindow(windowTable, ScratchBox, Colour::BlackOnGrey);
}

// The menu box, its separators and the two compartments of the value fields on its right.
void drawChoicePanel(GroupSession& s) {
  WindowTable& windowTable = s.windowTable;
  clearWindow(windowTable, SidePanel, Colour::WhiteOnMagenta);
  showProductionMenuLegend(s.program);
  drawBox(windowTable, 45, 15, 59, 23, Colour::BlackOnGrey, BoxStyle::Single);
  clearWindow(windowTable, ChoiceBox, Colour::BlackOnGrey);
  drawHorizontalLine(windowTable, 45, 59, 17, LineKind::Single, Colour::BlackOnGrey);
  for (int row : {19, 21, 23}) drawHorizontalLine(windowTable, 45, 79, row, LineKind::Single, Colour::BlackOnGrey);
  drawVerticalLine(windowTable, 79, 19, 23, LineKind::Single, Colour::BlackOnGrey);
  putScreenCell(windowTable, 45, 23, 0xC0);  // └
  putScreenCell(windowTable, 79, 23, 0xD9);  // ┘
  putScreenCell(windowTable, 79, 19, 0xBF);  // ┐
  putScreenCell(windowTable, 79, 21, 0xB3);  // │
  putScreenCell(windowTable, 59, 23, 0xC1);  // ┴
  clearValueField(windowTable, CategoryFieldRow);
  clearValueField(windowTable, KeywordFieldRow);
}

void wipeBlock(GroupSession& s) {
  if (!s.cursor.shown) return;
  printText(s.windowTable, " ", s.cursor.column, s.cursor.row, TextWindow, Colour::BlackOnGrey);
}

void drawBlock(GroupSession& s, int column, int row) {
  s.cursor = CursorCell{true, column, row};
  const char block[] = {static_cast<char>(BlockCharacter), '\0'};
  printText(s.windowTable, block, column, row, TextWindow, Colour::WhiteOnBlack);
}

// The sentence under construction again, with the block after it while that cell is in the window.
void showSentence(GroupSession& s) {
  WindowTable& windowTable = s.windowTable;
  printText(windowTable, s.sentence(), 1, s.startRow, TextWindow, Colour::BlackOnGrey);
  if (windowTable.printEndRow <= TextRows)
    drawBlock(s, windowTable.printEndColumn, windowTable.printEndRow);
  else
    s.cursor.shown = false;  // a stale cell must not be wiped over the text later
  showCapital(windowTable, s.sentence(), s.startRow, Colour::BlackOnGrey);
  s.lastRow = windowTable.printEndRow;
}

// The 1-based window row of the last character, wrapped as printText wraps, without its row limit.
int lastTextRow(const char* text, int startRow) {
  WrapPosition at{TextColumns, 0, startRow - 1};
  int last = startRow - 1;
  for (const char* p = text; *p != '\0'; ++p) {
    at.placeWordOf(p);
    last = at.row;
    at.advance();
  }
  return last + 1;
}

// ---- Value fields ----

int valueCount(const GroupSession& s, ValueList list) {
  if (list == ValueList::Keywords) return KeywordCount;
  return s.program.noUncutSentences ? CategoryEntryCount - 1 : CategoryEntryCount;
}

std::string valueText(ValueList list, int v) {
  return list == ValueList::Keywords ? std::string(KeywordTexts[v]) : cp437(CategoryEntries[v]);
}

ValueChoice chooseValue(GroupSession& s, ValueList list, int first) {
  WindowTable& windowTable = s.windowTable;
  const int row = list == ValueList::Categories ? CategoryFieldRow : KeywordFieldRow;
  const int count = valueCount(s, list);
  int v = first < count ? first : 0;
  for (;;) {
    clearValueField(windowTable, row);
    const std::string text = valueText(list, v);
    printText(windowTable, text, (19 - static_cast<int>(text.size())) / 2 + 1, 1, ScratchBox, Colour::BlackOnGrey);
    const Key key = readKey(windowTable);
    if (key == Key::Left) v = (v + count - 1) % count;
    if (key == Key::Right) v = (v + 1) % count;
    ValueChoice result{ValueExit::Chosen, v};
    if (key == Key::Up)
      result.exit = ValueExit::Up;
    else if (key == Key::Down || key == Key::character(' '))
      result.exit = ValueExit::Down;
    else if (key == Key::Escape)
      result.exit = ValueExit::Escape;
    else if (key != Key::Enter)
      continue;
    clearValueField(windowTable, row);
    return result;
  }
}

// ---- Adding a group ----

void addCategoryGroup(Program& program, SentenceSpace out, int entry) {
  switch (entry) {
    case SubjectEntry:
      return addSubject(program, out);
    case AttributiveEntry:
      return addVerb(program, out, AttributiveVerb);
    case TransitiveEntry:
      return addVerb(program, out, TransitiveVerb);
    case IntransitiveEntry:
      return addVerb(program, out, IntransitiveVerb);
    case ComplementEntry:
      return addComplement(program, out);
    case AttributeEntry:
      return addAttribute(program, out);
    default:
      return addUncutSentence(program, out);
  }
}

// Measured on the stored text before the new group; the history can always take one more level.
bool textIsFull(GroupSession& s) {
  return s.sentenceLength() / TextColumns + s.startRow > LastStartingRow || s.depth + 1 >= HistoryLevels;
}

void reportFullText(GroupSession& s) {
  showProductionMessage(s.windowTable, cp437(TextFullMessage));
  waitForEnter(s.windowTable);
}

// Appends a group of the chosen entry. The group is kept only when the whole sentence still
// lies inside the text window; otherwise it is cut off again with everything it changed,
// and the text is full.
bool appendChosenGroup(GroupSession& s, ValueList list, int v) {
  ProductionState& production = s.program.production;
  const AgreementState agreementBefore = production.agreement;
  const uint8_t categoryBefore = production.chosenCategory;
  const int lastObjectBefore = production.lastObject;
  if (list == ValueList::Categories) {
    production.chosenCategory = static_cast<uint8_t>(v);
    addCategoryGroup(s.program, s.space(), v);
  } else {
    addKeyword(s.program, s.space(), static_cast<uint8_t>(v));
  }
  if (lastTextRow(s.sentence(), s.startRow) <= TextRows) return true;
  *s.program.text.at(s.groupStart) = '\0';
  production.agreement = agreementBefore;
  production.chosenCategory = categoryBefore;
  production.lastObject = lastObjectBefore;
  return false;
}

// One use of a value field, from the menu. Returns true with a result when the menu is done,
// false with the next selection when the user moved on with an arrow.
bool useValueField(GroupSession& s, ValueList list, int& selection, KindMenuResult& result) {
  ProductionState& production = s.program.production;
  const bool categories = list == ValueList::Categories;
  const ValueChoice choice = chooseValue(s, list, categories ? production.shownCategory : 0);
  if (choice.exit != ValueExit::Chosen) {
    production.shownCategory = production.chosenCategory;
    if (choice.exit == ValueExit::Escape) {
      result = KindMenuResult::Back;
      return true;
    }
    const int step = choice.exit == ValueExit::Up ? -1 : 1;
    selection = (selection + step + 4) % 4;
    return false;
  }
  const int v = choice.entry;
  production.shownCategory = static_cast<uint8_t>(v);
  if (textIsFull(s) || !appendChosenGroup(s, list, v)) {
    reportFullText(s);
    result = KindMenuResult::TextFull;
  } else {
    result = categories ? KindMenuResult::GroupAdded : KindMenuResult::KeywordAdded;
  }
  return true;
}

void drawKindMenu(GroupSession& s, int selection) {
  const ProductionState& production = s.program.production;
  const std::string items[] = {"Fin texte", "Fin phrase", production.categoryLabel, production.keywordLabel};
  for (int i = 0; i < 4; ++i) {
    const uint8_t attribute = i == selection ? Colour::WhiteOnBlack : Colour::BlackOnGrey;
    printText(s.windowTable, items[i], 1, 1 + 2 * i, ChoiceBox, attribute);
  }
}

KindMenuResult groupKindMenu(GroupSession& s) {
  int selection = 2;
  for (;;) {
    drawKindMenu(s, selection);
    KindMenuResult result = KindMenuResult::Back;
    if (selection >= 2) {
      const ValueList list = selection == 2 ? ValueList::Categories : ValueList::Keywords;
      if (useValueField(s, list, selection, result)) return result;
      continue;
    }
    const Key key = readKey(s.windowTable);
    if (key == Key::Escape) return KindMenuResult::Back;
    if (key == Key::Down) selection = (selection + 1) % 4;
    if (key == Key::Up) selection = (selection + 3) % 4;
    if (key == Key::Enter) return selection == 0 ? KindMenuResult::EndText : KindMenuResult::EndSentence;
  }
}

// ---- The results of the menu ----

void closeSentence(GroupSession& s) {
  s.program.text.table[s.n].size = static_cast<uint16_t>(s.sentenceLength() + 1);
  ++s.n;
}

void keepAddedGroup(GroupSession& s) {
  ProductionState& production = s.program.production;
  s.sentenceJustEnded = false;
  wipeBlock(s);
  showSentence(s);
  s.history[s.depth].groupStart = s.groupStart;
  ++s.depth;
  s.history[s.depth] = GroupLevel{0, production.agreement, production.chosenCategory};
  s.groupStart = static_cast<uint16_t>(s.sentenceStart + s.sentenceLength());
}

// Ending a sentence is no step of the history: taking back after it reopens the sentence
// before and removes its last group at once.
void takeBackGroup(GroupSession& s) {
  ProductionState& production = s.program.production;
  Text& text = s.program.text;
  s.sentenceJustEnded = false;
  if (text.table[s.n].start == s.groupStart) {
    --s.n;
    s.startRow = s.sentenceStartRows[s.n];
    s.sentenceStart = text.table[s.n].start;
  }
  --s.depth;
  eraseText(s.windowTable, s.sentence(), 1, s.startRow, TextWindow, Colour::BlackOnGrey);
  wipeBlock(s);
  const GroupLevel& level = s.history[s.depth];
  *text.at(level.groupStart) = '\0';
  showSentence(s);
  production.agreement = level.savedAgreement;
  production.chosenCategory = level.savedCategory;
  s.groupStart = level.groupStart;
}

void endSentence(GroupSession& s) {
  WindowTable& windowTable = s.windowTable;
  if (s.sentenceLength() == 0) {
    showProductionMessage(windowTable, cp437(NoSentence));
    waitForEnter(windowTable);
    eraseProductionMessage(windowTable, cp437(NoSentence));
    return;
  }
  resetAgreement(s.program.production);
  printText(windowTable, s.sentence(), 1, s.startRow, TextWindow, Colour::BlackOnGrey);
  wipeBlock(s);
  showCapital(windowTable, s.sentence(), s.startRow, Colour::BlackOnGrey);
  closeSentence(s);
  s.sentenceStartRows[s.n] = static_cast<uint8_t>(s.lastRow + 1);
  s.startRow = s.sentenceStartRows[s.n];
  s.sentenceStart = s.groupStart = static_cast<uint16_t>(s.groupStart + 1);
  *s.sentence() = '\0';
  s.program.text.table[s.n].start = s.sentenceStart;
  s.sentenceJustEnded = true;
  // A sentence that starts below the window can take no group: the next choice reports a full text.
  if (s.startRow <= TextRows)
    drawBlock(s, 1, s.startRow);
  else
    s.cursor.shown = false;
}

// true when the user confirmed the end of the text.
bool confirmEndOfText(GroupSession& s) {
  WindowTable& windowTable = s.windowTable;
  showProductionMessage(windowTable, cp437(StopQuestion));
  if (askYesNo(windowTable, HelpKey::Ignored) != Answer::Yes) {
    eraseProductionMessage(windowTable, cp437(StopQuestion));
    return false;
  }
  if (!s.sentenceJustEnded) {
    showCapital(windowTable, s.sentence(), s.startRow, Colour::BlackOnGrey);
    closeSentence(s);
  }
  return true;
}

void startText(GroupSession& s) {
  WindowTable& windowTable = s.windowTable;
  showModeTitle(windowTable, cp437(Title));
  drawTextWindow(windowTable);
  drawChoicePanel(s);
  ProductionState& production = s.program.production;
  *s.program.text.at(0) = '\0';
  s.history[0] = GroupLevel{};
  s.sentenceStartRows[0] = 1;
  resetAgreement(production);
  production.lastObject = NoObject;
  s.program.text.table[0].start = 0;
}

}  // namespace

uint8_t groupMode(Program& program) {
  GroupSession s(program);
  startText(s);
  for (;;) {
    s.startRow = s.sentenceStartRows[s.n];
    program.textShown.showProduction(s.n, s.sentenceStart);
    const KindMenuResult result = groupKindMenu(s);
    eraseProductionMessage(s.windowTable, cp437(TextFullMessage));
    switch (result) {
      case KindMenuResult::TextFull:
        closeSentence(s);
        return s.n;
      case KindMenuResult::Back:
        if (s.depth == 0) return 0;
        takeBackGroup(s);
        break;
      case KindMenuResult::EndSentence:
        endSentence(s);
        break;
      case KindMenuResult::EndText:
        if (confirmEndOfText(s)) return s.n;
        break;
      case KindMenuResult::GroupAdded:
      case KindMenuResult::KeywordAdded:
        keepAddedGroup(s);
        break;
    }
  }
}
