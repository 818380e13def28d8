// The spooler printer where no print server is needed: the spooler's library missing or
// unusable, no server to reach, and the printer's name as the user gives it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "editing/Printing.h"
#include "machines/scripted/ScriptedMachine.h"
#include "machines/terminal/printing/CupsPrinter.h"
#include "machines/terminal/printing/PrinterChoice.h"
#include "machines/terminal/printing/SpoolerLibrary.h"
#include "production/TextWindow.h"
#include "state/Program.h"

namespace {

constexpr uint8_t Ready = 0x90;
const std::string NotReadyMessage = "Impossible d'accéder à l'imprimante (ENTREE)";

class SpoolerMachine : public ScriptedMachine {
 public:
  explicit SpoolerMachine(SpoolerSettings settings) : printer_(makeSpoolerPrinter(std::move(settings))) {}
  PrinterDevice& printer() override { return *printer_; }

 private:
  std::unique_ptr<PrinterDevice> printer_;
};

// Prints one sentence, Enter answering every prompt; the result, the message line and
// what went to standard error.
struct Printed {
  int result;
  std::string messageLine;
  std::string standardError;
};

Printed printWith(SpoolerSettings settings) {
  SpoolerMachine machine(std::move(settings));
  Program program(machine);
  program.baseFileName = "ABC.VLX";
  setProductionWindows(program.windowTable);
  std::strcpy(program.text.at(0), "a short sentence ");
  // strcpy writes 18 bytes here, the 17 characters with their closing blank and the NUL, which is
  // the second figure of the entry.
  program.text.table[0] = {0, 18};
  program.text.sentenceCount = 1;
  // The answers are queued first because printTextOnPrinter runs to its end before the test
  // regains control.
  machine.type("\r\r");
  // Capture starts once the machine and the program stand, so that their setup cannot add to the
  // lines counted from the printing.
  testing::internal::CaptureStderr();
  const int result = printTextOnPrinter(program, 1, false);
  const std::string standardError = testing::internal::GetCapturedStderr();
  std::string line = machine.utf8(15, 25, 66);
  // A blank line ends up empty: npos makes this erase everything, and npos + 1 wraps to 0 in the
  // next erase, which is valid on an empty string.
  line.erase(0, line.find_first_not_of(' '));
  line.erase(line.find_last_not_of(' ') + 1);
  return {result, line, standardError};
}

// Needs the spooler's library installed where the tests run, as the first check loads it for real.
TEST(SpoolerLibrary, LoadsTheSpoolersLibraryAndRefusesOneMissingOrLackingACall) {
  std::string failure;
  EXPECT_NE(loadSpoolerLibrary(SpoolerLibraryName, failure), nullptr) << failure;
  struct Case {
    const char* library;
    const char* reason;
  } cases[] = {
      {"libvarilexe-missing.so.0", "introuvable"},
      // A library that is there but is not the spooler's: the first call is missing.
      {"libc.so.6", "cupsServer"},
  };
  for (const Case& c : cases) {
    // Emptied each time, so that a reason left by the case before cannot satisfy the searches
    // below.
    failure.clear();
    EXPECT_EQ(loadSpoolerLibrary(c.library, failure), nullptr) << c.library;
    EXPECT_NE(failure.find(c.library), std::string::npos) << failure;
    EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
  }
}

TEST(SpoolerPrinter, WithoutItsLibraryThePrinterIsNotReadyAndOnlyTheMessageShows) {
  for (const char* library : {"libvarilexe-missing.so.0", "libc.so.6"}) {
    SpoolerSettings settings;
    settings.library = library;
    const Printed printed = printWith(settings);
    EXPECT_EQ(printed.result, 0) << library;
    EXPECT_EQ(printed.messageLine, NotReadyMessage) << library;
    // The reason is for standard error, one line, naming the library.
    EXPECT_NE(printed.standardError.find(library), std::string::npos) << printed.standardError;
    // A reason reported twice, or left without its newline, fails here.
    EXPECT_EQ(std::count(printed.standardError.begin(), printed.standardError.end(), '\n'), 1) << printed.standardError;
  }
}

TEST(SpoolerPrinter, WithoutAPrintServerThePrinterIsNotReadyAtOnce) {
  // Set before the printer is made, replacing a server already named in the environment. CUPS
  // takes a value starting with a slash as a local socket's path.
  ASSERT_EQ(setenv("CUPS_SERVER", "/nonexistent/varilexe-test.sock", 1), 0);
  const auto start = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  const uint8_t status = makeSpoolerPrinter()->status();
  const std::string reason = testing::internal::GetCapturedStderr();
  // Removed before the checks, so that the setting does not reach the tests that follow in this
  // process.
  unsetenv("CUPS_SERVER");
  EXPECT_NE(status, Ready);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_NE(reason.find("/nonexistent/varilexe-test.sock"), std::string::npos) << reason;
}

// Bytes above 7F are not refused as such: é is C3 A9 in UTF-8 and stays, while C2 9B is the
// control U+009B and has the variable removed.
TEST(PrinterChoice, VariablesThatAreEmptyOrHoldAControlCharacterCountAsUnset) {
  struct Case {
    const char* value;
    bool kept;
  } cases[] = {
      {"laser", true},
      {"salle-12/recto", true},
      {"imprimante-é", true},
      {"", false},
      {"laser\x1b[0m", false},
      {"\x01laser", false},
      {"las\x7f"
       "er",
       false},
      {"laser\xc2\x9b", false},
      {"laser\n", false},
  };
  for (const char* variable : {"PRINTER", "LPDEST"}) {
    for (const Case& c : cases) {
      ASSERT_EQ(setenv(variable, c.value, 1), 0);
      forgetUnusablePrinterVariables();
      const char* after = getenv(variable);
      EXPECT_EQ(after != nullptr, c.kept) << variable << "=" << withControlsShown(c.value);
      if (c.kept && after != nullptr) {
        EXPECT_STREQ(after, c.value);
      }
    }
    unsetenv(variable);
  }
}

TEST(PrinterChoice, ControlCharactersAreShownAsQuestionMarksInMessages) {
  EXPECT_EQ(withControlsShown("laser"), "laser");
  EXPECT_EQ(withControlsShown("a\x1b[2Jb"), "a?[2Jb");
  // One mark stands for a character, not a byte: C2 9B gives a single one. E2 80 AE is U+202E, a
  // formatting character rather than a control, and passes unchanged. The literal is split because
  // the hex escape would otherwise take in the digits 31.
  EXPECT_EQ(withControlsShown("\xc2\x9b"
                              "31m\xe2\x80\xae"),
            "?31m\xe2\x80\xae");
  EXPECT_EQ(withControlsShown("é\t\x7f"), "é??");
}

}  // namespace
