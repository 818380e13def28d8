/*
 * Prints short texts on scripted machines and compares the bytes that reach the printer, the
 * messages on row 25 and the result of the print call. A text is first laid into the program's
 * buffer and sentence table; the program is then started and runs to its first prompt, and the
 * keys typed after that decide whether it prints, waits or gives up. Expected lines are built by
 * the same small helpers throughout, so the box's width and the line end are fixed in one place.
 * The device tests at the end call the printing functions directly, without a started program.
 */
#include "editing/Printing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage437.h"
#include "production/TextWindow.h"
#include "support/ScriptedProgram.h"

namespace {

std::string B(int count) { return std::string(count, ' '); }
// One printed line as the device passes it on: the device puts a CR before the LF.
std::string line(const std::string& content) { return content + "\r\r\n"; }
// A line of the text inside the box: the border, one blank, the text, blanks up to the right border.
std::string boxed(const std::string& text) { return line(B(18) + "\xBA " + text + B(41 - int(text.size())) + "\xBA"); }

// Lays the sentences back to back, each with its terminating zero, and the table's length counts
// that zero too. "the cat sleeps " has 15 characters, so its entry is {0, 16} and the next
// sentence starts at 16. Setting the count to 0 first makes a second call replace the text. The
// sum of the lengths must fit the text buffer.
void layText(Text& text, const std::vector<std::string>& sentences) {
  int offset = 0;
  text.sentenceCount = 0;
  for (const std::string& sentence : sentences) {
    std::memcpy(text.at(offset), sentence.c_str(), sentence.size() + 1);
    text.table[text.sentenceCount++] = {static_cast<uint16_t>(offset), static_cast<uint16_t>(sentence.size() + 1)};
    offset += static_cast<int>(sentence.size()) + 1;
  }
}

// The lines of a printout, each without its CR CR LF.
std::vector<std::string> lines(const std::string& printout) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end = 0; (end = printout.find("\r\r\n", start)) != std::string::npos; start = end + 3)
    out.push_back(printout.substr(start, end - start));
  // The search drops whatever follows the last line end; this check reports such a rest. An empty
  // printout passes and gives no lines.
  EXPECT_EQ(start, printout.size()) << "the printout does not end with a line end";
  return out;
}

// Prints the sentences on a fresh scripted program, answering the sheet prompt with Enter.
std::string printOn(ScriptedProgram& p, const std::vector<std::string>& sentences, uint8_t mode, bool modified) {
  // The text has to be in place before the start, since the program then runs on to its first
  // prompt. The result of the print call is dropped here, so callers judge by the bytes alone.
  layText(p.program->text, sentences);
  p.start([mode, modified](Program& program) {
    setProductionWindows(program.windowTable);
    printTextOnPrinter(program, mode, modified);
  });
  p.type(KeyBytes::Enter);
  EXPECT_TRUE(p.ended());
  return p.machine.recordingPrinter().bytes;
}

// Prints on the scripted machine: the program waits at the first prompt when start returns.
class Printing : public ::testing::Test {
 protected:
  // A fixed date and name make the header line predictable; a test may replace them until it calls
  // start.
  void SetUp() override {
    p.machine.today = {1989, 12, 21};
    p.program->baseFileName = "ABC.VLX";
  }
  void start(uint8_t mode = 1, bool modified = false) {
    p.start([this, mode, modified](Program& program) {
      setProductionWindows(program.windowTable);
      result = printTextOnPrinter(program, mode, modified);
    });
  }
  // Lays the text, prints it, answers the sheet prompt with Enter and gives the printout.
  std::string print(const std::vector<std::string>& sentences, uint8_t mode = 1, bool modified = false) {
    layText(p.program->text, sentences);
    start(mode, modified);
    p.type(KeyBytes::Enter);
    EXPECT_TRUE(p.ended());
    EXPECT_EQ(result, 1);
    return p.machine.recordingPrinter().bytes;
  }
  std::string messageArea() const { return p.utf8(15, 25, 66); }

  ScriptedProgram p;
  // Stays -1 until the print call has returned, which keeps "still waiting" apart from 0, nothing
  // printed, and 1, printed.
  std::atomic<int> result{-1};
};

