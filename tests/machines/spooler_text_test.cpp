#include <gtest/gtest.h>

#include <string>

#include "machines/SpoolerText.h"

namespace {

TEST(SpoolerText, DeviceLinesBecomeUtf8LinesEndedByOneLineFeed) {
  struct Case {
    std::string device, job;
  } cases[] = {
      {"\r\r\n", "\n"},
      {"  \xC9\xCD\xBB\r\r\n", "  ╔═╗\n"},
      {"\xBA Texte modifi\x82 \xBA\r\r\nnext\r\r\n", "║ Texte modifié ║\nnext\n"},
      // Control bytes inside a line are printed as the PC shows them.
      {"\x01\x18\t\x0C\x1B\x7F\r\r\n", "☺↑○♀←⌂\n"},
      // A CR or an LF of the text is a glyph too: an LF reaches the device as CR LF,
      // a CR alone, and the device's CR CR LF still ends the line after them.
      {"a\r\nb\r\r\n", "a◙b\n"},
      {"a\rb\r\r\n", "a♪b\n"},
      {"ab\r\r\r\n", "ab♪\n"},
      {"\r\n\r\r\n", "◙\n"},
      {"\r\n\r\r\r\n", "◙♪\n"},
      {"a\r\n\r\nb", "a◙◙b"},
      {"\n\r", "◙♪"},
      {"no line end", "no line end"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(spoolerText(c.device), c.job) << c.device;
}

TEST(SpoolerText, NoControlByteButTheLineFeedReachesTheJob) {
  std::string every;
  for (int code = 0; code < 256; ++code) every += static_cast<char>(code);
  every += "\r\r\n";
  const std::string job = spoolerText(every);
  int lineFeeds = 0;
  for (unsigned char byte : job) {
    if (byte == '\n')
      ++lineFeeds;
    else
      EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "control byte " << int(byte);
  }
  // The one that ends the line: the run's LF is a glyph.
  EXPECT_EQ(lineFeeds, 1);
}

}  // namespace
