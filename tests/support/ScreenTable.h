#pragma once
// Screens stated as tables: each line is a text at its place on the screen with the
// colour of all its cells, the way the screen is read.
//
//   EXPECT_TRUE(screenShows(p.machine, {
//       {45, 4, "POUR", 0x03},
//       {73, 4, "PRESSER", 0x03},
//       {44, 3, "┌", AnyColour},
//   }));
//
// A failure lists every line that does not hold, with what the screen shows there.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "machines/headless/HeadlessMachine.h"

constexpr int AnyColour = -1;

struct ScreenText {
  int column;  // 1-based screen coordinates of the first cell
  int row;
  std::string text;  // UTF-8; one cell per code page 437 character
  int attribute;     // of every cell of the text, or AnyColour
};

::testing::AssertionResult screenShows(const HeadlessMachine& machine, std::initializer_list<ScreenText> lines);
