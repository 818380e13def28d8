#pragma once
// The keyboard side of the terminal: reads what the terminal sends on standard input,
// decodes it into console bytes and keeps them until the program reads them.
// Waiting costs no processor time: the wait blocks in ppoll, with a time limit only
// while an Escape may still begin a sequence or when the caller gives one.

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

#include "machines/terminal/keys/KeyDecoder.h"

class TerminalKeyboard {
 public:
  using Clock = std::chrono::steady_clock;

  // Typed characters come in `characterSet`, the locale's.
  TerminalKeyboard(TerminalFamily family, const std::string& characterSet) : decoder_(family, characterSet) {}

  bool hasConsoleByte() const { return !consoleBytes_.empty(); }
  uint8_t takeConsoleByte();
  // Bytes that may still become a key sequence.
  bool hasPendingBytes() const { return decoder_.deadline().has_value(); }

  // Waits until the terminal sends something, `until` passes or a signal of waitMask
  // arrives, then decodes what came. Never waits once the terminal has gone away.
  void wait(std::optional<Clock::time_point> until, const sigset_t* waitMask);
  // The terminal closed or its line hung up: nothing more will come.
  bool terminalGone() const { return gone_; }
  // Every byte the terminal sent so far, for the key-wait log.
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  void readAvailable(Clock::time_point now);
  void queue(const std::string& bytes);

  KeyDecoder decoder_;
  std::deque<uint8_t> consoleBytes_;
  bool gone_ = false;
  std::uint64_t bytesRead_ = 0;
};
