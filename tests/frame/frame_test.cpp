/*
 * Runs the program from its start and follows it through the logo, the selection screen, the quit
 * question and the disk error message. Files and faults are set up on the scripted machine first,
 * then keys are typed and the screen is read by column and row, both counted from 1. The logo
 * takes one key before the selection screen appears, so tests that need that screen type an "x"
 * first.
 */
#include "frame/Frame.h"

#include <gtest/gtest.h>

#include "platform/dos/DosFileSystem.h"
#include "support/ScriptedProgram.h"
#include "wordbase/WordBase.h"

TEST(Frame, MissingLogoStillReachesTheSelectionScreenAfterOneKey) {
  ScriptedProgram p;
  p.start();
  EXPECT_EQ(p.utf8(1, 1, 80).substr(0, 1), " ");  // blank screen while the logo waits
  p.type("x");
  EXPECT_EQ(p.utf8(1, 1, 10), "║ VARILEXE");
  EXPECT_EQ(p.utf8(26, 1, 30), "║ SELECTION DE LA BASE DE MOTS");
  EXPECT_EQ(p.utf8(70, 1, 11), "║ ANGLAIS ║");
  EXPECT_EQ(p.attribute(40, 1), 0x70);
  EXPECT_EQ(p.utf8(1, 25, 14), "║nouveau     ║");
  EXPECT_EQ(p.utf8(15, 25, 65), "Choisissez la base de mots sur laquelle vous souhaitez travailler");
  EXPECT_EQ(p.attribute(5, 12), 0x0F);
}

TEST(Frame, LogoFileIsShownAsARawScreenImage) {
  ScriptedProgram p;
  // A full screen has 80 by 25 cells of two bytes each, the character and then its attribute,
  // which makes 4000 bytes.
  std::string image(4000, '\0');
  for (int i = 0; i < 4000; i += 2) {
    image[i] = 'L';
    image[i + 1] = 0x1E;
  }
  p.driveC.write("VARILOGO", image);
  p.start();
  // The last cell and the first one together show that the image fills the whole screen.
  EXPECT_EQ(p.character(80, 25), 'L');
  EXPECT_EQ(p.attribute(1, 1), 0x1E);
}

TEST(Frame, QuitQuestionIgnoresOtherKeysAndOEndsWithTheScreenCleared) {
  ScriptedProgram p;
  p.start();
  p.type("x");
  p.type(KeyBytes::Escape);
  EXPECT_EQ(p.utf8(22, 25, 50), "Voulez-vous réellement quitter le programme? (O/N)");
  // Enter is no answer to this question, so a stray one cannot quit the program.
  p.type("a" + KeyBytes::Enter + KeyBytes::F1);
  EXPECT_FALSE(p.ended());
  p.type("O");
  EXPECT_TRUE(p.ended());
  EXPECT_EQ(p.attribute(1, 1), 0x07);
  EXPECT_EQ(p.character(3, 1), ' ');
}

TEST(Frame, NoOrEscapeAtTheQuitQuestionRedrawsTheSelectionScreen) {
  for (const std::string& answer : {std::string("n"), std::string("N"), KeyBytes::Escape}) {
    ScriptedProgram p;
    p.start();
    p.type("x");
    p.type(KeyBytes::Escape);
    p.type(answer);
    EXPECT_FALSE(p.ended());
    EXPECT_EQ(p.utf8(15, 25, 65), "Choisissez la base de mots sur laquelle vous souhaitez travailler");
  }
}

TEST(Frame, DiskErrorShowsItsMessageAndEnterFailsTheCall) {
  for (const std::string& answer : {KeyBytes::Enter, KeyBytes::Escape}) {
    ScriptedProgram p;
    p.driveC.write("LECON.VLX", wordBaseRecord("the dog", 0x00));
    p.machine.files().setFaultInjector([](const std::string& path) { return path.find("LECON") != std::string::npos; });
    // Stays -1 while the load has not returned, which shows that the error handler is still
    // waiting for its key.
    int groups = -1;
    p.start([&groups](Program& program) {
      installDiskErrorHandler(program);
      setFrameWindows(program);
      loadWordBase(program.machine.files(), program.wordBase, "LECON.VLX");
      groups = program.wordBase.groupCount;
      // Keeps the program waiting after the load, so that the screen can still be examined.
      program.machine.readConsoleChar();
    });
    EXPECT_EQ(p.utf8(25, 25, 43), "L'accés à ce disque est impossible (ENTREE)");
    p.type("x" + KeyBytes::F1);
    EXPECT_EQ(groups, -1) << "other keys leave the handler waiting";
    p.type(answer);
    // Either answer makes the load fail and leaves the base without groups.
    EXPECT_EQ(groups, 0);
    // Enter wipes the message, while Escape leaves it on the line.
    const std::string left =
        answer == KeyBytes::Enter ? std::string(43, ' ') : "L'accés à ce disque est impossible (ENTREE)";
    EXPECT_EQ(p.utf8(25, 25, 43), left);
    EXPECT_EQ(p.attribute(30, 25), 0x70);
  }
}

TEST(Frame, DiskErrorOnTheLogoFileIsToldOnTheMessageLine) {
  ScriptedProgram p;
  p.driveC.write("VARILOGO", std::string(4000, 'L'));
  p.machine.files().setFaultInjector(
      [](const std::string& path) { return path.find("VARILOGO") != std::string::npos; });
  p.start();
  EXPECT_EQ(p.utf8(25, 25, 43), "L'accés à ce disque est impossible (ENTREE)");
  p.type("x");
  EXPECT_EQ(p.utf8(25, 25, 43), "L'accés à ce disque est impossible (ENTREE)") << "only Enter or Escape answer";
  p.type(KeyBytes::Enter);
  EXPECT_EQ(p.utf8(25, 25, 43), std::string(43, ' '));
  p.machine.files().setFaultInjector(nullptr);
  // An unreadable logo is treated like a missing one: the program still waits for a key before it
  // goes on.
  p.type("x");  // the logo's key
  EXPECT_EQ(p.utf8(26, 1, 30), "║ SELECTION DE LA BASE DE MOTS");
}

TEST(Frame, BaseNameFieldShowsTheChosenNameWithoutItsExtension) {
  // One letter and the full eight are the two ends of the field: "a" needs seven blanks to cover
  // the old entry, "abcdefgh" none.
  for (const std::string& name : {std::string("a"), std::string("abcdefgh")}) {
    ScriptedProgram p;
    p.start();
    p.type("x");
    p.type(KeyBytes::Down + KeyBytes::Down + KeyBytes::Enter);  // drive C:, whose root lists [nouveau] alone
    p.type(KeyBytes::Enter + name + KeyBytes::Enter);
    // Columns 2 to 9 hold the name and nothing of "nouveau" that stood there.
    EXPECT_EQ(p.utf8(1, 25, 9), "║" + name + std::string(8 - name.size(), ' '));
  }
}
