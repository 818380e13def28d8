#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <vector>

#include "machines/terminal/keys/KeyDecoder.h"
#include "machines/web/BrowserKeys.h"

namespace {

using namespace std::chrono_literals;
namespace M = BrowserModifier;

std::string ext(unsigned char scan) { return std::string{'\0', static_cast<char>(scan)}; }

std::string hex(const std::string& bytes) {
  std::ostringstream out;
  for (unsigned char c : bytes) out << std::hex << std::setw(2) << std::setfill('0') << int(c) << ' ';
  return out.str();
}

std::string describe(const BrowserKey& key) {
  std::string text;
  if (key.modifiers & M::Ctrl) text += "Ctrl+";
  if (key.modifiers & M::Alt) text += "Alt+";
  if (key.modifiers & M::AltGraph) text += "AltGr+";
  if (key.modifiers & M::Shift) text += "Shift+";
  return text + "key \"" + std::string(key.key) + "\" code \"" + std::string(key.code) + "\"";
}

struct Case {
  BrowserKey key;
  std::string console;
};

void expectAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(hex(consoleBytesOfBrowserKey(c.key)), hex(c.console)) << describe(c.key);
}

TEST(BrowserKeys, NamedKeysGiveTheirControlCharacters) {
  expectAll({
      {{"Enter", "Enter"}, "\r"},
      {{"Enter", "NumpadEnter"}, "\r"},
      {{"Enter", "Enter", M::Ctrl}, "\n"},
      {{"Backspace", "Backspace"}, "\x08"},
      {{"Escape", "Escape"}, "\x1b"},
      {{"Tab", "Tab"}, "\t"},
      {{"Tab", "Tab", M::Shift}, ext(0x0F)},
  });
}

TEST(BrowserKeys, CtrlLettersFollowTheLayoutAndFallBackOnTheKeysPlace) {
  expectAll({
      {{"p", "KeyP", M::Ctrl}, "\x10"},
      {{"s", "KeyS", M::Ctrl}, "\x13"},
      {{"d", "KeyD", M::Ctrl}, "\x04"},
      {{"P", "KeyP", M::Ctrl | M::Shift}, "\x10"},
      {{"a", "KeyQ", M::Ctrl}, "\x01"},         // AZERTY: the A key stands where QWERTY has Q
      {{"\xd0\xb7", "KeyP", M::Ctrl}, "\x10"},  // Cyrillic з on the P key
      {{" ", "Space", M::Ctrl}, ext(0x03)},     // the PC's NUL, as the terminal gives it
      {{"1", "Digit1", M::Ctrl}, ""},           // no control character on the PC
  });
}

TEST(BrowserKeys, AltCombinationsGiveThePcScanCodes) {
  expectAll({
      {{"q", "KeyQ", M::Alt}, ext(0x10)},
      {{"M", "KeyM", M::Alt | M::Shift}, ext(0x32)},
      {{"1", "Digit1", M::Alt}, ext(0x78)},
      {{"&", "Digit1", M::Alt}, ext(0x78)},         // AZERTY's unshifted digit row
      {{"\xc3\xa9", "Digit2", M::Alt}, ext(0x79)},  // é on AZERTY's 2 key
      {{"0", "Digit0", M::Alt}, ext(0x81)},
      {{"=", "Equal", M::Alt}, ext(0x83)},
      {{",", "Comma", M::Alt}, ""},
  });
}

TEST(BrowserKeys, TypedCharactersBecomeCodePage437AndMissingOnesAreDropped) {
  expectAll({
      {{"a", "KeyQ"}, "a"},
      {{"A", "KeyQ", M::Shift}, "A"},
      {{" ", "Space"}, " "},
      {{"\xc3\xa9", "Digit2"}, "\x82"},                        // é
      {{"\xc3\xaa", "BracketLeft"}, "\x88"},                   // ê, composed from a dead key
      {{"\xc3\x89", "Digit2", M::Shift}, "\x90"},              // É
      {{"\xc2\xab", "Comma", M::AltGraph}, "\xae"},            // «
      {{"@", "Digit0", M::AltGraph}, "@"},                     // AltGr as the browser names it
      {{"@", "Digit0", M::Ctrl | M::Alt | M::AltGraph}, "@"},  // AltGr that also reports Ctrl and Alt
      {{"\xe2\x82\xac", "KeyE", M::AltGraph}, ""},             // €: not in code page 437
      {{"\xf0\x9f\x98\x80", ""}, ""},                          // an emoji
      {{"Dead", "BracketLeft"}, ""},
      {{"Shift", "ShiftLeft", M::Shift}, ""},
      {{"Unidentified", ""}, ""},
      {{"F11", "F11"}, ""},  // left to the browser: the program has no use for it
      {{"", ""}, ""},
      {{"\xff", ""}, ""},  // not UTF-8
  });
}

