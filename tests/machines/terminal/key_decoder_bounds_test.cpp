// The key decoder's bounds: a sequence that goes on longer than any key's is junk and
// is dropped to its end, however the bytes are split into reads, and typed characters
// are decoded in the locale's character set.

#include <gtest/gtest.h>

#include "machines/terminal/keys/KeyDecoder.h"
#include "support/KeyNames.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = KeyDecoder::TimePoint;

const TimePoint Start{};

std::string ext(unsigned char scan) { return std::string{'\0', static_cast<char>(scan)}; }

const std::string Up = ext(0x48);
const std::string CtrlLeft = ext(0x73);

// Ctrl+Left (ESC [ 1 ; 5 D) with its first parameter written with leading zeros, so
// that the whole sequence is `length` bytes long.
std::string paddedCtrlLeft(std::size_t length) { return "\x1b[" + std::string(length - 6, '0') + "1;5D"; }

// Feeds the bytes in reads of `chunk` bytes that come together, then lets the Escape
// delay run out.
std::string decodeInReads(const std::string& bytes, std::size_t chunk, const std::string& set = "UTF-8") {
  KeyDecoder decoder(TerminalFamily::Xterm, set);
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) decoder.feed(bytes.substr(at, chunk), Start, out);
  decoder.flushExpired(Start + 1s, out);
  return out;
}

struct Case {
  std::string description;
  std::string bytes;
  std::string console;
};

TEST(KeyDecoderBounds, ASequenceLongerThanAnyKeysIsDroppedToItsEndInReadsOfAnySize) {
  const std::string megabyte(1 << 20, '1');
  const std::vector<Case> cases = {
      {"a key sequence of the longest length", paddedCtrlLeft(KeyDecoder::LongestSequence), CtrlLeft},
      {"one byte longer: junk, even with a final byte", paddedCtrlLeft(KeyDecoder::LongestSequence + 1) + "a", "a"},
      {"a megabyte of parameters, then its final byte", "\x1b[" + megabyte + "~a", "a"},
      {"intermediates belong to the junk", "\x1b[" + std::string(100, '1') + "  ~a", "a"},
      {"ended by a control byte, which counts", "\x1b[" + std::string(100, '1') + "\rb", "\rb"},
      {"ended by the next key", "\x1b[" + std::string(100, ';') + "\x1b[A", Up},
      {"ESC O junk too", "\x1bO" + std::string(100, '2') + "Pc", "c"},
      {"cut off for good", "\x1b[" + std::string(200, '1'), ""},
  };
  for (const Case& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{256}, c.bytes.size()}) {
      const std::string decoded = decodeInReads(c.bytes, chunk);
      EXPECT_TRUE(decoded == c.console) << c.description << " in reads of " << chunk << ": decoded "
                                        << keyNames(decoded) << ", expected " << keyNames(c.console);
    }
  }
}

TEST(KeyDecoderBounds, TheJunkEndsWithTheSilenceAfterIt) {
  KeyDecoder decoder;
  std::string out;
  decoder.feed("\x1b[" + std::string(100, '1'), Start, out);
  ASSERT_TRUE(decoder.deadline().has_value()) << "the junk's end is still awaited";
  decoder.feed("12", Start + 10ms, out);
  EXPECT_EQ(out, "");
  decoder.flushExpired(Start + 10ms + KeyDecoder::EscapeDelay, out);
  EXPECT_FALSE(decoder.deadline().has_value());
  decoder.feed("12", Start + 1s, out);  // typed after the silence
  EXPECT_EQ(out, "12");
}

TEST(KeyDecoderBounds, TypedCharactersAreDecodedInTheLocalesCharacterSet) {
  const std::vector<std::pair<std::string, std::vector<Case>>> sets = {
      {"ISO-8859-1",
       {
           {"é", "\xe9", "\x82"},
           {"è à ç", "\xe8\xe0\xe7", "\x8a\x85\x87"},
           {"É", "\xc9", "\x90"},
           {"°", "\xb0", "\xf8"},
           {"¤ is not in code page 437", "\xa4z", "z"},
           {"Alt+é has no PC code and takes one byte", "\x1b\xe9z", "z"},
       }},
      {"ISO-8859-15", {{"€ is not in code page 437", "\xa4z", "z"}, {"é", "\xe9", "\x82"}}},
      {"UTF-8",
       {
           {"é", "\xc3\xa9", "\x82"},
           {"Latin-1 bytes are invalid here", "\xe9z", "z"},
           {"Alt+é takes the character's two bytes", "\x1b\xc3\xa9z", "z"},
       }},
      {"NO-SUCH-SET", {{"bytes beyond ASCII are dropped", "\xe9z", "z"}}},
  };
  for (const auto& [set, cases] : sets) {
    for (const Case& c : cases) {
      const std::string decoded = decodeInReads(c.bytes, 1, set);
      EXPECT_TRUE(decoded == c.console) << set << ", " << c.description << ": decoded " << keyNames(decoded)
                                        << ", expected " << keyNames(c.console);
    }
  }
}

}  // namespace
