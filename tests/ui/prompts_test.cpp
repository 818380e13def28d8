/*
 * Runs the yes/no question and the flashing message line on a ScriptedMachine, with the keys typed
 * beforehand. The checks look at the answer, the number of bytes read, the screen cells left
 * behind and the total time paused.
 */
#include "ui/Prompts.h"

#include <gtest/gtest.h>

#include "machines/scripted/ScriptedMachine.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

TEST(Prompts, AskYesNoIgnoresEverythingButItsAnswers) {
  struct Case {
    std::string keys;
    Answer answer;
    std::size_t consumed;
  };
  const std::string f1 = std::string(1, '\0') + "\x3B";
  const std::string up = std::string(1, '\0') + "\x48";
  // In the last case F1 and Up take two bytes each and the five other keys one each, hence 9.
  const Case cases[] = {
      {"O", Answer::Yes, 1}, {"o", Answer::Yes, 1},       {"N", Answer::No, 1},
      {"n", Answer::No, 1},  {"\x1b", Answer::Escape, 1}, {f1 + up + "\r" + "7" + "x" + "y" + "o", Answer::Yes, 9},
  };
  for (const auto& c : cases) {
    ScriptedMachine machine;
    WindowTable windowTable{machine};
    // The extra "N" must stay unread: it shows up a prompt that reads past its answer.
    machine.type(c.keys + "N");
    EXPECT_EQ(askYesNo(windowTable, HelpKey::Ignored), c.answer);
    EXPECT_EQ(machine.bytesRead(), c.consumed);
  }
}

TEST(Prompts, FlashLeavesTheMessageAreaGreyAndTheBaseFieldAlone) {
  ScriptedMachine machine;
  WindowTable windowTable{machine};
  windowTable.windows[Windows::MessageLine] = {1, 25, 80, 25};
  printText(windowTable, "LECON", 2, 1, Windows::MessageLine, 0x70);
  // Column 1 of the window is now screen column 15, so the flash has 80 - 15 + 1 = 66 columns to
  // itself and "LECON" lies outside it.
  windowTable.windows[Windows::MessageLine].left = 15;
  printText(windowTable, "message", 1, 1, Windows::MessageLine, 0x70);
  flashMessageLine(windowTable);
  EXPECT_EQ(machine.text(2, 25, 5), "LECON");
  EXPECT_EQ(machine.text(15, 25, 66), std::string(66, ' '));
  EXPECT_EQ(machine.attribute(15, 25), 0x70);
  EXPECT_EQ(machine.attribute(80, 25), 0x70);
  EXPECT_EQ(machine.pausedFor(), 6 * Pauses::FlashStep);
}

}  // namespace
