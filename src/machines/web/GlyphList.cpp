// Build step of the browser edition: prints, in UTF-8, every picture of code page 437
// that the screen can show, so that the site's font is cut down to exactly those glyphs.
// Any byte can stand in a word base, so all 256 are needed.

#include <cstdio>
#include <string>

#include "platform/CodePage437.h"

int main() {
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  std::fputs(cp437ToUtf8(all).c_str(), stdout);
  return 0;
}
