/*
 * Plays sentenceMode from typed keys on a scripted machine and compares two views of the outcome:
 * the cells on the screen and the sentences stored in the program's text. Each test builds a run,
 * which starts the mode on a base of tagged groups with a fixed random seed, then types keys and
 * reads rows, attributes and the sentence table. Sentences lie back to back in the text, so the
 * current proposal is found by adding up the sizes of those accepted before it. The mode's return
 * value, the number of sentences kept, can be read only once it has ended.
 */
#include <gtest/gtest.h>

#include "TaggedBase.h"
#include "production/Modes.h"
#include "production/TextWindow.h"
#include "support/ScreenTable.h"
#include "support/ScriptedProgram.h"

namespace {

// Compared with the screen character by character. It is 50 characters long, hence the reads of 50
// cells from screen column 21.
const std::string FullMessage = "Votre texte a atteint la taille maximun ! (ENTREE)";

// Runs the mode on a tagged base; the text window's row r is screen row r + 2 from
// screen column 2.
struct SentenceModeRun {
  explicit SentenceModeRun(std::vector<tagged::Group> groups, uint32_t seed = 1) {
    // The lambda writes result through this, so a run must stay at the address where it was built.
    p.start([this, groups, seed](Program& program) {
      setProductionWindows(program.windowTable);
      tagged::fillBase(program, groups);
      program.production.random.seed(seed);
      result = sentenceMode(program);
    });
  }
  Program& program() { return *p.program; }
  std::string row(int r) const { return p.text(2, r + 2, 40); }
  // Only the first cell of the row is sampled, which is enough because a sentence's rows start in
  // column 1.
  bool highlighted(int r) const { return p.attribute(2, r + 2) == 0x0F; }
  // The rows of the proposal that starts on row r, read from the screen.
  int proposalRows(int r) const {
    int rows = 0;
    while (r + rows <= 20 && highlighted(r + rows)) ++rows;
    return rows;
  }
  // The proposal, read from the text after the accepted sentences.
  std::string proposal(int accepted) {
    int out = 0;
    // Each size counts the closing zero, so the sum is the offset just past the accepted
    // sentences: sizes 12 and 15 put the proposal at offset 27.
    for (int i = 0; i < accepted; ++i) out += program().text.table[i].size;
    return program().text.at(out);
  }
  std::string message() const { return p.utf8(15, 25, 66); }

  ScriptedProgram p;
  // Stays -1 until the mode returns, so a 0 shows that it really left with no text.
  int result = -1;
};

// What the screen shows of a stored sentence on its first row: the capital first.
std::string shownFirstRow(std::string sentence) {
  // The cast matters for accented letters: toupper is undefined for a negative char.
  sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  return (sentence + std::string(40, ' ')).substr(0, 40);
}

TEST(SentenceMode, ShowsTitleLegendAndAHighlightedProposal) {
  SentenceModeRun run(tagged::groups(3));
  // The keys stand in the middle of the legend's key column.
  EXPECT_TRUE(screenShows(run.p.machine, {
                                             {38, 1, "║ PHRASES PAR PHRASES ", 0x70},
                                             {46, 4, "POUR", 0x03},
                                             {73, 4, "PRESSER", 0x03},
                                             {46, 6, "Stopper la création", 0x03},
                                             {76, 6, "S", 0x0F},
                                             {46, 7, "Arrière", 0x03},
                                             {75, 7, "ESC", 0x0F},
                                             {46, 8, "Accepter la phrase", 0x03},
                                             {76, 8, "A", 0x0F},
                                             {46, 9, "Refuser la phrase", 0x03},
                                             {76, 9, "R", 0x0F},
                                             {44, 20, " ", 0x5F},
                                         }));

  EXPECT_EQ(run.row(1), shownFirstRow(run.proposal(0)));
  EXPECT_TRUE(run.highlighted(1));
  // A proposal of n characters fills screen columns 2 to n + 1, so column n + 2 must still have
  // the window's own attribute.
  EXPECT_EQ(run.p.attribute(2 + static_cast<int>(run.proposal(0).size()), 3), 0x70);  // no block after it
  EXPECT_FALSE(run.highlighted(2));
}

TEST(SentenceMode, StopOrEscapeAsTheFirstKeyLeavesWithNoText) {
  for (const std::string& key : {std::string("S"), std::string("s"), KeyBytes::Escape}) {
    SentenceModeRun run(tagged::groups(3));
    run.p.type(key);
    EXPECT_TRUE(run.p.ended());
    EXPECT_EQ(run.result, 0);
  }
}

TEST(SentenceMode, AcceptedSentencesFollowEachOtherInTheTextAndOnTheScreen) {
  SentenceModeRun run(tagged::groups(3));
  std::vector<std::string> accepted;
  for (const std::string& key : {std::string("A"), std::string("a"), KeyBytes::Enter}) {
    // Read before the key is typed, since accepting puts the next proposal after this one.
    accepted.push_back(run.proposal(static_cast<int>(accepted.size())));
    run.p.type(key);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(run.row(i + 1), shownFirstRow(accepted[i]));
    EXPECT_EQ(run.p.attribute(2, i + 3), 0x70);
    EXPECT_EQ(run.p.attribute(4, i + 3), 0x70);
  }
  EXPECT_TRUE(run.highlighted(4));  // the next proposal
  run.p.type("S");
  ASSERT_TRUE(run.p.ended());
  EXPECT_EQ(run.result, 3);
  const Text& text = run.program().text;
  uint16_t start = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(text.table[i].start, start);
    EXPECT_EQ(text.sentence(i), accepted[i]);
    // The extra 1 is the closing zero, which the next sentence's start must skip as well.
    EXPECT_EQ(text.table[i].size, accepted[i].size() + 1);
    start = static_cast<uint16_t>(start + text.table[i].size);
  }
}

