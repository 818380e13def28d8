#pragma once
// Runs a whole program (or one screen of it) on the scripted machine, on a thread of
// its own, and lets a test type keys and read the screen.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "frame/Frame.h"
#include "machines/scripted/ScriptedMachine.h"
#include "state/Program.h"
#include "support/TemporaryDirectory.h"
#include "ui/Key.h"

// Console bytes of the PC's keys: those the program reads as its key table gives them,
// and a few it ignores.
namespace KeyBytes {
inline const std::string Enter = Key::Enter.consoleBytes();
inline const std::string Escape = Key::Escape.consoleBytes();
inline const std::string Backspace = Key::Backspace.consoleBytes();
inline const std::string Tab = Key::Tab.consoleBytes();
inline std::string extended(unsigned char scan) { return std::string(1, '\0') + static_cast<char>(scan); }
inline const std::string Up = Key::Up.consoleBytes();
inline const std::string Down = Key::Down.consoleBytes();
inline const std::string Left = Key::Left.consoleBytes();
inline const std::string Right = Key::Right.consoleBytes();
inline const std::string Home = extended(scanCodeOf(PcKey::Home, PcModifier::None));
inline const std::string End = extended(scanCodeOf(PcKey::End, PcModifier::None));
inline const std::string Insert = Key::Insert.consoleBytes();
inline const std::string Delete = Key::Delete.consoleBytes();
inline const std::string CtrlLeft = Key::CtrlLeft.consoleBytes();
inline const std::string CtrlRight = Key::CtrlRight.consoleBytes();
inline const std::string F1 = Key::F1.consoleBytes();
inline std::string ctrl(char letter) { return Key::ctrl(letter).consoleBytes(); }
}  // namespace KeyBytes

class ScriptedProgram {
 public:
  // Drives C: and D: are fresh temporary directories.
  ScriptedProgram();
  ~ScriptedProgram();

  // Starts body(program) on the program thread; the default is the whole program.
  void start(std::function<void(Program&)> body = runVarilexe);
  // Types the bytes and waits until the program waits for more (or has ended).
  // Fails the test when the program does not come to a wait within the limit.
  void type(const std::string& bytes);
  void wait();
  bool ended() const { return machine.hasEnded(); }

  std::string utf8(int column, int row, int count) const { return machine.utf8(column, row, count); }
  std::string text(int column, int row, int count) const { return machine.text(column, row, count); }
  uint8_t attribute(int column, int row) const { return machine.attribute(column, row); }
  uint8_t character(int column, int row) const { return machine.character(column, row); }
  // The whole row as UTF-8, for failure messages.
  std::string row(int row) const { return machine.utf8(1, row, ScreenColumns); }
  std::string screen() const;

  ScriptedMachine machine;
  std::unique_ptr<Program> program;
  TemporaryDirectory driveC;
  TemporaryDirectory driveD;

 private:
  std::thread thread_;
};

// A .VLX record built from a text and a category code.
std::string wordBaseRecord(const std::string& text, uint8_t categoryCode);
// A base with one group in each of the twelve categories.
std::string completeWordBase();
