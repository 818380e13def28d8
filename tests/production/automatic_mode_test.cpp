/*
 * Runs automatic mode on scripted machines and compares the sentence table it leaves with the
 * screen and with the pauses it made. Windows, word base and random seed are set by one helper
 * before each run, so that a run can be repeated. The first test types its keys from outside while
 * the mode waits at the end; the others call the mode directly, on a machine that queues keys from
 * within its pauses.
 */
#include <gtest/gtest.h>

#include "TaggedBase.h"
#include "production/Modes.h"
#include "production/TextWindow.h"
#include "support/ScriptedProgram.h"

namespace {

const std::string EndMessage = "Appuyer sur ENTREE pour passer à la suite";

// Groups of many lengths, so that sentences end in every column.
std::vector<tagged::Group> variedGroups() {
  // Adds 0 to 25 letters to a three-character tag: category 2, index 3 gives (14 + 33) % 26 = 21,
  // a text of 24 characters.
  return tagged::groups(5, true, [](int category, int index) { return (category * 7 + index * 11) % 26; });
}

void startAutomaticMode(Program& program, const std::vector<tagged::Group>& groups, uint32_t seed) {
  setProductionWindows(program.windowTable);
  tagged::fillBase(program, groups);
  program.production.random.seed(seed);
}

// The size counts the final space and the NUL, so size - 2 is the zero-based position of that
// space. Size 41 puts it in column 40 of a single row; size 42 puts it in column 1 of a second
// row.
int rowsOf(const SentenceEntry& entry) { return (entry.size - 2) / 40 + 1; }

// A sentence whose final space falls in column 39 or 40 leaves an empty row after it.
bool leavesAnEmptyRow(const SentenceEntry& entry) { return (entry.size - 2) % 40 >= 38; }

TEST(AutomaticMode, FillsTheWindowRowAfterRowAndEndsWithTheMessage) {
  int emptyRows = 0, lastRows = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    ScriptedProgram p;
    // Stays -1 until automaticMode returns, which takes the Enter typed below, so it is read only
    // after the program has ended.
    int result = -1;
    p.start([&](Program& program) {
      startAutomaticMode(program, variedGroups(), seed);
      result = automaticMode(program);
    });
    ASSERT_EQ(p.utf8(26, 25, 41), EndMessage) << "seed " << seed;
    EXPECT_EQ(p.utf8(38, 1, 22), "║ TEXTE AUTOMATIQUE   ");
    p.type("x" + KeyBytes::Escape + KeyBytes::Up + "a");
    ASSERT_FALSE(p.ended());
    p.type(KeyBytes::Enter);
    ASSERT_TRUE(p.ended());
    ASSERT_GE(result, 1);

    const Text& text = p.program->text;
    int row = 1;
    uint16_t start = 0;
    for (int i = 0; i < result; ++i) {
      const SentenceEntry entry = text.table[i];
      const std::string sentence = text.sentence(i);
      EXPECT_EQ(entry.start, start);
      EXPECT_EQ(entry.size, sentence.size() + 1);
      if (i > 0) {
        EXPECT_NE(tagged::pattern(sentence), tagged::pattern(text.sentence(i - 1))) << "seed " << seed;
      }
      // The screen shows a capital where the stored sentence has a small letter, so the expected
      // text is capitalised here. Window row 1 is screen row 3 and starts in screen column 2.
      std::string firstRow = sentence.substr(0, 40);
      firstRow[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(firstRow[0])));
      EXPECT_EQ(p.text(2, row + 2, static_cast<int>(firstRow.size())), firstRow)
          << "seed " << seed << " sentence " << i;
      start = static_cast<uint16_t>(start + entry.size);
      // Overwritten by each sentence, so the loop leaves the bottom row of the last one, without
      // the empty row that may follow it.
      lastRows = row + rowsOf(entry) - 1;
      row += rowsOf(entry);
      if (leavesAnEmptyRow(entry)) {
        EXPECT_EQ(p.text(2, row + 2, 40), std::string(40, ' ')) << "seed " << seed << " after sentence " << i;
        ++row;
        ++emptyRows;
      }
    }
    EXPECT_LE(lastRows, 19) << "seed " << seed;
    for (int r = 3; r <= 22; ++r)
      for (int c = 2; c <= 41; ++c) ASSERT_EQ(p.attribute(c, r), 0x70) << "block left at " << c << "," << r;
  }
  EXPECT_GT(emptyRows, 0) << "no sentence of the fixture ended in column 39 or 40";
}

