// Prints through the real spooler printer without the full-screen program, for the
// spooler test script. Usage: spooler_driver COMMAND [--imprimante NAME] [--library NAME]
// Commands:
//   status           prints "ready" or "not ready"
//   status-under-stop-signals
//                    the same with SIGTERM, SIGHUP and SIGINT blocked as the terminal
//                    machine blocks them outside its waits; prints "asking" first, and
//                    a stop signal that came meanwhile ends the driver after the answer
//   print            runs the printing screen on a scripted console with the spooler
//                    printer plugged in, Enter answering every prompt; prints the
//                    result and the message line
//   refuse-at-close  opens the device, writes one line, prints "written", waits for a
//                    line on standard input, closes the device and prints "sent" or
//                    "refused"
// The printer's variables are taken as the program takes them.
#include <signal.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "editing/Printing.h"
#include "machines/scripted/ScriptedMachine.h"
#include "machines/terminal/printing/CupsPrinter.h"
#include "machines/terminal/printing/PrinterChoice.h"
#include "platform/CodePage437.h"
#include "production/TextWindow.h"
#include "state/Program.h"

namespace {

SpoolerSettings settings;

class SpoolerMachine : public ScriptedMachine {
 public:
  SpoolerMachine() : printer_(makeSpoolerPrinter(settings)) {}
  PrinterDevice& printer() override { return *printer_; }

 private:
  std::unique_ptr<PrinterDevice> printer_;
};

// The text of expected-job.txt: sentences that wrap, accented letters, a line feed and
// a carriage return inside a sentence, and a table order that is not the storage order.
void layPrintedText(Text& text) {
  const std::vector<std::string> stored = {
      cp437("the old man and his dog are walking slowly along the river every morning "),
      cp437("my sister reads a book in the garden "),
      cp437("the café near the château is closed on sundays "),
      "a line feed \n and a carriage return \r stay inside the frame ",
  };
  int offset = 0;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    std::memcpy(text.at(offset), stored[i].c_str(), stored[i].size() + 1);
    text.table[i] = {static_cast<uint16_t>(offset), static_cast<uint16_t>(stored[i].size() + 1)};
    offset += static_cast<int>(stored[i].size()) + 1;
  }
  text.sentenceCount = static_cast<uint16_t>(stored.size());
  std::swap(text.table[0], text.table[2]);
}

int status() {
  std::cout << (makeSpoolerPrinter(settings)->status() == 0x90 ? "ready" : "not ready") << std::endl;
  return 0;
}

int statusUnderStopSignals() {
  sigset_t stops, previous;
  sigemptyset(&stops);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&stops, signal);
  sigprocmask(SIG_BLOCK, &stops, &previous);
  std::cout << "asking" << std::endl;
  status();
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return 0;
}

int print() {
  SpoolerMachine machine;
  machine.today = {1989, 12, 21};
  Program program(machine);
  program.baseFileName = "ABC.VLX";
  setProductionWindows(program.windowTable);
  layPrintedText(program.text);
  // At most two prompts: the sheet, then the not-ready message when the job is refused.
  machine.type("\r\r");
  const int result = printTextOnPrinter(program, 1, false);
  std::cout << "result " << result << "\nmessage " << machine.utf8(15, 25, 66) << std::endl;
  return 0;
}

int refuseAtClose() {
  std::unique_ptr<PrinterDevice> printer = makeSpoolerPrinter(settings);
  if (printer->status() != 0x90 || !printer->open()) {
    std::cout << "not ready" << std::endl;
    return 1;
  }
  for (char c : std::string("refused job\r\n")) printer->write(static_cast<uint8_t>(c));
  std::cout << "written" << std::endl;
  std::string line;
  std::getline(std::cin, line);
  std::cout << (printer->close() ? "sent" : "refused") << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--imprimante") == 0) settings.destination = argv[i + 1];
    if (std::strcmp(argv[i], "--library") == 0) settings.library = argv[i + 1];
  }
  forgetUnusablePrinterVariables();
  if (command == "status") return status();
  if (command == "status-under-stop-signals") return statusUnderStopSignals();
  if (command == "print") return print();
  if (command == "refuse-at-close") return refuseAtClose();
  std::cerr << "usage: spooler_driver status|status-under-stop-signals|print|refuse-at-close"
               " [--imprimante NAME] [--library NAME]\n";
  return 2;
}
