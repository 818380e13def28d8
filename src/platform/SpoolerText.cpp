#include "platform/SpoolerText.h"

#include "platform/CodePage437.h"

std::string spoolerText(std::string_view deviceBytes) {
  std::string text;
  text.reserve(deviceBytes.size() * 2);
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i <= deviceBytes.size(); ++i) {
    const bool end = i == deviceBytes.size();
    if (!end && deviceBytes[i] != '\n' && deviceBytes[i] != '\r') continue;
    // A carriage return only brings the head back to the margin: on paper it changes
    // nothing between a line's text and its line feed.
    text += cp437ToUtf8(deviceBytes.substr(lineStart, i - lineStart));
    if (!end && deviceBytes[i] == '\n') text += '\n';
    lineStart = i + 1;
  }
  return text;
}