// Puts keys into the console when the given typed character is paused after, and
// answers the wait at the end of the text with Enter, so that no test can hang.
class KeysWhileTyping : public ScriptedMachine {
 public:
  KeysWhileTyping(std::string keys, int afterCharacter) : keys_(std::move(keys)), after_(afterCharacter) {}
  void pause(std::chrono::milliseconds length) override {
    ScriptedMachine::pause(length);
    // Pauses are told apart by their length. The count of typed characters is raised before it is
    // compared, so an afterCharacter of 0 never queues the keys.
    if (length == Pauses::BeforeSentence) ++sentences;
    if (length == Pauses::TypedCharacter && ++typedCharacters == after_) type(keys_);
  }
  uint8_t readConsoleChar() override {
    // Enter is supplied only when nothing is queued, so the keys under test are read first.
    if (!keyWaiting()) type(KeyBytes::Enter);
    return ScriptedMachine::readConsoleChar();
  }
  int sentences = 0;
  int typedCharacters = 0;

 private:
  std::string keys_;
  int after_;
};

TEST(AutomaticMode, EscapeAbandonsTheTextOnceTheSentenceBeingTypedIsFinished) {
  KeysWhileTyping machine(KeyBytes::Escape, 3);
  Program program(machine);
  startAutomaticMode(program, variedGroups(), 5);
  EXPECT_EQ(automaticMode(program), 0);
  EXPECT_EQ(machine.sentences, 1);
  const std::string first = program.text.sentence(0);
  // Escape was queued after the third character, yet the pauses cover the whole sentence. The
  // result is 0 although that sentence is still in the text.
  EXPECT_EQ(machine.typedCharacters, static_cast<int>(first.size()));
  EXPECT_EQ(machine.text(3, 3, 10), first.substr(1, 10));
  EXPECT_EQ(machine.text(15, 25, 66), std::string(66, ' '));  // no end message
}

TEST(AutomaticMode, EscapeBeforeTheFirstSentenceTypesNothing) {
  KeysWhileTyping machine("", 0);
  machine.type(KeyBytes::Escape);
  Program program(machine);
  startAutomaticMode(program, variedGroups(), 5);
  EXPECT_EQ(automaticMode(program), 0);
  EXPECT_EQ(machine.sentences, 0);
  EXPECT_EQ(machine.typedCharacters, 0);
}

TEST(AutomaticMode, OtherKeysAreSwallowedWithoutEffect) {
  KeysWhileTyping machine("x" + KeyBytes::Up + "\r", 3);
  Program program(machine);
  startAutomaticMode(program, variedGroups(), 5);
  const uint8_t count = automaticMode(program);
  EXPECT_GE(count, 2);
  EXPECT_EQ(machine.sentences, count);
  // The x and the Enter are one byte each and Up is two. The Enter queued during typing is
  // swallowed with them and does not answer the wait at the end.
  EXPECT_EQ(machine.bytesRead(), 5u);  // four swallowed between sentences, then the final Enter
  EXPECT_EQ(machine.utf8(26, 25, 41), EndMessage);
}

TEST(AutomaticMode, ABaseWithoutUncutSentencesNeverUsesThem) {
  KeysWhileTyping machine("", 0);
  Program program(machine);
  startAutomaticMode(program, tagged::groups(3, false), 9);
  const uint8_t count = automaticMode(program);
  ASSERT_GE(count, 10);
  // An uncut sentence's pattern is its bare tag, "un", because pattern() shortens only tags that
  // end in s or p.
  for (int i = 0; i < count; ++i) EXPECT_NE(tagged::pattern(program.text.sentence(i)), "un");
}

}  // namespace
