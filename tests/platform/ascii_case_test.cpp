#include <gtest/gtest.h>

#include <cstdint>

#include "platform/AsciiCase.h"

TEST(AsciiCase, OnlyTheTwentySixLettersChange) {
  // The neighbours of both ranges, and letters of code page 437 and of Unicode beyond ASCII.
  const std::pair<uint8_t, uint8_t> bytes[] = {{'a', 'A'}, {'z', 'Z'}, {'m', 'M'}, {'`', '`'},   {'{', '{'},
                                               {'A', 'A'}, {'Z', 'Z'}, {'@', '@'}, {0x82, 0x82}, {0xE1, 0xE1}};
  for (const auto& [in, out] : bytes) EXPECT_EQ(asciiUpper(in), out) << int(in);
  EXPECT_EQ(asciiUpper(U'q'), U'Q');
  EXPECT_EQ(asciiUpper(U'é'), U'é');
  EXPECT_EQ(asciiUpper('x'), 'X');
}
