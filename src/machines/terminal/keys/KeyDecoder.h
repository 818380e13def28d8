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
// are swallowed whole, never typed as characters, and so is a sequence longer than any
// key's (LongestSequence), to its end; typed characters are in the locale's character
// set, and bytes that are invalid there are dropped one by one. Each byte costs a
// bounded time, however the bytes come.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "machines/terminal/keys/KeySequences.h"
#include "machines/terminal/keys/TypedCharacters.h"

class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::milliseconds EscapeDelay{25};
  // Longer than any key's sequence: a pending sequence beyond it is junk.
  static constexpr std::size_t LongestSequence = 64;

  // Typed characters come in `characterSet` (the locale's, as nl_langinfo names it).
  explicit KeyDecoder(TerminalFamily family = TerminalFamily::Xterm, const std::string& characterSet = "UTF-8")
      : family_(family), characters_(characterSet) {}

  // Decodes bytes that arrived at `now` and appends the console bytes of every key
  // they complete to out.
  void feed(std::string_view bytes, TimePoint now, std::string& out);

  // When bytes are pending (or the rest of a junk sequence is being dropped): the moment
  // at which they will be taken as they stand.
  std::optional<TimePoint> deadline() const;

  // Takes the pending bytes as they stand once EscapeDelay has passed since the last
  // byte: a lone Escape gives Escape, Escape and one character that character with Alt.
  void flushExpired(TimePoint now, std::string& out);

 private:
  void decodePending(std::string& out);
  void settlePending(std::string& out);
  bool discardsJunk(uint8_t byte);

  TerminalFamily family_;
  TypedCharacters characters_;
  std::string pending_;
  bool discarding_ = false;  // in the rest of a sequence that went on too long
  TimePoint lastByteAt_{};
};
