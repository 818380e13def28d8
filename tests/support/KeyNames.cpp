#include "KeyNames.h"

#include <cstdio>

#include "machines/headless/HeadlessMachine.h"
#include "platform/CodePage437.h"
#include "ui/KeyReader.h"

namespace {

std::string hexByte(unsigned char byte) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
  return buffer;
}

// Serves the bytes to the key reader, then a 0 so that a key cut short still ends.
class ByteQueueMachine : public HeadlessMachine {
 public:
  explicit ByteQueueMachine(const std::string& bytes) : bytes_(bytes) {}
  uint8_t readConsoleChar() override { return next_ < bytes_.size() ? static_cast<uint8_t>(bytes_[next_++]) : 0; }
  bool keyWaiting() override { return next_ < bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t next_ = 0;
};

// The default Key falls back to its bytes, so 0 then 0x49 gives "extended\x49". Two-character
// names pass unchanged before the control test, which turns 0x03 into "Ctrl+C" (0x03 + 0x40 =
// 'C').
std::string nameOf(Key key, unsigned char first, unsigned char scan) {
  if (key == Key()) return first == 0 ? "extended" + hexByte(scan) : hexByte(first);
  const std::string name = key.name();
  if (name.size() == 2) return name;
  const unsigned char c = key.typedCharacter();
  if (c < 0x20) return "Ctrl+" + std::string(1, static_cast<char>(c + 0x40));
  return "'" + cp437ToUtf8(name) + "'";
}

}  // namespace

std::string keyNames(const std::string& consoleBytes) {
  ByteQueueMachine machine(consoleBytes);
  WindowTable windowTable(machine);
  std::string out;
  std::size_t at = 0;
  while (at < consoleBytes.size()) {
    const unsigned char first = static_cast<unsigned char>(consoleBytes[at]);
    const unsigned char scan = at + 1 < consoleBytes.size() ? static_cast<unsigned char>(consoleBytes[at + 1]) : 0;
    const Key key = readKey(windowTable);
    if (!out.empty()) out += ' ';
    out += nameOf(key, first, scan);
    // Keeps pace with the machine's queue: a leading 0 takes its scan byte along. A lone final 0
    // steps past the end, which also stops the loop.
    at += first == 0 ? 2 : 1;
  }
  return out.empty() ? "nothing" : out;
}

std::string terminalBytes(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B)
      out += "\\e";
    else if (c >= 0x20 && c < 0x7F)
      out += static_cast<char>(c);
    else
      out += hexByte(c);
  }
  return out;
}

void PrintTo(Key key, std::ostream* out) {
  const std::string name = key.name();
  *out << (name.empty() ? std::string("unnamed key") : nameOf(key, 0, 0));
}
