#include <gtest/gtest.h>

#include "machines/terminal/keys/KeyDecoder.h"
#include "support/KeyNames.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = KeyDecoder::TimePoint;

const TimePoint Start{};

std::string ext(unsigned char scan) { return std::string{'\0', static_cast<char>(scan)}; }

// Compares console bytes exactly and shows them by key name when they differ.
#define EXPECT_KEYS(decoded, expected) \
  EXPECT_TRUE((decoded) == (expected)) << "decoded " << keyNames(decoded) << ", expected " << keyNames(expected)

// Feeds the bytes all at once and lets the Escape delay run out.
std::string decode(const std::string& bytes, TerminalFamily family = TerminalFamily::Xterm) {
  KeyDecoder decoder(family);
  std::string out;
  decoder.feed(bytes, Start, out);
  decoder.flushExpired(Start + 1s, out);
  return out;
}

struct Case {
  std::string bytes;
  std::string console;
};

void expectAll(const std::vector<Case>& cases, TerminalFamily family = TerminalFamily::Xterm) {
  for (const auto& c : cases)
    EXPECT_KEYS(decode(c.bytes, family), c.console) << " when the terminal sent " << terminalBytes(c.bytes);
}

TEST(KeyDecoder, OrdinaryAndControlCharacters) {
  expectAll({
      {"a", "a"},
      {"Z", "Z"},
      {"~", "~"},
      {"\r", "\r"},      // Enter
      {"\n", "\n"},      // Ctrl+J
      {"\x7f", "\x08"},  // Backspace as most terminals send it
      {"\x08", "\x08"},  // Backspace as Ctrl+H
      {"\t", "\t"},
      {"\x13\x10\x04\x03", "\x13\x10\x04\x03"},  // Ctrl+S, Ctrl+P, Ctrl+D, Ctrl+C reach the program
      {std::string(1, '\0'), ext(0x03)},         // Ctrl+Space: never a lone NUL in the stream
  });
}

TEST(KeyDecoder, TypedUtf8BecomesCodePage437AndMissingCharactersAreDropped) {
  expectAll({
      {"\xc3\xa9", "\x82"},              // é
      {"\xc3\xa0\xc3\xa7", "\x85\x87"},  // à ç
      {"\xc3\x89", "\x90"},              // É
      {"\xe2\x82\xac", ""},              // € is not in code page 437
      {"x\xe2\x86\x90y", "xy"},          // the glyph ← must not arrive as Escape
      {"\xe2\x99\xaa", ""},              // nor ♪ as Enter
      {"\xa9z", "z"},                    // a stray continuation byte
      {"\xc3", ""},                      // a character cut off for good
  });
}

TEST(KeyDecoder, Utf8SplitAcrossReadsIsJoined) {
  KeyDecoder decoder;
  std::string out;
  decoder.feed("\xc3", Start, out);
  EXPECT_EQ(out, "");
  decoder.feed("\xa9", Start + 5ms, out);
  EXPECT_KEYS(out, "\x82");
}

TEST(KeyDecoder, XtermCursorAndEditingKeys) {
  expectAll({
      {"\x1b[A", ext(0x48)},
      {"\x1b[B", ext(0x50)},
      {"\x1b[C", ext(0x4D)},
      {"\x1b[D", ext(0x4B)},
      {"\x1bOA", ext(0x48)},
      {"\x1bOD", ext(0x4B)},  // application cursor mode
      {"\x1b[H", ext(0x47)},
      {"\x1b[F", ext(0x4F)},
      {"\x1bOH", ext(0x47)},
      {"\x1bOF", ext(0x4F)},
      {"\x1b[2~", ext(0x52)},
      {"\x1b[3~", ext(0x53)},
      {"\x1b[5~", ext(0x49)},
      {"\x1b[6~", ext(0x51)},
      {"\x1b[Z", ext(0x0F)},  // Shift+Tab
  });
}

TEST(KeyDecoder, XtermModifiedKeys) {
  expectAll({
      {"\x1b[1;5D", ext(0x73)},
      {"\x1b[1;5C", ext(0x74)},  // Ctrl+Left, Ctrl+Right
      {"\x1b[1;5H", ext(0x77)},
      {"\x1b[1;5F", ext(0x75)},  // Ctrl+Home, Ctrl+End
      {"\x1b[5;5~", ext(0x84)},
      {"\x1b[6;5~", ext(0x76)},  // Ctrl+PgUp, Ctrl+PgDn
      {"\x1b[1;2A", ext(0x48)},  // Shift leaves an arrow as it is
      {"\x1b[1;6D", ""},         // Ctrl+Shift+Left: no PC code
      {"\x1bO5D", ext(0x73)},    // older xterm form
  });
}

