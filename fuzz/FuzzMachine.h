#pragma once
// A machine for the fuzz targets: single-threaded, its console bytes come from the
// fuzzer's input, and a console read past the end of that input stops the program
// (MachineStopped) the way a closed terminal would. Before every read it calls an
// observer, so that a target can check the program's state whenever the program waits.

#include <cstdint>
#include <functional>
#include <string>

#include "machines/headless/HeadlessMachine.h"

class FuzzPrinter : public PrinterDevice {
 public:
  uint8_t status() override { return 0x90; }
  bool open() override { return true; }
  void write(uint8_t) override {}
  bool close() override { return true; }
};

class FuzzMachine : public HeadlessMachine {
 public:
  uint8_t readConsoleChar() override {
    if (beforeRead) beforeRead();
    if (next_ >= console.size()) throw MachineStopped();
    return static_cast<uint8_t>(console[next_++]);
  }
  bool keyWaiting() override { return next_ < console.size(); }
  PrinterDevice& printer() override { return printer_; }

  bool consoleLeft() const { return next_ < console.size(); }

  std::string console;               // the bytes the program will read, in order
  std::function<void()> beforeRead;  // called at every console read, before the byte is taken

 private:
  FuzzPrinter printer_;
  std::size_t next_ = 0;
};

// libFuzzer's entry point, and the way every target reports a broken property: the
// message and an abort, which the fuzzer records with the input that caused it.
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzFailure(const std::string& what) {
  std::fprintf(stderr, "property broken: %s\n", what.c_str());
  std::abort();
}

inline void fuzzCheck(bool holds, const std::string& what) {
  if (!holds) fuzzFailure(what);
}