// The accented letters take two bytes each in this string but one cell on the screen, so the tests
// read 44 cells for this message and 54 for the next.
const std::string NotReadyMessage = "Impossible d'accéder à l'imprimante (ENTREE)";
const std::string SheetMessage = "Positionner votre feuille en début de page puis ENTREE";

TEST_F(Printing, ThreeOneLineSentencesGiveTheWholeFramedPrintout) {
  const std::string printout = print({"the cat sleeps ", "a dog barks ", "birds sing "});
  // The box is 42 cells wide inside its borders, and its lines have to add up to that: the date
  // line is 1 + 10 + 20 + 3 + 8, a text line one blank and 41 cells of padded text.
  const std::string expected = line("") + line(B(29) + " VARILEXE") +
                               line(B(18) + "\xC9" + std::string(42, '\xCD') + "\xBB") +
                               line(B(18) + "\xBA " + "21-12-1989" + B(20) + "ABC" + B(8) + "\xBA") +
                               line(B(18) + "\xBA Mode de production : phrase par phrase   \xBA") +
                               line(B(18) + "\xBA " + cp437("Texte non modifié") + B(24) + "\xBA") +
                               line(B(18) + "\xC7" + std::string(42, '\xC4') + "\xB6") +  //
                               boxed("The cat sleeps ") + boxed("A dog barks ") + boxed("Birds sing ") +
                               line(B(18) + "\xC8" + std::string(42, '\xCD') + "\xBC");
  EXPECT_EQ(printout, expected);
  // Seven lines come before the text (an empty one, the title, the top border, three header lines
  // and a rule) and one border after it: 7 + 3 + 1 = 11. The later tests count on this to find the
  // text at index 7.
  EXPECT_EQ(lines(printout).size(), 11u);
  EXPECT_EQ(p.machine.recordingPrinter().jobs, std::vector<std::string>{expected});
  EXPECT_FALSE(p.machine.recordingPrinter().isOpen);
}

TEST(PrintingHeader, NamesTheModeAndWhetherTheTextWasEdited) {
  struct Case {
    uint8_t mode, modified;
    std::string modeLine, editedLine;
  } cases[] = {
      {0, 0, " par groupe de mots  ", "Texte non modifié"},
      {1, 1, " phrase par phrase   ", "Texte modifié    "},
      {2, 1, " texte automatique   ", "Texte modifié    "},
  };
  for (const Case& c : cases) {
    ScriptedProgram fresh;
    const std::vector<std::string> printed = lines(printOn(fresh, {"x "}, c.mode, c.modified));
    ASSERT_EQ(printed.size(), 9u);
    // The mode names are padded to 21 cells, so the right border stays put whichever is printed.
    // The cast to int makes a failure show the mode as a number; a uint8_t would be written as a
    // character.
    EXPECT_EQ(printed[4], B(18) + "\xBA Mode de production :" + c.modeLine + "\xBA") << int(c.mode);
    EXPECT_EQ(printed[5], B(18) + "\xBA " + cp437(c.editedLine) + B(24) + "\xBA") << int(c.modified);
  }
}

TEST_F(Printing, DateHasNoLeadingZerosAndTheNameNoExtension) {
  p.machine.today = {1989, 3, 5};
  p.program->baseFileName = "LECON.VLX";
  const std::vector<std::string> printed = lines(print({"x "}));
  // The date is two characters shorter than in the first test and the name two longer, so 1 + 8 +
  // 20 + 5 + 8 still gives 42.
  EXPECT_EQ(printed[3], B(18) + "\xBA " + "5-3-1989" + B(20) + "LECON" + B(8) + "\xBA");
}

