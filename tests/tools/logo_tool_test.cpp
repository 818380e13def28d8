// The logo compiler, run as a command: picture and colours become the 4000-byte screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ToolRun.h"

namespace {

const std::string Palette = "[PALETTE]\n.  0F  default\ng  70  grey\n# comment\nm 5F\n";

std::string rowsOf(int count, const std::string& row) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += row + "\n";
  return rows;
}

class LogoTool : public ::testing::Test {
 protected:
  // Runs in the scratch directory with relative names, so messages begin with plain "logo.txt".
  // Each call overwrites the previous source but does not remove an earlier varilogo.
  ToolResult compile(const std::string& source) {
    writeBytes(dir_.path() / "logo.txt", source);
    return runCommand(toolPath("varilexe-logo").string(), {"logo.txt", "varilogo"}, dir_.path());
  }
  std::string image() const { return readBytes(dir_.path() / "varilogo"); }

  ScratchDirectory dir_;
};

TEST_F(LogoTool, PlacesCharactersAndColoursCellByCell) {
  // The empty line counts as picture row 2, which puts the █ on row 3.
  std::string source = Palette + "[IMAGE]\n║ é\n\n" + std::string(79, ' ') + "█\n[COULEURS]\ngg m\n";
  const auto result = compile(source);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string bytes = image();
  // Must stop the test on failure, since cell() indexes without a bounds check. 80 columns x 25
  // rows x 2 bytes = 4000.
  ASSERT_EQ(bytes.size(), 4000u);
  const auto cell = [&](int column, int row) {  // from 1, as on the screen
    // Character byte first, then colour byte: cell(80, 3) gives (2 * 80 + 79) * 2 = 478, and
    // cell(80, 25) gives 3998, the last pair.
    const int offset = ((row - 1) * 80 + column - 1) * 2;
    return std::pair<uint8_t, uint8_t>(bytes[offset], bytes[offset + 1]);
  };
  EXPECT_EQ(cell(1, 1), std::make_pair(uint8_t{0xBA}, uint8_t{0x70}));  // ║
  EXPECT_EQ(cell(2, 1), std::make_pair(uint8_t{' '}, uint8_t{0x70}));
  EXPECT_EQ(cell(3, 1), std::make_pair(uint8_t{0x82}, uint8_t{0x0F}));   // é; a space in the colours is "."
  EXPECT_EQ(cell(4, 1), std::make_pair(uint8_t{' '}, uint8_t{0x5F}));    // past the end of the picture's row
  EXPECT_EQ(cell(80, 3), std::make_pair(uint8_t{0xDB}, uint8_t{0x0F}));  // █ in the last column
  EXPECT_EQ(cell(80, 25), std::make_pair(uint8_t{' '}, uint8_t{0x0F}));  // rows not given are blank
}

TEST_F(LogoTool, RefusesABrokenSourceNamingItsLineAndWritesNothing) {
  const std::string longRow(81, 'x');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Palette + "[IMAGE]\n" + longRow + "\n", "logo.txt, ligne 7 : erreur : 81 caractères, 80 au plus"},
      {Palette + "[IMAGE]\nab€\n", "logo.txt, ligne 7 : erreur : colonne 3 : caractère absent de la page de codes 437"},
      {Palette + "[COULEURS]\n..z\n", "logo.txt, ligne 7 : erreur : colonne 3 : couleur « z » absente de la palette"},
      {Palette + "x 7G\n", "logo.txt, ligne 6 : erreur : ligne de palette attendue"},
      {"[PALETTE]\ng 70\n[IMAGE]\nA\n", "logo.txt : erreur : la palette ne donne pas la couleur « . »"},
      {Palette + "[IMAGE]\n" + rowsOf(26, "a"), "logo.txt, ligne 32 : erreur : [IMAGE] a plus de 25 lignes"},
  };
  for (const auto& [source, expected] : cases) {
    SCOPED_TRACE(expected);
    const auto result = compile(source);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
    // The cases share one directory, so a file written by one would also fail those after it.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "varilogo"));
  }
}

}  // namespace