TEST(KeyDecoder, FunctionKeysAndTheirShiftCtrlAltForms) {
  expectAll({
      {"\x1bOP", ext(0x3B)},
      {"\x1bOQ", ext(0x3C)},
      {"\x1bOR", ext(0x3D)},
      {"\x1bOS", ext(0x3E)},
      {"\x1b[15~", ext(0x3F)},
      {"\x1b[17~", ext(0x40)},
      {"\x1b[21~", ext(0x44)},  // F5, F6, F10
      {"\x1b[11~", ext(0x3B)},
      {"\x1b[14~", ext(0x3E)},  // VT220 forms of F1, F4
      {"\x1b[1;2P", ext(0x54)},
      {"\x1b[21;2~", ext(0x5D)},  // Shift+F1, Shift+F10
      {"\x1b[1;5P", ext(0x5E)},
      {"\x1b[21;5~", ext(0x67)},  // Ctrl+F1, Ctrl+F10
      {"\x1b[1;3P", ext(0x68)},
      {"\x1b[21;3~", ext(0x71)},  // Alt+F1, Alt+F10
      {"\x1b[23~", ext(0x85)},
      {"\x1b[24~", ext(0x86)},  // F11, F12
  });
}

TEST(KeyDecoder, AltLettersDigitsAndMarks) {
  expectAll({
      {"\x1bq", ext(0x10)},
      {"\x1bQ", ext(0x10)},
      {"\x1bp", ext(0x19)},  // top letter row
      {"\x1b"
       "a",
       ext(0x1E)},
      {"\x1bl", ext(0x26)},  // middle row
      {"\x1bz", ext(0x2C)},
      {"\x1bm", ext(0x32)},  // bottom row
      {"\x1b"
       "1",
       ext(0x78)},
      {"\x1b"
       "9",
       ext(0x80)},
      {"\x1b"
       "0",
       ext(0x81)},
      {"\x1b-", ext(0x82)},
      {"\x1b=", ext(0x83)},
      {"\x1b;", ""},
      {"\x1b\t", ""},
      {"\x1b\xc3\xa9", ""},  // Alt keys the PC gives no code
  });
}

TEST(KeyDecoder, LinuxConsoleSequences) {
  expectAll(
      {
          {"\x1b[[A", ext(0x3B)},
          {"\x1b[[E", ext(0x3F)},  // F1, F5
          {"\x1b[[Z", ""},
          {"\x1b[1~", ext(0x47)},
          {"\x1b[4~", ext(0x4F)},  // Home, End
          {"\x1b[23~", ext(0x54)},
          {"\x1b[24~", ext(0x55)},  // Shift+F1, Shift+F2
          {"\x1b[25~", ext(0x56)},
          {"\x1b[34~", ext(0x5D)},  // Shift+F3, Shift+F10
          {"\x1b[1;5D", ext(0x73)},
          {"\x1b[1;5C", ext(0x74)},  // Ctrl+arrows where the keymap sends them
          {"\x1b\t", ext(0x0F)},     // its Shift+Tab
          {"\x1b[A", ext(0x48)},
      },
      TerminalFamily::Linux);
}

TEST(KeyDecoder, RxvtSequences) {
  expectAll(
      {
          {"\x1b[7~", ext(0x47)},
          {"\x1b[8~", ext(0x4F)},  // Home, End
          {"\x1bOd", ext(0x73)},
          {"\x1bOc", ext(0x74)},  // Ctrl+Left, Ctrl+Right
          {"\x1b[d", ext(0x4B)},  // Shift+Left
          {"\x1b[7^", ext(0x77)},
          {"\x1b[8^", ext(0x75)},  // Ctrl+Home, Ctrl+End
          {"\x1b[5^", ext(0x84)},
          {"\x1b[6^", ext(0x76)},  // Ctrl+PgUp, Ctrl+PgDn
          {"\x1b[11^", ext(0x5E)},
          {"\x1b[2$", ext(0x52)},  // Ctrl+F1, Shift+Insert
          {"\x1b[25^", ""},        // Ctrl+Shift+F3
      },
      TerminalFamily::Rxvt);
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  expectAll({
      {"\x1b[99~x", "x"},
      {"\x1b[200~", ""},                             // bracketed paste marker
      {"\x1b[27;5;9~", ""},                          // modifyOtherKeys
      {"\x1b[?1;2c", ""},                            // a terminal's answer to a query
      {"\x1b[1;5Eq", "q"},                           // keypad 5
      {"\x1b[1;9D", ""},                             // Meta+Left
      {"\x1bO", ext(0x18)},                          // alone: Alt+O after the delay
      {"\x1b[1;5", ""},                              // cut off half-way
      {"\x1b[1\x1b[A", ext(0x48)},                   // cut off by the next key
      {"\x1b[" + std::string(40, '1') + "~a", "a"},  // runaway parameters
  });
}