TEST(SentenceMode, RefusalsBringOtherConstructionsAndOtherKeysAreIgnored) {
  SentenceModeRun run(tagged::groups(3));
  std::string before = tagged::pattern(run.proposal(0));
  for (int i = 0; i < 100; ++i) {
    run.p.type(i % 2 ? "r" : "R");
    const std::string now = tagged::pattern(run.proposal(0));
    // Only two proposals in a row must differ in construction; an earlier one may come back.
    EXPECT_NE(now, before) << "refusal " << i;
    before = now;
    EXPECT_EQ(run.row(1), shownFirstRow(run.proposal(0)));
    EXPECT_TRUE(run.highlighted(1));
    EXPECT_FALSE(run.highlighted(2));
  }
  const std::string shown = run.row(1);
  run.p.type("x" + KeyBytes::Up + KeyBytes::F1 + "1");
  EXPECT_FALSE(run.p.ended());
  EXPECT_EQ(run.row(1), shown);
  run.p.type("s");
  EXPECT_EQ(run.result, 0);
}

TEST(SentenceMode, EscapeTakesBackTheLastSentenceAsTheProposal) {
  struct Case {
    // Keys typed once the third sentence is a proposal again, two being still accepted: A keeps
    // it, for 3 in all, and R drops it, so stopping leaves 2.
    std::string keys;
    int expected;
  } cases[] = {{"A", 3}, {"R", 2}};
  for (const Case& c : cases) {
    SentenceModeRun run(tagged::groups(3));
    run.p.type("AAA");
    const std::string third = run.proposal(2);
    run.p.type(KeyBytes::Escape);
    EXPECT_EQ(run.row(3), shownFirstRow(third));
    EXPECT_TRUE(run.highlighted(3));
    // The fourth proposal stood here and must be wiped when the third takes its place.
    EXPECT_EQ(run.row(4), std::string(40, ' '));
    EXPECT_FALSE(run.highlighted(4));
    run.p.type(c.keys);
    if (c.expected == 2) {
      EXPECT_TRUE(run.highlighted(3));  // a new proposal where the third stood
      EXPECT_EQ(run.row(3), shownFirstRow(run.proposal(2)));
    }
    run.p.type("S");
    EXPECT_EQ(run.result, c.expected) << c.keys;
    if (c.expected == 3) {
      EXPECT_EQ(std::string(run.program().text.sentence(2)), third);
    }
  }
}

TEST(SentenceMode, EscapeTwiceTakesBackTwoSentencesAndEscapeWithNoneLeaves) {
  SentenceModeRun run(tagged::groups(3));
  run.p.type("AA");
  const std::string first = run.proposal(0);
  run.p.type(KeyBytes::Escape + KeyBytes::Escape);
  EXPECT_EQ(run.row(1), shownFirstRow(first));
  EXPECT_TRUE(run.highlighted(1));
  EXPECT_EQ(run.row(2), std::string(40, ' '));
  EXPECT_EQ(run.row(3), std::string(40, ' '));
  EXPECT_FALSE(run.p.ended());
  run.p.type(KeyBytes::Escape);
  EXPECT_TRUE(run.p.ended());
  EXPECT_EQ(run.result, 0);
}

