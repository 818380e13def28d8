#pragma once
// The text form of the logo screen: a picture of the 80 x 25 screen in UTF-8 and a
// second grid of the same size whose letters name the colour of each cell.
//
//   [PALETTE]
//   .  0F  bright white on black: blanks and missing cells
//   g  70  black on light grey
//   [IMAGE]
//   ...up to 25 rows of up to 80 characters...
//   [COULEURS]
//   ...up to 25 rows of palette letters...
//
// Rows of the picture and of the colours are taken as they stand, up to the next
// heading; short rows, missing rows and spaces in the colours take the colour of ".".
// Comments (#) and blank lines are allowed outside the two grids.

#include <string>
#include <string_view>
#include <vector>

constexpr int LogoColumns = 80;
constexpr int LogoRows = 25;
constexpr int LogoBytes = LogoColumns * LogoRows * 2;

struct LogoProblem {
  int line = 0;  // 0 for the whole file
  std::string message;
};

// The screen image, character then attribute for every cell in row order; empty when
// there are problems.
std::string compileLogo(std::string_view utf8, std::vector<LogoProblem>& problems);