TEST(KeyDecoder, KeysInARowAndEscapePressedTwice) {
  expectAll({
      {"ab\x1b[Ac", "ab" + ext(0x48) + "c"},
      {"\x1b[A\x1b[B", ext(0x48) + ext(0x50)},
      {"\x1b\x1b", "\x1b\x1b"},
      {"\x1b\x1b[A", "\x1b" + ext(0x48)},
  });
}

TEST(KeyDecoder, LoneEscapeWaitsForTheDelayThenIsEscape) {
  KeyDecoder decoder;
  std::string out;
  decoder.feed("\x1b", Start, out);
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_EQ(*decoder.deadline(), Start + KeyDecoder::EscapeDelay);
  decoder.flushExpired(Start + 24ms, out);
  EXPECT_EQ(out, "");
  decoder.flushExpired(Start + 25ms, out);
  EXPECT_EQ(out, "\x1b");
  EXPECT_FALSE(decoder.deadline().has_value());
}

TEST(KeyDecoder, BytesWithinTheDelayCompleteTheSequence) {
  KeyDecoder decoder;
  std::string out;
  decoder.feed("\x1b", Start, out);
  decoder.feed("[", Start + 20ms, out);
  decoder.feed("1;5", Start + 40ms, out);  // the delay counts from the last byte
  decoder.flushExpired(Start + 60ms, out);
  EXPECT_EQ(out, "");
  decoder.feed("D", Start + 64ms, out);
  EXPECT_KEYS(out, ext(0x73));
}

TEST(KeyDecoder, BytesAfterTheDelayFollowAnEscape) {
  KeyDecoder decoder;
  std::string out;
  decoder.feed("\x1b", Start, out);
  decoder.feed("[A", Start + 25ms, out);  // Escape, then the characters [ and A typed
  EXPECT_EQ(out, "\x1b[A");

  out.clear();
  decoder.feed("\x1b", Start + 1s, out);
  decoder.feed("x", Start + 1s + 24ms, out);  // just in time: Alt+X
  EXPECT_KEYS(out, ext(0x2D));
}

// Invalid UTF-8 of every kind is dropped like a character that code page 437 lacks, and
// the bytes after it are decoded as usual.
TEST(KeyDecoder, InvalidUtf8IsDroppedAndWhatFollowsIsDecoded) {
  expectAll({
      {"\xc0\xafz", "z"},                // an overlong "/"
      {"\xc1\xbfz", "z"},                // an overlong DEL
      {"\xe0\x83\xa9z", "z"},            // an overlong é in three bytes
      {"\xf0\x80\x80\xafz", "z"},        // an overlong "/" in four bytes
      {"\xed\xa0\x80z", "z"},            // a UTF-16 surrogate
      {"\xed\xbf\xbf\xc3\xa9", "\x82"},  // the last surrogate, then é
      {"\xf4\x90\x80\x80z", "z"},        // U+110000, beyond Unicode
      {"\xf5\x80\x80\x80z", "z"},        // a lead byte beyond Unicode
      {"\xf8\x88\x80\x80\x80z", "z"},    // a five-byte form
      {"\xfe\xffz", "z"},                // bytes that never occur in UTF-8
      {"\x80\xbfz", "z"},                // stray continuation bytes
      {"\xe2\x82z", "z"},                // a character cut short by a letter
      {"\xc3\xc3\xa9", "\x82"},          // ... by the start of another character
      {"\xe2\x82\x1b[A", ext(0x48)},     // ... by a key sequence
      {"\xed\x9f\xbfz", "z"},            // U+D7FF is valid, but not in code page 437
      {"\xf4\x8f\xbf\xbfz", "z"},        // and so is U+10FFFF
  });
}

}  // namespace
