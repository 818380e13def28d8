/*
 * Drives the base-file selector with scripted keys and checks it by reading the text screen back,
 * characters and colour attributes alike. Two tests call the grid-move and new-name functions
 * directly on tables of cases; the others run the selector alone through the Selector fixture,
 * except the last, which goes from the logo through production and back. Files, directories and
 * injected faults have to be in place before the key that makes the selector read them. The
 * fixture's result fields are filled in when the selector returns, so a test reads them after the
 * key that ends it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/Frame.h"
#include "platform/dos/DosFileSystem.h"
#include "selector/BaseFileSelector.h"
#include "selector/GridMoves.h"
#include "selector/NewBaseName.h"
#include "support/ScreenTable.h"
#include "support/ScriptedProgram.h"
#include "ui/KeyReader.h"
#include "ui/WindowNames.h"

namespace {

const std::string ChooseFile = "Choisissez le fichier sur lequel vous souhaitez travailler";
// The screen checks pass this text's width as 35 columns instead of size(), because the accented
// letter takes two bytes in UTF-8 but one column on the screen. The same holds for the 43 columns
// of the disk error.
const std::string InvalidDrive = "unité de disque non valide (ENTREE)";
const std::string DiskError = "L'accés à ce disque est impossible (ENTREE)";
const std::string NoBase = "Aucune base de mots sur la disquette";

// A count of zero or less gives an empty string, which openDrive relies on for drive A.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Strips the right-hand padding of a screen field and keeps leading spaces, so a message's indent
// is still part of what the tests compare.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The selector alone over the frame's windows, with the disk-error handler in place.
struct Selector {
  ScriptedProgram p;
  // Stays at -1 until the selector returns; the tests expect 0 for a chosen base and 255 for
  // leaving without one.
  int result = -1;
  std::string chosen;
  std::string directory;

  // The callback captures this and writes into the fixture after the selector returns, so the
  // Selector must stay in place while its program runs.
  void start() {
    p.start([this](Program& program) {
      setFrameWindows(program);
      // Has to follow setFrameWindows, which lays out the windows. Column 15 is also where
      // message() starts reading, so the two must change together.
      program.windowTable.windows[Windows::MessageLine].left = 15;
      installDiskErrorHandler(program);
      result = chooseBaseFile(program, "*.VLX", 5);
      chosen = program.baseFileName;
      directory = program.machine.files().currentDirectory();
    });
  }
  // Creates missing parents too, so a nested path such as the six levels of the long-path test
  // needs one call.
  void makeDirectory(const std::string& relative) { std::filesystem::create_directories(p.driveC.path() / relative); }
  // Counts Down keys from the first entry, so the drive menu must have its bar on A: 'C' - 'A' = 2
  // gives two Downs and Enter.
  void openDrive(char letter) { p.type(repeat(KeyBytes::Down, letter - 'A') + KeyBytes::Enter); }
  // The label in grid cell k of window 5 (columns 2 to 50, rows 4 to 22).
  std::string cell(int k) const { return trimmed(p.utf8(2 + 12 * (k % 4), 4 + k / 4, 12)); }
  // Stops at the first blank cell. That matters on row 22, where the no-base notice stands in the
  // same columns as cells 72 to 75: a short list ends before reaching it. The bound 76 is 4
  // columns times 19 rows.
  std::vector<std::string> cells() const {
    std::vector<std::string> out;
    for (int k = 0; k < 76 && !cell(k).empty(); ++k) out.push_back(cell(k));
    return out;
  }
  // Looks at the first character of each cell, since the bar may be shorter than the 12 columns of
  // a cell. Gives -1 when no cell is highlighted.
  int selected() const {
    for (int k = 0; k < 76; ++k)
      if (p.attribute(2 + 12 * (k % 4), 4 + k / 4) == 0x0F) return k;
    return -1;
  }
  // Reads columns 15 to 80, the rest of the bottom row. A text expected after 14 spaces therefore
  // starts in column 29.
  std::string message() const { return trimmed(p.utf8(15, 25, 66)); }
  // The bottom border of the list window: two corners with 49 columns between them for the path.
  std::string pathEdge() const { return p.utf8(1, 23, 51); }
};

}  // namespace

// Ten entries fill rows 0-3, 4-7 and 8-9. Up from 1 wraps to 9 in the same column, but column 2
// has nothing on the short last row, so Up from 2 goes to 0. With eight entries the last row is
// full and Up from 3 also goes to 0, while Down from 7 wraps to 3. With four entries Up and Down
// stay put. Left, Right and space step through the list and wrap at its ends.
TEST(GridMoves, ArrowRulesOnListsOfFourEightAndTen) {
  struct Case {
    int count = 0;
    Key key;
    int from = 0;
    int to = 0;
  };
  const Case cases[] = {
      {10, Key::Up, 1, 9},    {10, Key::Up, 2, 0},
      {10, Key::Up, 5, 1},    {10, Key::Down, 9, 1},
      {10, Key::Down, 5, 9},  {10, Key::Down, 6, 2},
      {10, Key::Right, 9, 0}, {10, Key::character(' '), 3, 4},
      {10, Key::Left, 0, 9},  {10, Key::Left, 4, 3},
      {8, Key::Up, 0, 0},     {8, Key::Up, 3, 0},
      {8, Key::Up, 5, 1},     {8, Key::Down, 4, 0},
      {8, Key::Down, 7, 3},   {4, Key::Up, 2, 2},
      {4, Key::Down, 1, 1},   {4, Key::Right, 3, 0},
      {4, Key::Left, 0, 3},   {1, Key::Right, 0, 0},
      {10, Key::Enter, 4, 4}, {10, Key::character('a'), 4, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(moveInGrid(c.key, c.from, c.count), c.to) << c.key.name() << " from " << c.from << " of " << c.count;
}

// The cut comes before the checks: "ok./x" passes because the slash is dropped with the extension,
// while "a/b" fails. For the same reason "Nul.txt" is judged as a device name, and ".vlx" and ".."
// leave an empty name and are refused.
TEST(NewBaseName, CutAtTheFirstDotAndRefusedWhenItCannotNameAFileHere) {
  struct Case {
    std::string typed;
    std::string expected;  // empty: not taken
  };
  const Case cases[] = {
      {"abc.txt", "abc.VLX"},
      {"lecon", "lecon.VLX"},
      {"a.b.c", "a.VLX"},
      {"ABC-1_2", "ABC-1_2.VLX"},
      {"\x82t\x82", "\x82t\x82.VLX"},  // accented letters of code page 437 are fine in DOS names
      {"", ""},
      {".vlx", ""},
      {"..", ""},
      {"a/b", ""},
      {"a\\b", ""},
      {"c:x", ""},
      {"a b", ""},
      {"a*b", ""},
      {"a?", ""},
      {"a|b", ""},
      {"a\"b", ""},
      {"a<b", ""},
      {"a\x01", ""},
      {"a\x7f", ""},
      {"ok./x", "ok.VLX"},
      // DOS devices, whatever the case or the extension; names that only look like them.
      {"con", ""},
      {"Nul.txt", ""},
      {"PRN", ""},
      {"aux", ""},
      {"com1", ""},
      {"LPT9", ""},
      {"com0", "com0.VLX"},
      {"lpt10", "lpt10.VLX"},
      {"console", "console.VLX"},
  };
  for (const Case& c : cases) {
    // A refusal comes back as an empty optional, which value_or turns into the empty string used
    // in the table.
    const auto name = newBaseFileName(c.typed);
    EXPECT_EQ(name.value_or(""), c.expected) << "typed: " << c.typed;
  }
}

// Each expected item gives column, row, text and attribute. The entries of the drive box stand on
// every second row, 9 to 15, with a blank row between them.
TEST(BaseFileSelector, DriveScreenWithItsLegendQuestionAndDriveBox) {
  Selector s;
  s.start();
  // The legend's header is white here; the drive box's first entry is selected.
  EXPECT_TRUE(screenShows(s.p.machine, {
                                           {53, 3, "┌", 0x0F},
                                           {54, 4, "POUR", 0x0F},
                                           {73, 4, "PRESSER", 0x0F},
                                           {54, 6, "Choisir lecteur", 0x03},
                                           {73, 6, "ENTREE", 0x0F},
                                           {54, 7, "Quitter        ", 0x03},
                                           {73, 7, " ESC", 0x0F},
                                           {54, 8, "Positionnement ", 0x03},
                                           {73, 8, "  ↑  ↓", 0x0F},
                                           {3, 5, "Choisissez le lecteur sur lequel vous souhaitez", 0x03},
                                           {3, 6, "lire votre base de mots :", 0x03},
                                           {19, 8, "╔", 0x70},
                                           {33, 17, "╝", 0x70},
                                           {20, 9, "  lecteur A  ", 0x0F},
                                           {20, 10, std::string(13, ' '), 0x70},
                                           {20, 11, "  lecteur B  ", 0x70},
                                           {20, 13, "  lecteur C  ", 0x70},
                                           {20, 15, "  lecteur D  ", 0x70},
                                       }));
  s.p.type(KeyBytes::Escape);
  EXPECT_TRUE(s.p.ended());
  // 255 tells the caller that the user left at the drive menu and no base was chosen.
  EXPECT_EQ(s.result, 255);
}

TEST(BaseFileSelector, DrivesAAndBAreRefusedAndTheCurrentDriveStays) {
  for (char drive : {'A', 'B'}) {
    Selector s;
    s.start();
    // Nothing is read from the drive before the refusal; the current drive must still be C
    // afterwards, or later file calls would go elsewhere.
    s.openDrive(drive);
    EXPECT_EQ(s.p.utf8(29, 25, 35), InvalidDrive) << drive;
    EXPECT_EQ(s.p.machine.files().currentDrive(), 'C');
    s.p.type("x" + KeyBytes::Up);  // only Enter or Escape answer
    EXPECT_EQ(s.p.utf8(29, 25, 35), InvalidDrive);
    s.p.type(KeyBytes::Enter);
    EXPECT_EQ(s.message(), std::string(3, ' ') + ChooseFile) << drive;
    EXPECT_EQ(s.p.attribute(20, 9), 0x0F) << "the drive menu opens on A again";
    // One Down is enough to reach B in both rounds, because the menu has reopened with its bar on
    // A.
    s.p.type(KeyBytes::Down + KeyBytes::Enter);  // B, refused again
    // Answers the refusal message itself. Enter there leads back to the menu, but Escape ends the
    // selector at once, so a single key is enough.
    s.p.type(KeyBytes::Escape);
    EXPECT_TRUE(s.p.ended());
    EXPECT_EQ(s.result, 255);
  }
}

TEST(BaseFileSelector, DriveCShowsTheFileScreenOnItsRoot) {
  Selector s;
  s.p.driveC.write("LECON.VLX", "x");
  s.start();
  s.openDrive('C');
  EXPECT_EQ(s.p.utf8(1, 3, 1), "╔");
  EXPECT_EQ(s.p.utf8(51, 23, 1), "╝");
  EXPECT_EQ(s.p.utf8(54, 6, 15), "Choisir fichier");
  EXPECT_EQ(s.p.utf8(54, 7, 15), "Choix précédent");
  EXPECT_EQ(s.p.utf8(54, 8, 11), "Se déplacer");
  EXPECT_EQ(s.p.utf8(73, 8, 7), "↑ ↓ → ←");
  EXPECT_EQ(s.p.utf8(53, 13, 6), "┌────┬");
  EXPECT_EQ(s.p.utf8(53, 17, 6), "└────┴");
  EXPECT_EQ(s.p.utf8(54, 14, 25), " «  │répertoire précédent");
  EXPECT_EQ(s.p.utf8(54, 15, 23), " »  │répertoire suivant");
  EXPECT_EQ(s.p.utf8(54, 16, 24), "[ ] │créer nouvelle base");
  EXPECT_EQ(s.p.attribute(59, 14), 0x03);
  EXPECT_EQ(s.message(), "  " + ChooseFile);
  // The root has no way up and no subdirectories here, so the entry for a new base comes first.
  // Bases are listed without their extension.
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"[nouveau]", "LECON"}));
  EXPECT_EQ(s.selected(), 0);
  // (50 - 3) / 2 = 23: the path starts in column 23 of the list window.
  EXPECT_EQ(s.pathEdge(), "╚" + repeat("═", 22) + "C:\\" + repeat("═", 24) + "╝");
  // These 36 columns hold the no-base notice when a directory has no base; with LECON found they
  // must be blank.
  EXPECT_EQ(s.p.utf8(8, 22, 36), std::string(36, ' '));
  EXPECT_EQ(s.p.machine.files().currentDrive(), 'C');
}

TEST(BaseFileSelector, DriveDIsTheSecondDrive) {
  Selector s;
  // Written to drive D alone, so seeing HOME proves that the listing follows the chosen drive and
  // not the current one, C.
  s.p.driveD.write("HOME.VLX", "x");
  s.start();
  s.openDrive('D');
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"[nouveau]", "HOME"}));
  EXPECT_NE(s.pathEdge().find("D:\\"), std::string::npos);
}

TEST(BaseFileSelector, ListingOrderLabelsAndTheWayUpAndDown) {
  Selector s;
  s.p.driveC.write("SUB/LECON.VLX", "x");
  s.p.driveC.write("DATA.OLD/NOTE.TXT", "x");
  s.p.driveC.write("BASE.VLX", "x");
  s.p.driveC.write("README.TXT", "x");
  s.makeDirectory("CHOSE.VLX");  // a directory named like a base
  s.start();
  s.openDrive('C');
  // Subdirectories come first in name order, whatever order they were made in, then the new-base
  // entry, then the bases. Labels lose their extension, so DATA.OLD shows as DATA. CHOSE appears
  // twice because the file search matches the directory's name as well, and README.TXT is left
  // out.
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"»CHOSE", "»DATA", "»SUB", "[nouveau]", "BASE", "CHOSE"}));
  // A subdirectory's label ends in a space, which the bar covers.
  s.p.type(KeyBytes::Right);
  // Cell 1 starts in column 14 and its label takes six columns, the mark, DATA and the space:
  // column 19 is still highlighted and column 20 is not.
  EXPECT_EQ(s.p.attribute(2 + 12 + 5, 4), 0x0F);
  EXPECT_EQ(s.p.attribute(2 + 12 + 6, 4), 0x70);
  s.p.type(KeyBytes::Enter);  // DATA.OLD
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"« retour", "[nouveau]"}));
  EXPECT_NE(s.pathEdge().find("C:\\DATA.OLD"), std::string::npos) << s.pathEdge();
  EXPECT_EQ(s.p.utf8(8, 22, 36), NoBase);  // row 19 of the list window
  s.p.type(KeyBytes::Enter);               // « retour
  EXPECT_EQ(s.cells().size(), 6u);
  EXPECT_EQ(s.selected(), 0);
  EXPECT_EQ(s.p.utf8(8, 22, 36), std::string(36, ' '));
  // Going up put the bar back on entry 0, so two Rights reach entry 2, SUB.
  s.p.type(KeyBytes::Right + KeyBytes::Right + KeyBytes::Enter);  // SUB
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"« retour", "[nouveau]", "LECON"}));
  // Left from entry 0 wraps to the last of the three entries, LECON.
  s.p.type(KeyBytes::Left + KeyBytes::Enter);
  EXPECT_TRUE(s.p.ended());
  EXPECT_EQ(s.result, 0);
  // The chosen name carries no path. The base is found through the current directory, which the
  // selector leaves on the directory it was picked from.
  EXPECT_EQ(s.chosen, "LECON.VLX");
  EXPECT_EQ(s.directory, "C:\\SUB");
}

TEST(BaseFileSelector, DirectoriesWithoutBasesShowTheNotice) {
  Selector s;
  s.makeDirectory("ONE");
  s.start();
  s.openDrive('C');
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"»ONE", "[nouveau]"}));
  // The notice depends on the bases alone: it shows although the list holds a subdirectory and the
  // new-base entry.
  EXPECT_EQ(s.p.utf8(8, 22, 36), NoBase);
}

TEST(BaseFileSelector, EscapeInTheListGoesBackToTheDriveScreen) {
  Selector s;
  s.start();
  s.openDrive('C');
  s.p.type(KeyBytes::Escape);
  EXPECT_EQ(s.p.utf8(20, 9, 13), "  lecteur A  ");
  EXPECT_EQ(s.p.attribute(20, 9), 0x0F);
  EXPECT_EQ(s.p.utf8(1, 3, 1), " ");  // the file screen is gone
  s.p.type(KeyBytes::Escape);
  EXPECT_EQ(s.result, 255);
}

TEST(BaseFileSelector, ArrowsMoveTheBarOverTheGrid) {
  Selector s;
  // Nine bases and the new-base entry make ten cells, the same shape as the ten-entry cases of the
  // grid-move table.
  for (int i = 0; i < 9; ++i) s.p.driveC.write("B" + std::to_string(i) + ".VLX", "x");
  s.start();
  s.openDrive('C');
  ASSERT_EQ(s.cells().size(), 10u);
  struct Step {
    std::string key;
    int expected;
  };
  // Each step starts where the one before ended: 0, 9, 1, 9, 0, 8, 4, 5, 9. A step added or
  // removed in the middle changes what the later ones must expect.
  const Step steps[] = {{KeyBytes::Left, 9}, {KeyBytes::Down, 1}, {KeyBytes::Up, 9}, {KeyBytes::Right, 0},
                        {KeyBytes::Up, 8},   {KeyBytes::Up, 4},   {" ", 5},          {KeyBytes::Down, 9}};
  for (const Step& step : steps) {
    s.p.type(step.key);
    EXPECT_EQ(s.selected(), step.expected);
  }
}

TEST(BaseFileSelector, ListingLimitsKeepTheGridInsideTheWindow) {
  Selector s;
  // Numbering from 100 keeps the names equally long, so name order is number order and the cell
  // index can be checked against the name.
  for (int i = 0; i < 75; ++i) s.makeDirectory("D" + std::to_string(100 + i));
  for (int i = 0; i < 5; ++i) s.p.driveC.write("F" + std::to_string(i) + ".VLX", "x");
  s.start();
  s.openDrive('C');
  const auto cells = s.cells();
  // Of the 75 directories 71 are listed, D100 to D170 in cells 0 to 70; the new-base entry and one
  // base follow. More would run past the 76 cells of the window.
  ASSERT_EQ(cells.size(), 73u);
  EXPECT_EQ(cells[70], "»D170");
  EXPECT_EQ(cells[71], "[nouveau]");
  EXPECT_EQ(cells[72], "F0");           // the file search always takes its first match
  // 72 / 4 = 18, and the grid starts on row 4, so the entry falls on row 22.
  EXPECT_EQ(s.p.utf8(2, 22, 2), "F0");  // entry 72 on row 19, the last of the window
  EXPECT_EQ(s.p.utf8(8, 22, 36), std::string(36, ' '));
}

TEST(BaseFileSelector, FileSearchStopsAfterSeventyEntries) {
  Selector s;
  for (int i = 0; i < 80; ++i) s.p.driveC.write("F" + std::to_string(100 + i) + ".VLX", "x");
  s.start();
  s.openDrive('C');
  const auto cells = s.cells();
  // The new-base entry in cell 0 and 70 of the 80 bases, F100 to F169 in cells 1 to 70.
  ASSERT_EQ(cells.size(), 71u);
  EXPECT_EQ(cells[70], "F169");
}

TEST(BaseFileSelector, LongPathIsCutFromTheLeftBetweenTheCorners) {
  Selector s;
  const std::string levels[] = {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "DDDDDDDD", "EEEEEEEE", "FFFFFFFF"};
  std::string relative;
  for (const std::string& level : levels) relative += level + "/";
  s.makeDirectory(relative);
  s.start();
  s.openDrive('C');
  s.p.type(KeyBytes::Enter);  // the root has no way up: entry 0 is the subdirectory
  // Below the root, entry 0 is the way up and entry 1 the next level, so each round needs one
  // Right before Enter. Five rounds lead from the first level to the sixth.
  for (int i = 1; i < 6; ++i) s.p.type(KeyBytes::Right + KeyBytes::Enter);
  // C:\AAAAAAAA\...\FFFFFFFF is 56 characters; the edge holds 49 between its corners.
  const std::string edge = s.pathEdge();
  // Three dots and the last 46 characters of the path fill the 49 columns exactly: one A, then
  // five times a backslash and eight letters.
  EXPECT_EQ(edge, "╚...A\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF╝") << edge;
  // A path that fits is centred on the edge.
  s.p.type(KeyBytes::Enter);
  // One level less is 3 + 5 * 8 + 4 = 47 characters. (50 - 47) / 2 = 1 puts the path right after
  // the corner, and the two columns left over fall on the right.
  EXPECT_EQ(s.pathEdge(), "╚C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE══╝");
}

TEST(BaseFileSelector, NewNameBoxTakesASafeNameAndAddsTheExtension) {
  Selector s;
  s.p.driveC.write("LECON.VLX", "x");
  s.start();
  s.openDrive('C');
  s.p.type(KeyBytes::Enter);  // [nouveau]
  EXPECT_EQ(s.p.utf8(9, 10, 1), "╔");
  EXPECT_EQ(s.p.utf8(42, 15, 1), "╝");
  EXPECT_EQ(s.p.utf8(10, 11, 32), "Tapez le nom de la base de mots:");
  EXPECT_EQ(s.p.attribute(10, 11), 0x03);
  EXPECT_EQ(s.p.machine.cursorPosition().column, 20);
  EXPECT_EQ(s.p.machine.cursorPosition().row, 13);
  s.p.type(KeyBytes::Enter);  // an empty name is not taken
  EXPECT_FALSE(s.p.ended());
  for (const std::string& unsafe : {std::string("../x"), std::string("a\\b"), std::string("c:x"), std::string("a b")}) {
    s.p.type(unsafe + KeyBytes::Enter);
    EXPECT_FALSE(s.p.ended()) << unsafe;
    // size() can serve as the column count here because these names are plain ASCII, one byte for
    // each column.
    EXPECT_EQ(s.p.utf8(20, 13, static_cast<int>(unsafe.size())), unsafe);  // still being edited
    // Eight Deletes are more than the longest of these names, four characters, needs. Anything
    // left in the field would become part of the next name.
    s.p.type(repeat(KeyBytes::Delete, 8));
  }
  s.p.type("abc.txt" + KeyBytes::Enter);
  EXPECT_TRUE(s.p.ended());
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.chosen, "abc.VLX");
  // The selector hands back a name and does not create the file.
  EXPECT_FALSE(std::filesystem::exists(s.p.driveC.path() / "abc.VLX"));
  EXPECT_EQ(s.p.machine.cursorFirstLine(), 14);  // hidden again
}

TEST(BaseFileSelector, ExistingNameIsToldAndTheListComesBack) {
  Selector s;
  s.p.driveC.write("LECON.VLX", "x");
  s.start();
  s.openDrive('C');
  // The first Enter opens the name box, the new-base entry being first in this root. The name is
  // typed in lower case and must still meet LECON.VLX, as DOS names ignore case.
  s.p.type(KeyBytes::Enter + "lecon" + KeyBytes::Enter);
  EXPECT_EQ(s.message(), std::string(14, ' ') + "base de mots déja existante (ENTREE)");
  // Unlike the refused-drive message, this one does not take Escape as an answer.
  s.p.type(KeyBytes::Escape + "x");  // only Enter answers
  EXPECT_EQ(s.message(), std::string(14, ' ') + "base de mots déja existante (ENTREE)");
  s.p.type(KeyBytes::Enter);
  EXPECT_EQ(s.message(), "   " + ChooseFile);
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"[nouveau]", "LECON"}));
  EXPECT_EQ(s.p.utf8(9, 10, 1), " ");  // the box is gone
  EXPECT_EQ(s.p.attribute(9, 10), 0x70);
  // Escape in the box lists again too.
  s.p.type(KeyBytes::Enter + "neuf" + KeyBytes::Escape);
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"[nouveau]", "LECON"}));
  EXPECT_FALSE(s.p.ended());
}

TEST(BaseFileSelector, DeviceErrorDuringASearchGivesAShorterList) {
  Selector s;
  s.p.driveC.write("SUB/LECON.VLX", "x");
  s.p.driveC.write("TOP.VLX", "x");
  s.start();
  const std::string bad = (s.p.driveC.path() / "SUB").string();
  // The injector gets the host path of a file call and returns true to make it fail. Comparing for
  // equality hits SUB alone, so the root can still be listed.
  s.p.machine.files().setFaultInjector([bad](const std::string& host) { return host == bad; });
  s.openDrive('C');
  // The subdirectory search met SUB and ended; the file search never looks at it.
  EXPECT_EQ(s.p.utf8(25, 25, 43), DiskError);
  s.p.type(KeyBytes::Enter);
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"[nouveau]", "TOP"}));
  // The disk error took the place of the prompt, and after Enter the line is left blank although
  // the list is shown.
  EXPECT_EQ(s.message(), "");
}

TEST(BaseFileSelector, DeviceErrorEnteringASubdirectoryKeepsTheListing) {
  Selector s;
  s.p.driveC.write("SUB/LECON.VLX", "x");
  s.p.driveC.write("TOP.VLX", "x");
  s.start();
  s.openDrive('C');
  ASSERT_EQ(s.cells(), (std::vector<std::string>{"»SUB", "[nouveau]", "TOP"}));
  // The next call that touches SUB fails once, as a diskette taken out and put back.
  const std::string bad = (s.p.driveC.path() / "SUB").string();
  // Shared between the test and the injector, so that the test can arm the fault again after the
  // injector has used it up.
  auto armed = std::make_shared<bool>(true);
  s.p.machine.files().setFaultInjector([bad, armed](const std::string& host) {
    // The first matching call clears the flag and fails; later calls on the same path succeed.
    if (!*armed || host != bad) return false;
    *armed = false;
    return true;
  });
  s.p.type(KeyBytes::Enter);
  EXPECT_EQ(s.p.utf8(25, 25, 43), DiskError);
  s.p.type(KeyBytes::Enter);
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"»SUB", "[nouveau]", "TOP"}));
  EXPECT_EQ(s.selected(), 0);
  // The failed change must not leave the program half moved: listing, bar and current directory
  // all still belong to the root.
  EXPECT_EQ(s.p.machine.files().currentDirectory(), "C:\\");
  // The way up fails the same way and stays in the subdirectory.
  s.p.type(KeyBytes::Enter);
  ASSERT_EQ(s.cells(), (std::vector<std::string>{"« retour", "[nouveau]", "LECON"}));
  const std::string root = s.p.driveC.path().string();
  *armed = true;
  // Going up touches the root, so the fault moves to that path. Equality keeps it from hitting
  // SUB, whose host path begins with the same text.
  s.p.machine.files().setFaultInjector([root, armed](const std::string& host) {
    if (!*armed || host != root) return false;
    *armed = false;
    return true;
  });
  s.p.type(KeyBytes::Enter);
  EXPECT_EQ(s.p.utf8(25, 25, 43), DiskError);
  s.p.type(KeyBytes::Enter);
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"« retour", "[nouveau]", "LECON"}));
  EXPECT_EQ(s.p.machine.files().currentDirectory(), "C:\\SUB");
}

TEST(BaseFileSelector, DeviceErrorOnTheRootLeadsBackToTheDriveMenu) {
  Selector s;
  s.start();
  const std::string root = s.p.driveC.path().string();
  // A prefix test this time: the root and whatever lies below it fail on every call until the
  // injector is removed, as with a drive that stays unreadable.
  s.p.machine.files().setFaultInjector([root](const std::string& host) { return host.rfind(root, 0) == 0; });
  s.openDrive('C');
  EXPECT_EQ(s.p.utf8(25, 25, 43), DiskError);
  s.p.type(KeyBytes::Enter);
  EXPECT_EQ(s.p.utf8(20, 9, 13), "  lecteur A  ");
  EXPECT_EQ(s.p.attribute(20, 9), 0x0F);
  s.p.machine.files().setFaultInjector(nullptr);
  // Works without extra keys because the error led back to a menu with its bar on A. The drive is
  // empty, so the new-base entry stands alone.
  s.openDrive('C');
  EXPECT_EQ(s.cells(), (std::vector<std::string>{"[nouveau]"}));
}

TEST(BaseFileSelector, WholeCycleThroughTheFrame) {
  ScriptedProgram p;
  // One group in each category, so that production accepts the base.
  std::string base;
  for (uint8_t code : {0x00, 0x02, 0x10, 0x12, 0x20, 0x22, 0x30, 0x32, 0x40, 0x50, 0x60, 0x70})
    base += wordBaseRecord("group", code);
  p.driveC.write("SUB/LECON.VLX", base);
  // Started without a callback, the program runs from its logo, so the frame calls the selector
  // and passes the chosen base on to production.
  p.start();
  p.type("x");  // the logo
  p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);
  p.type(KeyBytes::Enter);                                      // SUB
  // Inside SUB the entries are the way up, the new-base entry and LECON, so two Rights reach the
  // base.
  p.type(KeyBytes::Right + KeyBytes::Right + KeyBytes::Enter);  // LECON
  EXPECT_EQ(p.program->baseFileName, "LECON.VLX");
  EXPECT_EQ(p.machine.files().currentDirectory(), "C:\\SUB");
  // Production shows the base's name in columns 2 to 9 of the base-name field.
  EXPECT_EQ(p.utf8(1, 25, 9), "║LECON   ");
  p.type(KeyBytes::Escape);  // leaves production at its mode choice
  EXPECT_EQ(p.utf8(26, 1, 30), "║ SELECTION DE LA BASE DE MOTS");
  // Back in the selection the field no longer shows LECON, and the drive menu starts over from A
  // instead of returning to SUB.
  EXPECT_EQ(p.utf8(1, 25, 14), "║nouveau     ║");
  EXPECT_EQ(p.utf8(20, 9, 13), "  lecteur A  ");
  EXPECT_EQ(p.attribute(20, 9), 0x0F);
  EXPECT_FALSE(p.ended());
}