TEST(PrintingText, WrapsAtFortyColumnsWithoutSplittingWords) {
  // The lengths sit on either side of the limit: 35 + 1 + 5 = 41 wraps, 34 + 1 + 5 = 40 fits.
  // After "ab ", the 45 x give five lines of one x until 40 are left. The 41 x do not fit the
  // first line either, so it stays empty, then one letter goes alone, as the capital.
  const std::string a35(35, 'a'), a34(34, 'a'), a40(40, 'a'), x45(45, 'x'), x41(41, 'x');
  struct Case {
    std::string sentence;
    std::vector<std::string> textLines;
  } cases[] = {
      // A word that would end in column 41 moves to the next line.
      {a35 + " bbbbb", {"A" + a35.substr(1) + " ", "bbbbb"}},
      {a34 + " bbbbb", {"A" + a34.substr(1) + " bbbbb"}},
      // A blank may stand in column 41, and one that starts a line is printed there.
      {a40 + " b", {"A" + a40.substr(1) + " ", "b"}},
      {a40 + "  b", {"A" + a40.substr(1) + " ", " b"}},
      // A run too long for a line is cut one character per line until its rest fits.
      {"ab " + x45, {"Ab ", "x", "x", "x", "x", "x", std::string(40, 'x')}},
      {x41, {"", "X", std::string(40, 'x')}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    ScriptedProgram fresh;
    const std::vector<std::string> printed = lines(printOn(fresh, {c.sentence}, 1, false));
    ASSERT_GE(printed.size(), 8u);
    // Cuts off the seven lines above the text and the bottom border; with fewer than eight lines
    // these iterators would cross, hence the ASSERT before.
    std::vector<std::string> text(printed.begin() + 7, printed.end() - 1);
    std::vector<std::string> expected;
    for (const std::string& textLine : c.textLines) {
      const std::string b = boxed(textLine);
      expected.push_back(b.substr(0, b.size() - 3));
    }
    EXPECT_EQ(text, expected) << "sentence \"" << c.sentence << "\"";
  }
}

// The capital depends on the first character alone: a leading blank, a digit, a capital or an
// accented letter leaves the sentence as it is. It is made for the paper only, so the stored text
// must still start in lower case.
TEST_F(Printing, OnlyALowerCaseFirstLetterIsCapitalisedAndTheTextIsNotChanged) {
  const std::vector<std::string> printed =
      lines(print({"the end ", " the ", "Two ", cp437("été "), "1 cat ", "zebra "}));
  const std::vector<std::string> text(printed.begin() + 7, printed.end() - 1);
  const std::vector<std::string> shown = {"The end ", " the ", "Two ", cp437("été "), "1 cat ", "Zebra "};
  ASSERT_EQ(text.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(text[i] + "\r\r\n", boxed(shown[i]));
  EXPECT_STREQ(p.program->text.sentence(0), "the end ");
}

TEST_F(Printing, SentencesFollowTheTableOrderAfterAMove) {
  Text& text = p.program->text;
  layText(text, {"first ", "second ", "third "});
  // The swaps turn first, second, third into third, second, first and then into third, first,
  // second. The characters stay where they were laid; only the table changes. The print helper
  // cannot be used here, as it would lay the text again and undo the order.
  std::swap(text.table[0], text.table[2]);  // the editor moved the third sentence to the front
  std::swap(text.table[1], text.table[2]);
  start();
  p.type(KeyBytes::Enter);
  const std::vector<std::string> printed = lines(p.machine.recordingPrinter().bytes);
  ASSERT_EQ(printed.size(), 11u);
  EXPECT_EQ(printed[7] + "\r\r\n", boxed("Third "));
  EXPECT_EQ(printed[8] + "\r\r\n", boxed("First "));
  EXPECT_EQ(printed[9] + "\r\r\n", boxed("Second "));
}

TEST_F(Printing, PrinterNotReadyWaitsForEnterOnlyAndWritesNothing) {
  layText(p.program->text, {"x "});
  p.machine.recordingPrinter().statusByte = 0x10;  // off line
  start();
  EXPECT_EQ(p.utf8(24, 25, 44), NotReadyMessage) << p.row(25);
  EXPECT_EQ(p.attribute(24, 25), 0x70);
  // Escape gives up at the sheet prompt but not at this message, where only Enter goes on.
  p.type(KeyBytes::Escape + "o" + KeyBytes::F1 + " ");
  EXPECT_FALSE(p.ended());
  p.type(KeyBytes::Enter);
  EXPECT_TRUE(p.ended());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(p.utf8(24, 25, 44), NotReadyMessage);
  EXPECT_TRUE(p.machine.recordingPrinter().jobs.empty());
  EXPECT_TRUE(p.machine.recordingPrinter().bytes.empty());
}

TEST_F(Printing, SheetPromptIgnoresOtherKeysAndEscapeGivesUpWithNothingWritten) {
  layText(p.program->text, {"x "});
  start();
  EXPECT_EQ(p.utf8(19, 25, 54), SheetMessage) << p.row(25);
  EXPECT_EQ(p.attribute(19, 25), 0x70);
  EXPECT_TRUE(p.machine.recordingPrinter().isOpen);
  p.type("a" + KeyBytes::F1 + " " + KeyBytes::Down);
  EXPECT_FALSE(p.ended());
  EXPECT_TRUE(p.machine.recordingPrinter().bytes.empty());
  p.type(KeyBytes::Escape);
  EXPECT_TRUE(p.ended());
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(p.machine.recordingPrinter().isOpen);
  // The device is already open when the sheet prompt appears, so giving up still has to close it,
  // and the recorder notes one empty job. A printer that is not ready leaves no job at all.
  EXPECT_EQ(p.machine.recordingPrinter().jobs, std::vector<std::string>{""});
}

TEST_F(Printing, JobRefusedAtCloseIsReportedAsNotReady) {
  layText(p.program->text, {"x "});
  p.machine.recordingPrinter().acceptJobs = false;
  start();
  p.type(KeyBytes::Enter);
  EXPECT_FALSE(p.ended());
  EXPECT_EQ(p.utf8(24, 25, 44), NotReadyMessage) << p.row(25);
  p.type(KeyBytes::Escape);
  EXPECT_FALSE(p.ended());
  p.type(KeyBytes::Enter);
  EXPECT_TRUE(p.ended());
  EXPECT_EQ(result, 0);
  // The refusal comes only at the close, after the printout was sent. A single job shows that the
  // message does not lead to a second attempt.
  EXPECT_EQ(p.machine.recordingPrinter().jobs.size(), 1u);
}

// A device that cannot be opened, and counts what reaches it.
class UnopenablePrinter : public PrinterDevice {
 public:
  uint8_t status() override { return 0x90; }
  bool open() override { return false; }
  void write(uint8_t) override { ++writes; }
  bool close() override { return false; }
  int writes = 0;
};

class MachineWithPrinter : public ScriptedMachine {
 public:
  // Keeps a reference only, so the printer must outlive the machine; the test below declares it
  // first for that reason.
  explicit MachineWithPrinter(PrinterDevice& printer) : device_(printer) {}
  PrinterDevice& printer() override { return device_; }

 private:
  PrinterDevice& device_;
};

TEST(PrintingDevice, DeviceThatCannotBeOpenedIsReportedAsNotReady) {
  UnopenablePrinter printer;
  MachineWithPrinter machine(printer);
  Program program(machine);
  setProductionWindows(program.windowTable);
  layText(program.text, {"x "});
  // The print call runs directly in the test and returns only when it is done, so its keys must be
  // waiting beforehand. The two bytes read show that Escape was taken and passed over before
  // Enter.
  machine.type(KeyBytes::Escape + KeyBytes::Enter);  // Escape is ignored; Enter closes the message
  EXPECT_FALSE(printTextOnPrinter(program, 1, false));
  EXPECT_EQ(machine.utf8(24, 25, 44), NotReadyMessage);
  EXPECT_EQ(machine.bytesRead(), 2u);
  EXPECT_EQ(printer.writes, 0);
}

TEST(PrintingDevice, PutRepeatedMakesOneDeviceWritePerByte) {
  RecordingPrinter printer;
  printer.open();
  printerPutRepeated(printer, 0xCD, 3);
  printerPutRepeated(printer, 'x', 0);
  printerPutByte(printer, '\n');
  // A count of 0 writes nothing. The line feed arrives with one CR before it, so the CR CR LF of a
  // printed line means that the program sends a CR of its own as well.
  EXPECT_EQ(printer.bytes, "\xCD\xCD\xCD\r\n");
}

}  // namespace
