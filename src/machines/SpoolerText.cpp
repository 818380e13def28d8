/*
 * Gathers the device bytes into lines in one pass and converts each line to UTF-8 when its end is
 * found.
 */
#include "machines/SpoolerText.h"

#include "platform/CodePage437.h"

namespace {

constexpr std::string_view DeviceLineEnd = "\r\r\n";
// What the device's text mode makes of one LF written alone.
constexpr std::string_view DeviceLineFeed = "\r\n";

}  // namespace

std::string spoolerText(std::string_view deviceBytes) {
  std::string text;
  text.reserve(deviceBytes.size() * 2);
  std::string line;
  for (std::size_t i = 0; i < deviceBytes.size(); ++i) {
    const std::string_view rest = deviceBytes.substr(i);
    if (rest.starts_with(DeviceLineEnd)) {
      // Converted before the LF is added, so that an LF inside the line becomes a glyph and this
      // one stays a line feed.
      text += cp437ToUtf8(line) + '\n';
      line.clear();
      i += DeviceLineEnd.size() - 1;
    } else if (rest.starts_with(DeviceLineFeed)) {
      line += '\n';
      i += DeviceLineFeed.size() - 1;
    } else {
      line += deviceBytes[i];
    }
  }
  return text + cp437ToUtf8(line);
}