// The page takes only the keys the program reads and leaves the others to the browser.
TEST(BrowserKeys, OnlyTheKeysTheProgramReadsAreTaken) {
  const Case cases[] = {
      {{"a", "KeyQ"}, "a"},
      {{"\xc3\xaa", "BracketLeft"}, "\x88"},  // ê
      {{" ", "Space"}, " "},
      {{"Enter", "Enter"}, "\r"},
      {{"Escape", "Escape"}, "\x1b"},
      {{"Backspace", "Backspace"}, "\x08"},
      {{"ArrowUp", "ArrowUp"}, ext(0x48)},
      {{"ArrowLeft", "ArrowLeft", M::Ctrl}, ext(0x73)},
      {{"ArrowRight", "ArrowRight", M::Ctrl}, ext(0x74)},
      {{"Insert", "Insert"}, ext(0x52)},
      {{"Delete", "Delete"}, ext(0x53)},
      {{"F1", "F1"}, ext(0x3B)},
      {{"p", "KeyP", M::Ctrl}, "\x10"},
      {{"s", "KeyS", M::Ctrl}, "\x13"},
      {{"d", "KeyD", M::Ctrl}, "\x04"},
      // The browser's: reload, address bar, find, history, focus, downloads, bookmarks...
      {{"F5", "F5"}, ""},
      {{"r", "KeyR", M::Ctrl}, ""},
      {{"l", "KeyL", M::Ctrl}, ""},
      {{"f", "KeyF", M::Ctrl}, ""},
      {{"d", "KeyD", M::Alt}, ""},
      {{"ArrowLeft", "ArrowLeft", M::Alt}, ""},
      {{"h", "KeyH", M::Ctrl}, ""},  // history, though the PC gives it Backspace's byte
      {{"j", "KeyJ", M::Ctrl}, ""},
      {{"u", "KeyU", M::Ctrl}, ""},
      {{"o", "KeyO", M::Ctrl}, ""},
      {{"k", "KeyK", M::Ctrl}, ""},
      {{"Enter", "Enter", M::Ctrl}, ""},
      {{"Tab", "Tab"}, ""},
      {{"Tab", "Tab", M::Shift}, ""},
      {{"F2", "F2"}, ""},
      {{"F3", "F3"}, ""},
      {{"F6", "F6"}, ""},
      {{"F7", "F7"}, ""},
      {{"F10", "F10"}, ""},
      {{"Home", "Home"}, ""},
      {{" ", "Space", M::Ctrl}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(hex(programBytesOfBrowserKey(c.key)), hex(c.console)) << describe(c.key);
}

// Every extended key gives the same bytes as the terminal edition gives for it.
TEST(BrowserKeys, ExtendedKeysMatchTheTerminalEdition) {
  struct Named {
    const char* browserName;
    const char* xtermSequence;  // "%d" stands for xterm's modifier number
  };
  const Named keys[] = {
      {"ArrowUp", "\x1b[1;%dA"}, {"ArrowDown", "\x1b[1;%dB"}, {"ArrowRight", "\x1b[1;%dC"}, {"ArrowLeft", "\x1b[1;%dD"},
      {"Home", "\x1b[1;%dH"},    {"End", "\x1b[1;%dF"},       {"PageUp", "\x1b[5;%d~"},     {"PageDown", "\x1b[6;%d~"},
      {"Insert", "\x1b[2;%d~"},  {"Delete", "\x1b[3;%d~"},    {"F1", "\x1b[1;%dP"},         {"F2", "\x1b[1;%dQ"},
      {"F3", "\x1b[1;%dR"},      {"F4", "\x1b[1;%dS"},        {"F5", "\x1b[15;%d~"},        {"F6", "\x1b[17;%d~"},
      {"F7", "\x1b[18;%d~"},     {"F8", "\x1b[19;%d~"},       {"F9", "\x1b[20;%d~"},        {"F10", "\x1b[21;%d~"},
  };
  const unsigned modifierSets[] = {0, M::Shift, M::Ctrl, M::Alt, M::Ctrl | M::Shift};
  for (const auto& key : keys) {
    for (const unsigned modifiers : modifierSets) {
      const int xtermModifier =
          1 + ((modifiers & M::Shift) ? 1 : 0) + ((modifiers & M::Alt) ? 2 : 0) + ((modifiers & M::Ctrl) ? 4 : 0);
      char sequence[16];
      std::snprintf(sequence, sizeof sequence, key.xtermSequence, xtermModifier);
      KeyDecoder decoder;
      std::string terminal;
      decoder.feed(sequence, KeyDecoder::TimePoint{}, terminal);
      decoder.flushExpired(KeyDecoder::TimePoint{} + 1s, terminal);
      const BrowserKey browserKey{key.browserName, key.browserName, modifiers};
      EXPECT_EQ(hex(consoleBytesOfBrowserKey(browserKey)), hex(terminal)) << describe(browserKey);
      if (modifiers == 0) {
        EXPECT_EQ(consoleBytesOfBrowserKey(browserKey).size(), 2u) << describe(browserKey);
      }
    }
  }
}

}  // namespace