TEST(SentenceMode, AFullTextEndsWithTheMessageAndOnlyEnterLeaves) {
  SentenceModeRun run(tagged::groups(3));  // every sentence holds on one row
  // One row each, 17 sentences leave row 18 free, so the message must wait for the next one.
  for (int i = 0; i < 17; ++i) run.p.type("A");
  EXPECT_EQ(run.message(), std::string(66, ' '));
  run.p.type("A");
  EXPECT_EQ(run.p.utf8(21, 25, 50), FullMessage);
  EXPECT_FALSE(run.highlighted(19));
  run.p.type("x" + KeyBytes::Escape + "A" + "S");
  EXPECT_FALSE(run.p.ended());
  run.p.type(KeyBytes::Enter);
  ASSERT_TRUE(run.p.ended());
  EXPECT_EQ(run.result, 18);
}

// Groups of 30 characters: two groups take two rows, three take three; uncut
// sentences, when present, hold on one row.
std::vector<tagged::Group> longGroups(bool withUncut) {
  return tagged::groups(2, withUncut, [](int category, int) { return category == UncutSentence ? 5 : 27; });
}

int textRows(SentenceModeRun& run) {
  int rows = 0;
  // The last character is at offset size - 2, and dividing by 40 gives its row: size 41 gives 39 /
  // 40 + 1 = 1 row, size 42 gives 40 / 40 + 1 = 2.
  for (int i = 0; i < run.result; ++i) rows += (run.program().text.table[i].size - 2) / 40 + 1;
  return rows;
}

// Accepts or refuses proposals until the next sentence starts on the last row.
void fillUpToLastRow(SentenceModeRun& run, bool oneRowSentences) {
  int row = 1;
  // The limit on tries makes a mode that never offers a fitting sentence fail the last assertion
  // instead of looping for ever.
  for (int tries = 0; row < 18 && tries < 500; ++tries) {
    const int rows = run.proposalRows(row);
    ASSERT_GT(rows, 0);
    ASSERT_LE(row + rows - 1, 18);
    // Rows between the next sentence's start and row 18. From row 15, a proposal of 3 rows gives 0
    // and lands on row 18; one of 2 rows gives 1 and lands on row 17.
    const int left = 18 - row - rows;
    // Landing on row 17 is a dead end without sentences of one row: the shortest would take rows
    // 17 and 18 and never leave a start on row 18.
    if (left >= 0 && (left != 1 || oneRowSentences)) {
      run.p.type("A");
      row += rows;
    } else {
      run.p.type("R");
    }
  }
  ASSERT_EQ(row, 18);
}

TEST(SentenceMode, OnTheLastRowOnlySentencesOfOneRowAreProposed) {
  SentenceModeRun run(longGroups(true));
  fillUpToLastRow(run, true);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(run.proposalRows(18), 1);
    // The uncut sentences are the only ones in this base that hold on one row, and these are their
    // first letters.
    EXPECT_EQ(run.row(18).substr(0, 2), "Un");
    EXPECT_FALSE(run.highlighted(19));
    run.p.type("R");
  }
  run.p.type("A");
  EXPECT_EQ(run.p.utf8(21, 25, 50), FullMessage);
  run.p.type(KeyBytes::Enter);
  ASSERT_TRUE(run.p.ended());
  EXPECT_EQ(textRows(run), 18);
}

TEST(SentenceMode, WhenNoSentenceFitsTheRowsLeftTheTextCountsAsFull) {
  SentenceModeRun run(longGroups(false));
  fillUpToLastRow(run, false);
  // No key is typed in between: the message must come as soon as the last sentence is accepted,
  // with row 18 left empty.
  EXPECT_EQ(run.p.utf8(21, 25, 50), FullMessage);
  EXPECT_FALSE(run.highlighted(18));
  run.p.type(KeyBytes::Enter);
  ASSERT_TRUE(run.p.ended());
  EXPECT_EQ(textRows(run), 17);
}

}  // namespace
