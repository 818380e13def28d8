// What the page asks of the program's own tables, so that it never keeps copies of
// them: the code page 437 pictures it draws, and the console bytes of a key event.
//
// The page calls these while the program is suspended in a wait, so they take their
// strings in a buffer of their own instead of on the program's stack.

#include <emscripten/emscripten.h>

#include "machines/web/BrowserKeys.h"
#include "platform/CodePage437.h"

namespace {

constexpr int KeyTextBytes = 64;  // the longest key name is far shorter ("AudioVolumeDown")

struct KeyEventText {
  char key[KeyTextBytes];
  char code[KeyTextBytes];
};
KeyEventText keyEventText;

}  // namespace

extern "C" {

// The Unicode character that shows this code page 437 code.
EMSCRIPTEN_KEEPALIVE int varilexe_glyph(int code) {
  return static_cast<int>(cp437ToUnicode(static_cast<uint8_t>(code)));
}

// Where the page writes a key event's KeyboardEvent.key, then its .code, each as
// zero-terminated UTF-8 of at most 64 bytes, before asking for its console bytes.
EMSCRIPTEN_KEEPALIVE char* varilexe_key_text() { return keyEventText.key; }
EMSCRIPTEN_KEEPALIVE int varilexe_key_text_size() { return KeyTextBytes; }

// The console bytes of the key event in the buffer when the program reads that key, with
// the modifiers held (each 0 or
// 1, as the event's shiftKey, altKey, ctrlKey and AltGraph state), packed as
// length << 16 | first byte << 8 | second byte; 0 for none.
EMSCRIPTEN_KEEPALIVE int varilexe_console_bytes(int shift, int alt, int ctrl, int altGraph) {
  keyEventText.key[KeyTextBytes - 1] = keyEventText.code[KeyTextBytes - 1] = '\0';
  unsigned modifiers = 0;
  if (shift) modifiers |= BrowserModifier::Shift;
  if (alt) modifiers |= BrowserModifier::Alt;
  if (ctrl) modifiers |= BrowserModifier::Ctrl;
  if (altGraph) modifiers |= BrowserModifier::AltGraph;
  const std::string bytes = programBytesOfBrowserKey({keyEventText.key, keyEventText.code, modifiers});
  if (bytes.empty() || bytes.size() > 2) return 0;
  const int first = static_cast<uint8_t>(bytes[0]);
  const int second = bytes.size() == 2 ? static_cast<uint8_t>(bytes[1]) : 0;
  return static_cast<int>(bytes.size()) << 16 | first << 8 | second;
}
}
