/*
 * Plays group mode through key strokes on a scripted screen, then reads back the text window, the
 * menu fields, the agreement state and the stored sentences. The run class writes a small base to
 * a file, starts a program that loads it and enters the mode, and keeps the value the mode
 * returns. Its helpers turn a choice into keys counted from the category field, where the menu
 * stands at the start and again after each choice. A test that moves the menu by hand must bring
 * it back there before it uses a helper.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>

#include "production/GroupOperations.h"
#include "production/Modes.h"
#include "production/ProductionLegend.h"
#include "production/TextWindow.h"
#include "support/ScriptedProgram.h"
#include "wordbase/WordBase.h"

namespace {

// The order is that of the entries in the category field, since category() counts key presses from
// these values. The uncut sentence comes last, so a base without one simply has a shorter list.
enum Entry { Sujet, VerbeAttributif, VerbeTransitif, VerbeIntransitif, Complement, Attribut, PhraseNonDecoupee };

// There is one group for each category and number, but two objects, so chance decides just the
// number of a subject and which object comes first. No record has the code 0x70, so the category
// field has six entries unless a test appends one.
std::string shortBase(const std::string& transitiveSingular = "eats", const std::string& transitivePlural = "eat") {
  return wordBaseRecord("the boy", 0x00) + wordBaseRecord("the girls", 0x02) + wordBaseRecord("is", 0x10) +
         wordBaseRecord("are", 0x12) + wordBaseRecord(transitiveSingular, 0x20) +
         wordBaseRecord(transitivePlural, 0x22) + wordBaseRecord("sleeps", 0x30) + wordBaseRecord("sleep", 0x32) +
         wordBaseRecord("happy", 0x40) + wordBaseRecord("an apple", 0x50) + wordBaseRecord("a pear", 0x50) +
         wordBaseRecord("at home", 0x60);
}

// Words long enough that each group of a sentence takes a row of its own.
std::string longWordBase() {
  // The widths keep neighbours apart on rows of 40: subject and verb would need 20 + 1 + 20 = 41
  // columns, an object and the preposition after it 24 + 1 + 17 = 42.
  const std::string subject(20, 'a'), verb(20, 'i'), object(24, 'o'), circumstantial(24, 'c');
  const std::string twoObjectVerb = std::string(20, 'g') + "*" + std::string(17, 'p');
  return wordBaseRecord(subject, 0x00) + wordBaseRecord(subject, 0x02) + wordBaseRecord("is", 0x10) +
         wordBaseRecord("are", 0x12) + wordBaseRecord(twoObjectVerb, 0x20) + wordBaseRecord(twoObjectVerb, 0x22) +
         wordBaseRecord(verb, 0x30) + wordBaseRecord(verb, 0x32) + wordBaseRecord("happy", 0x40) +
         wordBaseRecord(object, 0x50) + wordBaseRecord(circumstantial, 0x60);
}

std::string trimmed(std::string s) {
  const auto first = s.find_first_not_of(' ');
  // A blank string has no first character to cut from, and substr would throw on npos.
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Group mode alone on a production screen, on the given base.
class GroupModeRun {
 public:
  explicit GroupModeRun(const std::string& base, uint32_t seconds = 1,
                        const std::function<void(Program&)>& before = nullptr) {
    p.driveC.write("LECON.VLX", base);
    p.program->baseFileName = "LECON.VLX";
    p.machine.seconds = seconds;
    // Runs ahead of the start, so a test can plant state that the mode finds when it opens.
    if (before) before(*p.program);
    p.start([this](Program& pr) {
      setProductionLabels(pr);
      setProductionWindows(pr.windowTable);
      // The seed comes from the clock, so tests that need both a singular and a plural subject run
      // through several values of seconds.
      pr.production.random.seed(pr.machine.secondsNow());
      loadWordBase(pr.machine.files(), pr.wordBase, pr.baseFileName);
      // The categories are checked after loading because the check reads the groups of the base.
      checkCategories(pr.wordBase, pr.categoryList, pr.noUncutSentences);
      result = groupMode(pr);
    });
  }

  // The category field opens on the remembered entry; the arrows move to the wanted one.
  void category(int entry) {
    const int count = p.program->noUncutSentences ? 6 : 7;
    const int shown = p.program->production.shownCategory;
    // A remembered entry beyond the list counts as the first one, as the field itself shows it.
    const int first = shown < count ? shown : 0;
    std::string keys;
    // Right wraps round, so the distance is taken modulo the count: with six entries, going from
    // Complement (4) to VerbeAttributif (1) takes (1 - 4 + 6) % 6 = 3 presses.
    for (int i = 0; i < (entry - first + count) % count; ++i) keys += KeyBytes::Right;
    p.type(keys + KeyBytes::Enter);
  }
  // Down goes from the category field to the keyword field, which opens on "he", so k is the
  // distance of the keyword from "he".
  void keyword(int k) { p.type(KeyBytes::Down + repeat(KeyBytes::Right, k) + KeyBytes::Enter); }
  void endSentence() { p.type(KeyBytes::Up + KeyBytes::Enter); }
  // Two steps up lead to "Fin texte", which asks for confirmation; the answer is the key typed for
  // it.
  void endText(const std::string& answer) { p.type(KeyBytes::Up + KeyBytes::Up + KeyBytes::Enter + answer); }
  static std::string repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
  }

  // A row of the text window, as shown.
  std::string row(int r) const { return trimmed(p.text(2, r + 2, 40)); }
  std::string categoryField() const { return trimmed(p.utf8(60, 20, 19)); }
  std::string message() const { return trimmed(p.utf8(15, 25, 66)); }
  const AgreementState& agreement() const { return p.program->production.agreement; }
  const Text& text() const { return p.program->text; }

  // Stays at -1 until the mode returns. It is declared before p, and so destroyed after it,
  // because the function given to p.start writes to it.
  std::atomic<int> result{-1};
  ScriptedProgram p;
};

TEST(GroupMode, TheScreenShowsTheKindMenuAndItsValueFields) {
  GroupModeRun run(shortBase());
  const ScriptedProgram& p = run.p;
  EXPECT_EQ(p.utf8(38, 1, 22), "║ PAR GROUPES DE MOTS ");
  EXPECT_EQ(p.utf8(46, 4, 4), "POUR");
  EXPECT_EQ(p.utf8(74, 8, 4), "↑  ↓");
  EXPECT_EQ(p.utf8(45, 15, 15), "┌─────────────┐");
  EXPECT_EQ(p.utf8(45, 16, 15), "│Fin texte    │");
  EXPECT_EQ(p.utf8(45, 17, 15), "├─────────────┤");
  EXPECT_EQ(p.utf8(45, 18, 15), "│Fin phrase   │");
  EXPECT_EQ(p.utf8(45, 19, 35), "├─────────────┼" + std::string("───────────────────") + "┐");
  EXPECT_EQ(p.utf8(45, 20, 35), "│← Catégorie →│       Sujet       │");
  EXPECT_EQ(p.utf8(45, 21, 35), "├─────────────┼" + std::string("───────────────────") + "│");
  EXPECT_EQ(p.utf8(45, 22, 35), "│← Mots-clés →│                   │");
  EXPECT_EQ(p.utf8(45, 23, 35), "└─────────────┴" + std::string("───────────────────") + "┘");
  struct Cell {
    int column, row;
    uint8_t attribute;
  };
  // The menu opens on the category label, whose two ends, columns 46 and 58, have the attribute
  // 0x0F while the other labels have 0x70. Columns 44 and 80 lie just outside the frame.
  const Cell cells[] = {
      {46, 20, 0x0F}, {58, 20, 0x0F}, {46, 16, 0x70}, {46, 22, 0x70}, {67, 20, 0x70},
      {79, 21, 0x70}, {44, 16, 0x5F}, {80, 20, 0x5F}, {2, 3, 0x70}};  // no block before the first group
  for (const Cell& c : cells) EXPECT_EQ(p.attribute(c.column, c.row), c.attribute) << c.column << "," << c.row;

  run.p.type(KeyBytes::Down);  // the keyword field opens on "he"; the category field is blank
  EXPECT_EQ(p.utf8(60, 22, 19), "        he         ");
  EXPECT_EQ(run.categoryField(), "");
  EXPECT_EQ(p.attribute(46, 22), 0x0F);
  EXPECT_EQ(p.attribute(46, 20), 0x70);
}

TEST(GroupMode, PronounsAndSubjectsJoinedByAndGiveTheVerbItsNumber) {
  bool sawSingular = false, sawPlural = false;
  for (uint32_t seconds = 1; seconds <= 10; ++seconds) {
    GroupModeRun joined(shortBase(), seconds);
    joined.keyword(He);
    joined.keyword(And);
    joined.category(Sujet);
    joined.category(VerbeIntransitif);
    const bool plural = joined.row(1).find("girls") != std::string::npos;
    (plural ? sawPlural : sawSingular) = true;
    // The verb is plural in both cases because "he" and the subject add up to more than one.
    EXPECT_EQ(joined.row(1), plural ? "He and the girls sleep" : "He and the boy sleep");
  }
  EXPECT_TRUE(sawSingular && sawPlural);

  GroupModeRun pronouns(shortBase());
  pronouns.keyword(He);
  pronouns.keyword(And);
  pronouns.keyword(She);
  pronouns.category(VerbeIntransitif);
  // A pronoun sets the number instead of adding to it, so "she" leaves it at one.
  EXPECT_EQ(pronouns.row(1), "He and she sleeps");
}

TEST(GroupMode, ASubjectAfterAVerbStartsANewClauseWithItsOwnNumber) {
  bool sawSingular = false, sawPlural = false;
  for (uint32_t seconds = 1; seconds <= 10; ++seconds) {
    GroupModeRun run(shortBase(), seconds);
    run.category(Sujet);
    run.category(VerbeTransitif);
    run.category(Complement);
    run.keyword(And);
    run.category(Sujet);
    run.category(VerbeIntransitif);
    // The two rows are joined because the longest outcome, "The girls eat an apple and the girls
    // sleep", has 42 characters and runs on to a second row.
    const std::string sentence = run.row(1) + " " + run.row(2);
    // The first subject may be the girls too; the "and" in front picks out the second one.
    const bool plural = sentence.find("and the girls") != std::string::npos;
    (plural ? sawPlural : sawSingular) = true;
    EXPECT_NE(sentence.find(plural ? "and the girls sleep" : "and the boy sleeps"), std::string::npos) << sentence;
  }
  EXPECT_TRUE(sawSingular && sawPlural);
}

TEST(GroupMode, ComplementsFollowTheVerbsConstruction) {
  GroupModeRun twoObjects(shortBase("gives*to", "give*to"));
  twoObjects.keyword(He);
  twoObjects.category(VerbeTransitif);
  twoObjects.category(Complement);
  twoObjects.category(Complement);
  const std::string given = twoObjects.row(1);
  EXPECT_TRUE(given == "He gives an apple to a pear" || given == "He gives a pear to an apple") << given;

  GroupModeRun joined(shortBase());
  joined.keyword(They);
  joined.category(VerbeTransitif);
  joined.category(Complement);
  // "and" lets the verb take another object. Without it, as in the last case of this test, the
  // second complement is a circumstantial one.
  joined.keyword(And);
  joined.category(Complement);
  const std::string eaten = joined.row(1);
  EXPECT_TRUE(eaten == "They eat an apple and a pear" || eaten == "They eat a pear and an apple") << eaten;

  GroupModeRun plain(shortBase());
  plain.keyword(They);
  plain.category(VerbeTransitif);
  plain.category(Complement);
  plain.category(Complement);
  EXPECT_TRUE(plain.row(1).ends_with(" at home")) << plain.row(1);
}

TEST(GroupMode, TakingBackAfterTheEndOfASentenceReopensItWithoutItsLastGroup) {
  GroupModeRun run(shortBase());
  run.category(Sujet);
  const std::string subject = run.row(1);
  // Saved to show that taking the verb back restores the whole agreement state, not just the text.
  const AgreementState afterSubject = run.agreement();
  run.category(VerbeTransitif);
  run.endSentence();
  EXPECT_EQ(run.p.attribute(2, 4), 0x0F);  // the block opens the next sentence
  // One Escape undoes both the end of the sentence and the verb before it.
  run.p.type(KeyBytes::Escape);
  EXPECT_EQ(run.row(1), subject);
  EXPECT_EQ(run.p.attribute(2, 4), 0x70);
  // For "The boy" this is 2 + 7 + 1 = 10: the text covers columns 2 to 8 and its space column 9.
  const int blockColumn = 2 + static_cast<int>(subject.size()) + 1;  // after the subject's space
  EXPECT_EQ(run.p.attribute(blockColumn, 3), 0x0F);
  EXPECT_EQ(run.p.attribute(blockColumn - 1, 3), 0x70);
  EXPECT_EQ(run.agreement(), afterSubject);
  EXPECT_EQ(run.agreement().verbKind, NoVerb);

  run.p.type(KeyBytes::Escape);
  EXPECT_EQ(run.row(1), "");
  EXPECT_FALSE(run.p.ended());
  // With no group left to take back, Escape leaves the mode with no sentence.
  run.p.type(KeyBytes::Escape);
  EXPECT_TRUE(run.p.ended());
  EXPECT_EQ(run.result, 0);
}

TEST(GroupMode, TheHistoryHoldsMoreGroupsThanOneHundredAndFifty) {
  GroupModeRun run(shortBase());
  run.p.type(GroupModeRun::repeat(KeyBytes::Down + KeyBytes::Enter, 200));
  // Thirteen words take 13 * 3 = 39 columns and a fourteenth would need 41. So 200 words fill
  // fifteen rows, 195 words, and leave five for row 16.
  EXPECT_EQ(run.row(1), "He he he he he he he he he he he he he");
  EXPECT_EQ(run.row(16), "he he he he he");
  run.p.type(GroupModeRun::repeat(KeyBytes::Escape, 200));
  EXPECT_EQ(run.row(1), "");
  EXPECT_FALSE(run.p.ended());
  run.p.type(KeyBytes::Escape);
  EXPECT_EQ(run.result, 0);
}

TEST(GroupMode, TheCategoryFieldOpensOnTheRememberedEntry) {
  // The added record gives the field its seventh entry, which Left reaches from "Sujet" by
  // wrapping round.
  GroupModeRun run(shortBase() + wordBaseRecord("what a life", 0x70));
  EXPECT_EQ(run.categoryField(), "Sujet");
  run.keyword(And);
  EXPECT_EQ(run.categoryField(), "Verbe intransitif");
  run.keyword(He);
  EXPECT_EQ(run.categoryField(), "Sujet");
  run.category(VerbeTransitif);
  run.p.type(KeyBytes::Escape);  // takes the verb back
  EXPECT_EQ(run.categoryField(), "Verbe transitif");
  run.p.type(KeyBytes::Down + KeyBytes::Up);  // leaving the field forgets the entry taken back
  EXPECT_EQ(run.categoryField(), "Sujet");
  run.p.type(KeyBytes::Left);
  EXPECT_EQ(run.categoryField(), cp437ToUtf8(cp437("Phrase non découpée")));
  run.p.type(KeyBytes::Right);
  EXPECT_EQ(run.categoryField(), "Sujet");
}

TEST(GroupMode, ABaseWithoutUncutSentencesNeverOffersThem) {
  // The entry planted here is number 6, while this base offers 0 to 5, so the field has to fall
  // back on the first.
  GroupModeRun run(shortBase(), 1, [](Program& pr) { pr.production.shownCategory = PhraseNonDecoupee; });
  EXPECT_EQ(run.categoryField(), "Sujet");
  run.p.type(KeyBytes::Left);
  EXPECT_EQ(run.categoryField(), "Attribut");
  run.p.type(KeyBytes::Right);
  EXPECT_EQ(run.categoryField(), "Sujet");
}

TEST(GroupMode, EndOfTextCountsTheSentenceUnderConstructionUnlessOneWasJustEnded) {
  GroupModeRun first(shortBase());
  // Nothing has been written, yet the open sentence counts: it is stored as a lone terminator, of
  // size 1.
  first.endText("O");
  EXPECT_TRUE(first.p.ended());
  EXPECT_EQ(first.result, 1);
  EXPECT_EQ(first.text().table[0].start, 0);
  EXPECT_EQ(first.text().table[0].size, 1);

  GroupModeRun ended(shortBase());
  ended.keyword(They);
  ended.category(VerbeIntransitif);
  ended.endSentence();
  // Refusing the confirmation keeps the mode running and clears the message, with the menu back on
  // the category field for the next try.
  ended.endText("N");
  EXPECT_FALSE(ended.p.ended());
  EXPECT_EQ(ended.message(), "");
  ended.endText("o");
  EXPECT_EQ(ended.result, 1);
  // The stored text keeps its small letter; the capital appears on the screen alone. The size of
  // 12 is 11 characters and the terminator.
  EXPECT_STREQ(ended.text().sentence(0), "they sleep ");
  EXPECT_EQ(ended.text().table[0].size, 12);

  GroupModeRun two(shortBase());
  two.keyword(He);
  two.category(VerbeIntransitif);
  two.endSentence();
  two.keyword(They);
  two.endText("O");
  EXPECT_EQ(two.result, 2);
  // The first sentence, "he sleeps ", takes 10 characters and a terminator, so the second starts
  // at 11.
  EXPECT_EQ(two.text().table[1].start, 11);
  EXPECT_STREQ(two.text().sentence(1), "they ");
  EXPECT_EQ(two.row(2), "They");
}

TEST(GroupMode, AnEmptySentenceCannotBeEnded) {
  GroupModeRun run(shortBase());
  run.endSentence();
  EXPECT_EQ(run.message(), cp437ToUtf8(cp437("Vous n'avez pas créé de phrase ! (ENTREE)")));
  // Keys other than Enter are swallowed while the message is up: this Escape takes nothing back.
  run.p.type(KeyBytes::Escape + "x");
  EXPECT_NE(run.message(), "");
  run.p.type(KeyBytes::Enter);
  EXPECT_EQ(run.message(), "");
  run.keyword(She);
  run.endSentence();
  // Ending a sentence opens an empty one, which is refused like the first. It is not counted at
  // the end of the text either, hence the result of 1.
  run.endSentence();  // right after another end of sentence
  EXPECT_NE(run.message(), "");
  run.p.type(KeyBytes::Enter);
  run.endText("O");
  EXPECT_EQ(run.result, 1);
}

TEST(GroupMode, AFullTextEndsTheModeWithTheSentenceUnderConstruction) {
  GroupModeRun run(longWordBase());
  // Each sentence takes one row, which leaves the nineteenth to start on row 19.
  for (int i = 0; i < 18; ++i) {
    run.category(Sujet);
    run.endSentence();
  }
  EXPECT_EQ(run.p.attribute(2, 21), 0x0F);  // the block on row 19
  run.category(Sujet);
  EXPECT_EQ(run.message(), "Votre texte a atteint la taille maximun ! (ENTREE)");
  EXPECT_EQ(run.row(19), "");
  run.p.type(KeyBytes::Escape + "x");
  EXPECT_FALSE(run.p.ended());
  run.p.type(KeyBytes::Enter);
  EXPECT_TRUE(run.p.ended());
  // The refused subject is dropped but its sentence still counts, empty and of size 1. The one
  // before holds 20 letters, a space and the terminator, 22 in all.
  EXPECT_EQ(run.result, 19);
  EXPECT_EQ(run.text().table[18].size, 1);
  EXPECT_EQ(run.text().table[17].size, 22);
}

// The full-text test counts the stored length of the sentence in whole rows of 40 before the
// new group: 39 characters from row 18 still take one, 40 do not.
TEST(GroupMode, FortyStoredCharactersFromRowEighteenMakeTheTextFull) {
  for (const bool forty : {false, true}) {
    GroupModeRun run(shortBase());
    // Seventeen one-word sentences fill rows 1 to 17, so the long one starts on row 18.
    for (int i = 0; i < 17; ++i) {
      run.keyword(He);
      run.endSentence();
    }
    for (int i = 0; i < 12; ++i) run.keyword(He);
    // Twelve times "he " makes 36 characters; another "he " brings them to 39, "she " to 40.
    run.keyword(forty ? She : He);
    ASSERT_EQ(std::strlen(run.text().sentence(17)), forty ? 40u : 39u);
    run.keyword(They);
    EXPECT_EQ(run.message() == "Votre texte a atteint la taille maximun ! (ENTREE)", forty);
    EXPECT_EQ(run.row(19), forty ? "" : "they");
  }
}

TEST(GroupMode, AGroupThatWouldRunBelowTheWindowIsRefusedAsAFullText) {
  GroupModeRun run(longWordBase());
  for (int i = 0; i < 16; ++i) {
    run.category(Sujet);
    run.endSentence();
  }
  run.category(Sujet);
  run.category(VerbeTransitif);
  run.category(Complement);  // rows 17 to 19
  run.category(Complement);  // the preposition and the second object would take rows 20 and 21
  EXPECT_EQ(run.message(), "Votre texte a atteint la taille maximun ! (ENTREE)");
  run.p.type(KeyBytes::Enter);
  EXPECT_EQ(run.result, 17);
  // The subject and the verb take 21 characters each with their space, the object 25, and the
  // terminator one: 68. Nothing of the refused group is stored.
  EXPECT_EQ(run.text().table[16].size, 68);
  EXPECT_EQ(run.row(20), "");
  // Screen row 23 lies just below the window, whose row 20 is screen row 22. The refused group
  // must leave it untouched.
  for (int column = 3; column <= 41; ++column) EXPECT_EQ(run.p.character(column, 23), 0xDF) << column;
}

TEST(GroupMode, ASentenceEndingOnTheLastRowLeavesNoBlockBelowTheWindow) {
  GroupModeRun run(longWordBase());
  for (int i = 0; i < 16; ++i) {
    run.category(Sujet);
    run.endSentence();
  }
  run.category(Sujet);
  run.category(VerbeIntransitif);
  run.category(Complement);
  // Two circumstantial complements need 49 columns, so this one goes to row 20, the last of the
  // window.
  run.category(Complement);
  EXPECT_EQ(run.row(20), std::string(24, 'c'));
  run.endSentence();
  // The block would open the next sentence on row 21, outside the window, so it is not drawn.
  EXPECT_EQ(run.p.attribute(2, 23), 0x5F);
  run.category(Sujet);
  run.p.type(KeyBytes::Enter);
  EXPECT_EQ(run.result, 18);
  EXPECT_EQ(run.text().table[17].size, 1);
}

TEST(GroupMode, TheSpaceBarMovesDownFromAValueFieldButNotInTheMenu) {
  GroupModeRun run(shortBase());
  run.p.type(" ");
  EXPECT_EQ(run.categoryField(), "");
  EXPECT_EQ(trimmed(run.p.utf8(60, 22, 19)), "he");
  // Down from the lowest field wraps to the top of the menu.
  run.p.type(" ");  // from the keyword field down to "Fin texte"
  EXPECT_EQ(run.p.attribute(46, 16), 0x0F);
  run.p.type(" ");
  EXPECT_EQ(run.p.attribute(46, 16), 0x0F);
  EXPECT_EQ(run.p.attribute(46, 18), 0x70);
  run.p.type(KeyBytes::Down + KeyBytes::Down);
  EXPECT_EQ(run.categoryField(), "Sujet");
}

}  // namespace
