#include "editing/Printing.h"

#include <string>

#include "platform/CodePage437.h"
#include "state/Program.h"
#include "ui/KeyReader.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/TextLayout.h"
#include "ui/WindowNames.h"
#include "ui/WrapRule.h"

namespace {

namespace Box {
constexpr uint8_t TopLeft = 0xC9;
constexpr uint8_t DoubleHorizontal = 0xCD;
constexpr uint8_t TopRight = 0xBB;
constexpr uint8_t DoubleVertical = 0xBA;
constexpr uint8_t LeftTee = 0xC7;
constexpr uint8_t SingleHorizontal = 0xC4;
constexpr uint8_t RightTee = 0xB6;
constexpr uint8_t BottomLeft = 0xC8;
constexpr uint8_t BottomRight = 0xBC;
}  // namespace Box

// The box stands 18 blanks from the paper's left edge and holds 42 characters between
// its borders: one blank, then at most 41 characters of text.
constexpr int BoxIndent = 18;
constexpr int BoxInside = 42;
constexpr int TitleIndent = 29;

constexpr const char* ModeLines[] = {" par groupe de mots  ", " phrase par phrase   ", " texte automatique   "};
constexpr int MessageWidth = 65;

void putText(PrinterDevice& printer, const std::string& text) {
  for (char c : text) printerPutByte(printer, static_cast<uint8_t>(c));
}

void endLine(PrinterDevice& printer) {
  printerPutByte(printer, '\r');
  printerPutByte(printer, '\n');
}

void borderLine(PrinterDevice& printer, uint8_t left, uint8_t fill, uint8_t right) {
  printerPutRepeated(printer, ' ', BoxIndent);
  printerPutByte(printer, left);
  printerPutRepeated(printer, fill, BoxInside);
  printerPutByte(printer, right);
  endLine(printer);
}

void startBoxedLine(PrinterDevice& printer) {
  printerPutRepeated(printer, ' ', BoxIndent);
  printerPutByte(printer, Box::DoubleVertical);
  printerPutByte(printer, ' ');
}

// Closes a boxed line whose text (after the leading blank) is `used` characters long.
void endBoxedLine(PrinterDevice& printer, int used) {
  printerPutRepeated(printer, ' ', BoxInside - 1 - used);
  printerPutByte(printer, Box::DoubleVertical);
  endLine(printer);
}

std::string printedDate(const DosDate& date) {
  return std::to_string(date.day) + "-" + std::to_string(date.month) + "-" + std::to_string(date.year);
}

// The base's name as the message line shows it: without the dot and the extension.
std::string printedBaseName(const std::string& fileName) {
  return fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

void printHeader(Program& program, PrinterDevice& printer, uint8_t productionMode, bool textModified) {
  endLine(printer);
  printerPutRepeated(printer, ' ', TitleIndent);
  putText(printer, " VARILEXE");
  endLine(printer);
  borderLine(printer, Box::TopLeft, Box::DoubleHorizontal, Box::TopRight);

  const std::string date = printedDate(program.machine.date());
  const std::string name = printedBaseName(program.baseFileName);
  startBoxedLine(printer);
  putText(printer, date);
  printerPutRepeated(printer, ' ', 20);
  putText(printer, name);
  endBoxedLine(printer, static_cast<int>(date.size() + 20 + name.size()));

  const std::string mode = cp437("Mode de production :") + ModeLines[productionMode % 3];
  startBoxedLine(printer);
  putText(printer, mode);
  endBoxedLine(printer, static_cast<int>(mode.size()));

  const std::string edited = cp437(textModified ? "Texte modifié    " : "Texte non modifié");
  startBoxedLine(printer);
  putText(printer, edited);
  endBoxedLine(printer, static_cast<int>(edited.size()));

  borderLine(printer, Box::LeftTee, Box::SingleHorizontal, Box::RightTee);
}

// The screen's wrap rule over the text's 40 columns, but only its first half: a word
// moves whole to the next line when it would pass column 40, and a line does not end
// when it is full, so the blank after a word that ends in column 40 stays on the line,
// as a 41st character. A word longer than a line ends the line it starts on, then goes
// one character per line until the rest of it fits.
void printSentence(PrinterDevice& printer, const char* sentence) {
  startBoxedLine(printer);
  int column = 0;
  for (const char* k = sentence; *k != '\0'; ++k) {
    if (!wordFits(k, column, TextColumns)) {
      endBoxedLine(printer, column);
      startBoxedLine(printer);
      column = 0;
    }
    uint8_t character = static_cast<uint8_t>(*k);
    if (k == sentence) character = sentenceCapital(character);
    printerPutByte(printer, character);
    ++column;
  }
  endBoxedLine(printer, column);
}

void printSentences(Program& program, PrinterDevice& printer) {
  const Text& text = program.text;
  for (int i = 0; i < text.sentenceCount && i < SentenceSlots; ++i) printSentence(printer, text.sentence(i));
}

void showMessage(Program& program, const std::string& message) {
  flashMessageLine(program.windowTable);
  const int x = (MessageWidth - static_cast<int>(message.size())) / 2;
  printText(program.windowTable, message, x, 1, Windows::MessageLine, Colour::BlackOnGrey);
}

bool reportNotReady(Program& program) {
  showMessage(program, cp437("Impossible d'accéder à l'imprimante (ENTREE)"));
  waitForEnter(program.windowTable);
  return false;
}

// true for Enter, false for Escape.
bool askForSheet(Program& program) {
  showMessage(program, cp437("Positionner votre feuille en début de page puis ENTREE"));
  for (;;) {
    const Key key = readKey(program.windowTable);
    if (key == Key::Enter) return true;
    if (key == Key::Escape) return false;
  }
}

}  // namespace

void printerPutByte(PrinterDevice& printer, uint8_t byte) { printer.write(byte); }

void printerPutRepeated(PrinterDevice& printer, uint8_t byte, int count) {
  for (int i = 0; i < count; ++i) printerPutByte(printer, byte);
}

bool printTextOnPrinter(Program& program, uint8_t productionMode, bool textModified) {
  if (!printerReady(program.windowTable)) return reportNotReady(program);
  PrinterDevice& printer = program.machine.printer();
  // A spooler that will not take the job is as good as a printer switched off.
  if (!printer.open()) return reportNotReady(program);
  if (!askForSheet(program)) {
    printer.close();
    return false;
  }
  printHeader(program, printer, productionMode, textModified);
  printSentences(program, printer);
  borderLine(printer, Box::BottomLeft, Box::DoubleHorizontal, Box::BottomRight);
  if (!printer.close()) return reportNotReady(program);
  return true;
}
