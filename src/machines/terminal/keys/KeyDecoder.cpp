#include "machines/terminal/keys/KeyDecoder.h"

#include <algorithm>

#include "platform/CodePage437.h"

namespace {

constexpr char Escape = '\x1b';

// Where the unit at the start of the pending bytes ends.
struct Extent {
  enum Kind { Incomplete, Complete, Broken, TooLong } kind = Incomplete;
  std::size_t length = 0;  // bytes the unit takes (Broken, TooLong: bytes to drop)
};

bool isParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
// '$' is an intermediate byte in general, but rxvt ends its Shift forms with it.
bool isIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F && c != '$'; }
bool isFinalByte(char c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }

// ESC [ or ESC O, from `start` on: parameters, then intermediates, then one final byte.
// Only the first LongestSequence bytes are looked at: a sequence that goes on beyond
// them is junk, whatever comes after.
Extent controlSequenceExtent(std::string_view bytes, std::size_t start, bool allowIntermediates) {
  const std::size_t end = std::min(bytes.size(), KeyDecoder::LongestSequence);
  for (std::size_t i = start; i < end; ++i) {
    const char c = bytes[i];
    if (isParameterByte(c) || (allowIntermediates && isIntermediateByte(c))) continue;
    if (isFinalByte(c)) return {Extent::Complete, i + 1};
    return {Extent::Broken, i};  // cut short by a control byte or a new Escape
  }
  if (bytes.size() > KeyDecoder::LongestSequence) return {Extent::TooLong, KeyDecoder::LongestSequence};
  return {Extent::Incomplete};
}

// Escape and one character: the bytes of that character.
Extent altExtent(std::string_view bytes, const TypedCharacters& characters) {
  if (static_cast<uint8_t>(bytes[1]) < 0x80) return {Extent::Complete, 2};
  const TypedCharacters::Unit unit = characters.next(bytes.substr(1));
  if (unit.kind == TypedCharacters::Unit::Incomplete) return {Extent::Incomplete};
  return {Extent::Complete, 1 + unit.length};  // an invalid byte goes with the Escape
}

Extent escapeExtent(std::string_view bytes, const TypedCharacters& characters) {
  if (bytes.size() < 2) return {Extent::Incomplete};
  const char second = bytes[1];
  if (second == Escape) return {Extent::Complete, 1};  // Escape pressed twice
  if (second == '[') {
    if (bytes.size() < 3) return {Extent::Incomplete};
    if (bytes[2] == '[') return bytes.size() < 4 ? Extent{Extent::Incomplete} : Extent{Extent::Complete, 4};
    return controlSequenceExtent(bytes, 2, true);
  }
  if (second == 'O') {
    if (bytes.size() < 3) return {Extent::Incomplete};
    return controlSequenceExtent(bytes, 2, false);
  }
  return altExtent(bytes, characters);
}

// A complete unit that starts with Escape.
std::string translateEscape(std::string_view unit, TerminalFamily family) {
  if (unit.size() == 1) return std::string(1, Escape);
  if (unit[1] == '[' && unit.size() == 4 && unit[2] == '[') return consoleBytesOfLinuxFunctionKey(unit[3]);
  if (unit[1] == '[') return consoleBytesOfCsi(unit.substr(2, unit.size() - 3), unit.back(), family);
  if (unit[1] == 'O' && unit.size() >= 3) return consoleBytesOfSs3(unit.substr(2, unit.size() - 3), unit.back());
  if (unit.size() == 2) return consoleBytesOfAlt(static_cast<uint8_t>(unit[1]), family);
  return {};  // Alt with a character beyond ASCII: the PC has no code for it
}

// One byte below 0x80 that does not start a sequence.
std::string translateAscii(uint8_t byte) {
  switch (byte) {
    case 0x7F:
      return "\x08";  // the Backspace key of most terminals
    // Ctrl+Space and Ctrl+2 give NUL, which the PC keyboard delivers as the extended key 3.
    case 0x00:
      return std::string{'\0', '\x03'};
    default:
      return std::string(1, static_cast<char>(byte));
  }
}

std::string translateCharacter(char32_t character) {
  const int code = unicodeToCp437(character);
  // Missing from code page 437, or a glyph of a control code (typing an arrow glyph must
  // not press Escape or Enter).
  if (code < 0x20 || code == 0x7F) return {};
  return std::string(1, static_cast<char>(code));
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, TimePoint now, std::string& out) {
  if (bytes.empty()) return;
  flushExpired(now, out);
  pending_.append(bytes);
  lastByteAt_ = now;
  decodePending(out);
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::deadline() const {
  if (pending_.empty() && !discarding_) return std::nullopt;
  return lastByteAt_ + EscapeDelay;
}

void KeyDecoder::flushExpired(TimePoint now, std::string& out) {
  if (!deadline() || now < lastByteAt_ + EscapeDelay) return;
  discarding_ = false;
  if (!pending_.empty()) settlePending(out);
}

// Every byte is looked at a bounded number of times: only an unfinished unit stays
// pending, and none is longer than LongestSequence bytes.
void KeyDecoder::decodePending(std::string& out) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(at);
    const auto lead = static_cast<uint8_t>(rest[0]);
    if (discarding_ && discardsJunk(lead)) {
      ++at;
    } else if (lead == Escape) {
      const Extent extent = escapeExtent(rest, characters_);
      if (extent.kind == Extent::Incomplete) break;
      if (extent.kind == Extent::Complete) out += translateEscape(rest.substr(0, extent.length), family_);
      discarding_ = extent.kind == Extent::TooLong;
      at += extent.length;
    } else if (lead >= 0x80) {
      const TypedCharacters::Unit unit = characters_.next(rest);
      if (unit.kind == TypedCharacters::Unit::Incomplete) break;  // the rest of the character is still on its way
      if (unit.kind == TypedCharacters::Unit::Character) out += translateCharacter(unit.character);
      at += unit.length;  // an invalid byte is dropped
    } else {
      out += translateAscii(lead);
      ++at;
    }
  }
  pending_.erase(0, at);
}

// The rest of a sequence that went on too long: its parameters and intermediates are
// dropped up to its final byte, which ends it and is dropped too. Any other byte ends it
// and counts as usual.
bool KeyDecoder::discardsJunk(uint8_t byte) {
  const char c = static_cast<char>(byte);
  if (isParameterByte(c) || isIntermediateByte(c)) return true;
  discarding_ = false;
  return isFinalByte(c);
}

// The pending bytes are one unit that never completed.
void KeyDecoder::settlePending(std::string& out) {
  const std::string unit = std::move(pending_);
  pending_.clear();
  if (unit[0] != Escape) return;  // the start of a character that never ended
  if (unit.size() == 1) {
    out += Escape;
  } else if (unit.size() == 2) {
    out += consoleBytesOfAlt(static_cast<uint8_t>(unit[1]), family_);
  }
  // A longer start of a sequence that stopped half-way means nothing.
}
