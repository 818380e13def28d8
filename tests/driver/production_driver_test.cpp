/*
 * Runs the production driver on a scripted machine and checks what a user would see: the mode
 * choice, the word count, the report of an incomplete base, the end-of-text menu and the printed
 * sheets. A test types keys and then reads characters and colours back from the screen, so each
 * check depends on the keys typed before it. DriverRun prepares the disk, the base's name and row
 * 25 before it starts the driver, which leaves the mode choice or the report waiting for a key
 * when the test body begins.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver/ProductionDriver.h"
#include "support/ScreenTable.h"
#include "support/ScriptedProgram.h"
#include "ui/WindowNames.h"

namespace {

std::string trimmed(std::string s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A production run on its own, after the frame has left the base's name in row 25.
struct DriverRun {
  explicit DriverRun(const std::string& base) {
    p.driveC.write("LECON.VLX", base);
    p.program->baseFileName = "LECON.VLX";
    // Fills columns 2 to 13 of row 25. A cell is two bytes, character then attribute, so column 2
    // is at byte 2 * (1920 + 1) = 3842. The X's reveal which cells the driver overwrites.
    for (int column = 2; column <= 13; ++column)
      p.machine.displayMemory()[std::size_t{2} * ((24 * 80) + column - 1)] = 'X';
    p.start([](Program& pr) { runProduction(pr); });
  }

  // Items stand on every second row, 8, 10 and 12; the width of 36 includes the padding blanks, so
  // comparisons cover the whole bar.
  std::string menuItem(int i) const { return p.utf8(3, 8 + 2 * i, 36); }
  // Goes by colour: 0x0F marks the chosen item, and -1 means that none of the three rows has it,
  // for example when no menu is shown.
  int highlightedItem() const {
    for (int i = 0; i < 3; ++i)
      if (p.attribute(3, 8 + 2 * i) == 0x0F) return i;
    return -1;
  }
  // Trimmed because the two menus start their headings in different columns, 5 and 12.
  std::string heading() const { return trimmed(p.utf8(1, 4, 40)); }
  // The final "O" answers the question asked before the text ends.
  void endTextInGroupMode() { p.type(KeyBytes::Up + KeyBytes::Up + KeyBytes::Enter + "O"); }

  ScriptedProgram p;
};

TEST(ProductionDriver, TheModeChoiceShowsItsItemsLegendAndHelp) {
  DriverRun run(completeWordBase());
  ScriptedProgram& p = run.p;
  EXPECT_TRUE(screenShows(p.machine, {
                                         {1, 1, "║ VARILEXE", 0x70},
                                         {25, 1, "║ PRODUCTION        ", 0x70},
                                         {70, 1, "║ ANGLAIS ║", 0x70},
                                         {5, 4, "Choix du mode de production :", 0x5F},
                                         {2, 6, "╔", AnyColour},
                                         {39, 14, "╝", AnyColour},
                                     }));
  EXPECT_EQ(run.menuItem(0), " Au niveau des groupes de mots      ");
  EXPECT_EQ(run.menuItem(1), " Phrase par phrase                  ");
  EXPECT_EQ(run.menuItem(2), " VARILEXE                           ");
  EXPECT_EQ(run.highlightedItem(), 0);
  // Row 10 is the second item, in the normal colour while the first is highlighted.
  EXPECT_EQ(p.attribute(3, 10), 0x70);

  // The keys stand in the middle of the legend's key column.
  EXPECT_TRUE(screenShows(p.machine, {
                                         {46, 4, "POUR", 0x03},
                                         {73, 4, "PRESSER", 0x03},
                                         {46, 6, "Choisir une option", 0x03},
                                         {73, 6, "ENTREE", 0x0F},
                                         {46, 7, "Revenir choix précédent", 0x03},
                                         {75, 7, "ESC", 0x0F},
                                         {46, 8, "Se positionner sur option", 0x03},
                                         {74, 8, "↑  ↓", 0x0F},
                                         {45, 11, "┌", AnyColour},
                                         {79, 23, "┘", AnyColour},
                                         {48, 12, "Dans le PREMIER MODE,", AnyColour},
                                     }));
  EXPECT_NE(p.screen().find("En mode VARILEXE, un texte"), std::string::npos);
  EXPECT_EQ(p.program->windowTable.windows[Windows::ScratchBox].left, 60);
  EXPECT_EQ(p.program->windowTable.windows[Windows::ScratchBox].right, 78);

  p.type(KeyBytes::Down);
  EXPECT_EQ(run.highlightedItem(), 1);
  // Escape at the mode choice leaves production altogether, whichever item is highlighted; deeper
  // menus come back here first.
  p.type(KeyBytes::Escape);
  EXPECT_TRUE(p.ended());
}

TEST(ProductionDriver, TheGroupCountEndsInColumnThirteen) {
  DriverRun small(completeWordBase().substr(0, std::size_t{11} * RecordBytes));  // no uncut sentences: still complete
  // The count is right-aligned in columns 10 to 13: two of those cells turn from X to blank, and
  // the eight X's before them survive.
  EXPECT_EQ(small.p.text(2, 25, 12), "XXXXXXXX  11");

  // Grown to 800 records, 33600 bytes, to pass the reading limit. 32000 / 42 gives 761 whole
  // records, and the 38 bytes left over do not count as one.
  std::string big = completeWordBase();
  while (big.size() < std::size_t{800} * RecordBytes) big += wordBaseRecord("the boy", 0x00);
  DriverRun full(big);  // only the first 32000 bytes are read
  EXPECT_EQ(full.p.text(2, 25, 12), "XXXXXXXX 761");
  EXPECT_EQ(full.p.attribute(11, 25), 0x70);
  // This part of row 25 is where an incomplete base would be reported; blank means that the base
  // was accepted.
  EXPECT_EQ(trimmed(full.p.utf8(15, 25, 66)), "");
}

TEST(ProductionDriver, AnIncompleteBaseIsReportedUntilEnter) {
  // Leaves out the eighth record, index 7, which is enough to empty its category and trigger the
  // report.
  const std::string noIntransitivePlural = completeWordBase().substr(0, std::size_t{7} * RecordBytes) +
                                           completeWordBase().substr(std::size_t{8} * RecordBytes);
  DriverRun run(noIntransitivePlural);
  ScriptedProgram& p = run.p;
  EXPECT_EQ(p.utf8(17, 25, 58), "Fichier incomplet, production de texte impossible (ENTREE)");
  // The title sits one column further right here than in the mode choice, where it starts in
  // column 25.
  EXPECT_EQ(p.utf8(26, 1, 12), "║ PRODUCTION");
  EXPECT_EQ(p.utf8(25, 1, 1), " ");
  EXPECT_EQ(p.utf8(19, 6, 1), "┌");
  EXPECT_EQ(p.utf8(61, 17, 1), "┘");
  EXPECT_EQ(p.utf8(21, 7, 38), "La base de mots que vous avez choisie ");
  EXPECT_EQ(p.utf8(20, 8, 30), "comporte des catégories vides.");
  EXPECT_EQ(p.utf8(21, 10, 37), "Pour que la production de texte soit ");
  EXPECT_EQ(p.utf8(20, 12, 29), " au moins un groupe de mots. ");
  // The exception agrees with the count test above, where a base without uncut sentences is
  // accepted.
  EXPECT_EQ(p.utf8(21, 14, 39), "(A l'exception de la catégorie 'phrase ");
  EXPECT_EQ(p.attribute(40, 12), 0x70);
  // None of these keys may close the report, not even Escape, which ends the driver at the mode
  // choice.
  p.type(KeyBytes::Escape + "x" + KeyBytes::Down + " ");
  EXPECT_FALSE(p.ended());
  p.type(KeyBytes::Enter);
  EXPECT_TRUE(p.ended());
}

TEST(ProductionDriver, AModeWithoutTextReturnsToTheModeChoice) {
  DriverRun run(completeWordBase());
  run.p.type(KeyBytes::Enter);  // group mode
  EXPECT_EQ(run.p.utf8(38, 1, 21), "║ PAR GROUPES DE MOTS");
  // With nothing written there is nothing to modify or print, so the end-of-text menu is passed
  // over.
  run.p.type(KeyBytes::Escape);  // an empty text
  EXPECT_EQ(run.heading(), "Choix du mode de production :");
  EXPECT_EQ(run.highlightedItem(), 0);
  EXPECT_EQ(run.p.utf8(25, 1, 12), "║ PRODUCTION");
  EXPECT_FALSE(run.p.ended());
}

TEST(ProductionDriver, TheEndOfTextMenuLeadsBackToTheChoiceOrStraightIntoANewText) {
  DriverRun run(completeWordBase());
  ScriptedProgram& p = run.p;
  p.type(KeyBytes::Enter);
  p.type(KeyBytes::Right + KeyBytes::Right + KeyBytes::Enter);  // "Verbe transitif"
  run.endTextInGroupMode();
  EXPECT_EQ(p.program->text.sentenceCount, 1);
  EXPECT_EQ(run.heading(), "Souhaitez-vous:");
  EXPECT_EQ(p.utf8(12, 4, 15), "Souhaitez-vous:");
  EXPECT_EQ(run.menuItem(0), " Modifier votre texte               ");
  EXPECT_EQ(run.menuItem(1), " Imprimer votre texte               ");
  EXPECT_EQ(run.menuItem(2), " Ecrire un nouveau texte            ");
  EXPECT_EQ(run.highlightedItem(), 0);
  EXPECT_EQ(p.utf8(48, 12, 30), "En modification de texte, vous");
  EXPECT_EQ(p.utf8(46, 16, 33), std::string(33, ' '));  // the blank line between the paragraphs
  EXPECT_EQ(p.utf8(48, 17, 29), "Attention, si vous choisissez");
  // The box ends at row 20 here, against row 23 beside the mode choice.
  EXPECT_EQ(p.utf8(79, 20, 1), "┘");
  EXPECT_EQ(p.utf8(25, 1, 12), "║ PRODUCTION");
  EXPECT_EQ(trimmed(p.utf8(15, 25, 66)), "");  // the question is gone

  p.type(KeyBytes::Escape);
  EXPECT_EQ(run.heading(), "Choix du mode de production :");
  EXPECT_EQ(run.highlightedItem(), 0);

  p.type(KeyBytes::Enter);
  run.endTextInGroupMode();
  // Up wraps round from the first item to the last.
  p.type(KeyBytes::Up + KeyBytes::Enter);  // "Ecrire un nouveau texte"
  EXPECT_EQ(p.utf8(38, 1, 21), "║ PAR GROUPES DE MOTS");
  // The category field opens where the text before left it.
  EXPECT_EQ(trimmed(p.utf8(60, 20, 19)), "Verbe transitif");
  run.endTextInGroupMode();
  EXPECT_EQ(run.heading(), "Souhaitez-vous:");
  // The menu reopens on the item last used, since the new text was started from it. After a detour
  // through the mode choice it had opened on the first.
  EXPECT_EQ(run.highlightedItem(), 2);

  // Two levels to climb: the first Escape returns to the mode choice, the second ends the run.
  p.type(KeyBytes::Escape);
  p.type(KeyBytes::Escape);
  EXPECT_TRUE(p.ended());
}

TEST(ProductionDriver, TheLastModeAndTheEditorsPassageAreRemembered) {
  DriverRun run(completeWordBase());
  ScriptedProgram& p = run.p;
  // A reference, so it grows with each sheet. Later checks search from a remembered size, or text
  // from an earlier sheet could satisfy them.
  const std::string& printed = p.machine.recordingPrinter().bytes;
  p.type(KeyBytes::Down + KeyBytes::Enter);  // sentence by sentence
  p.type(KeyBytes::Escape);                  // no sentence: back to the choice
  EXPECT_EQ(run.heading(), "Choix du mode de production :");
  EXPECT_EQ(run.highlightedItem(), 1);

  p.type(KeyBytes::Enter);
  p.type("AS");
  EXPECT_EQ(p.program->text.sentenceCount, 1);
  p.type(KeyBytes::Down + KeyBytes::Enter);  // print
  p.type(KeyBytes::Enter);                   // the sheet is in place
  EXPECT_NE(printed.find(" phrase par phrase   "), std::string::npos);
  EXPECT_NE(printed.find(cp437("Texte non modifié")), std::string::npos);
  EXPECT_EQ(run.highlightedItem(), 1);

  const std::size_t before = printed.size();
  p.type(KeyBytes::Up + KeyBytes::Enter);  // the editor
  // Opening the editor is enough to mark the text as modified, as the next sheet shows.
  p.type(KeyBytes::Escape + "O");          // left without a change
  EXPECT_EQ(run.highlightedItem(), 0);
  p.type(KeyBytes::Down + KeyBytes::Enter + KeyBytes::Enter);
  // Four blanks pad "Texte modifié" from 13 to 17 characters, the length of "Texte non modifié".
  EXPECT_NE(printed.find(cp437("Texte modifié    "), before), std::string::npos);

  EXPECT_EQ(run.highlightedItem(), 1);
  p.type(KeyBytes::Down + KeyBytes::Enter);  // "Ecrire un nouveau texte": the same mode again at once
  EXPECT_EQ(p.utf8(38, 1, 21), "║ PHRASES PAR PHRASES");
  p.type("AS");
  EXPECT_EQ(run.highlightedItem(), 2);
  // The first sheet already holds "Texte non modifié", so the search has to start after it.
  // Finding it here shows that a new text clears the mark left by the editor.
  const std::size_t second = printed.size();
  p.type(KeyBytes::Up + KeyBytes::Enter + KeyBytes::Enter);  // printed without the editor: not modified
  EXPECT_NE(printed.find(cp437("Texte non modifié"), second), std::string::npos);

  p.type(KeyBytes::Escape);
  // The mode choice opens on the second mode, the one last used, and not on its first item.
  EXPECT_EQ(run.highlightedItem(), 1);
}

TEST(ProductionDriver, EachRunSeedsTheGeneratorFromTheClock) {
  std::set<std::string> subjects;
  for (uint32_t seconds = 1; seconds <= 8; ++seconds) {
    std::string seen[2];
    for (std::string& subject : seen) {
      // Built by hand instead of with DriverRun, whose constructor starts the driver before a test
      // could set the clock. A new program for each run also keeps the generator's state from
      // carrying over.
      ScriptedProgram p;
      p.driveC.write("LECON.VLX", completeWordBase());
      p.program->baseFileName = "LECON.VLX";
      p.machine.seconds = seconds;
      p.start([](Program& pr) { runProduction(pr); });
      p.type(KeyBytes::Enter + KeyBytes::Enter);  // group mode, "Sujet"
      subject = p.text(2, 3, 10);
    }
    // The same clock must give the same subject, which rules out another source of chance.
    EXPECT_EQ(seen[0], seen[1]);
    subjects.insert(seen[0]);
  }
  // Exactly two different subjects over the eight clock values; a seed that ignored the clock
  // would give one.
  EXPECT_EQ(subjects.size(), 2u);
}

}  // namespace
