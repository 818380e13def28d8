#pragma once
// Turns what the terminal sends into what the DOS console delivers: an ordinary
// character as one code page 437 byte, an extended key as 0 followed by its PC scan
// code.
//
// The decoder is pure: it is given the bytes and the time at which they arrived, does
// no I/O and reads no clock. Escape starts both the Escape key and the terminal's key
// sequences; a lone Escape is told apart by the silence after it. Bytes that might
// still become a sequence wait as pending until EscapeDelay has passed without another
// byte, and are then taken as they stand (flushExpired). Sequences that name no PC key
// are swallowed whole, never typed as characters; invalid UTF-8 is dropped byte by byte.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/KeySequences.h"
#include "platform/terminal/TypedUtf8.h"

class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::milliseconds EscapeDelay{25};

  explicit KeyDecoder(TerminalFamily family = TerminalFamily::Xterm) : family_(family) {}

  // Decodes bytes that arrived at `now` and appends the console bytes of every key
  // they complete to out.
  void feed(std::string_view bytes, TimePoint now, std::string& out);

  // When bytes are pending: the moment at which they will be taken as they stand.
  std::optional<TimePoint> deadline() const;

  // Takes the pending bytes as they stand once EscapeDelay has passed since the last
  // byte: a lone Escape gives Escape, Escape and one character that character with Alt.
  void flushExpired(TimePoint now, std::string& out);

 private:
  void decodePending(std::string& out);
  void settlePending(std::string& out);

  TerminalFamily family_;
  TypedUtf8 utf8_;
  std::string pending_;
  TimePoint lastByteAt_{};
};
