/*
 * Checks the operations that build a sentence one group at a time. Keywords, subjects, verbs and
 * complements are appended to one text area, while the agreement state in the program carries over
 * what the next call depends on: the number of the subjects, a pending "and", the kind of verb,
 * its objects so far and the preposition kept for a second object. The calls therefore follow the
 * order of the sentence, and the tests look at both the text and the state. Where the outcome
 * depends on which subject is drawn, a test runs over several seeds.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "machines/scripted/ScriptedMachine.h"
#include "production/GroupOperations.h"
#include "state/Program.h"
#include "support/ScriptedProgram.h"

namespace {

// A program whose base is the given records, without going through a file.
struct OperationsFixture {
  // The records are copied as they stand and must be whole, since the group count is their size
  // divided by RecordBytes. They also have to fit the base's buffer.
  explicit OperationsFixture(const std::string& records, uint32_t seed = 1) : program(machine) {
    std::memcpy(program.wordBase.buffer.data(), records.data(), records.size());
    program.wordBase.byteCount = static_cast<uint16_t>(records.size());
    program.wordBase.groupCount = static_cast<uint16_t>(records.size() / RecordBytes);
    program.production.random.seed(seed);
    resetAgreement(program.production);
    sentence.fill('\0');
  }

  // Each call gets a new space over the whole area. Only the area carries the text on, so an
  // append has to go after what is already there.
  SentenceSpace out() { return SentenceSpace(sentence.data(), sentence.size()); }
  std::string text() const { return sentence.data(); }
  const AgreementState& agreement() const { return program.production.agreement; }

  // Must come before program, whose constructor takes it.
  ScriptedMachine machine;
  Program program;
  std::array<char, 400> sentence{};
};

// Subjects and verbs have one group per number, the plural's code being the singular's plus 2.
// There are two objects, so that a test can see them differ; with one group in each other
// category, only subjects and objects vary with the seed.
std::string oneOfEach() {
  return wordBaseRecord("the boy", 0x00) + wordBaseRecord("the girls", 0x02) + wordBaseRecord("is", 0x10) +
         wordBaseRecord("are", 0x12) + wordBaseRecord("eats", 0x20) + wordBaseRecord("eat", 0x22) +
         wordBaseRecord("sleeps", 0x30) + wordBaseRecord("sleep", 0x32) + wordBaseRecord("happy", 0x40) +
         wordBaseRecord("an apple", 0x50) + wordBaseRecord("a pear", 0x50) + wordBaseRecord("at home", 0x60) +
         wordBaseRecord("what a life", 0x70);
}

// The same base with a two-object verb in both transitive categories.
std::string withTwoObjectVerb(const std::string& verb) {
  // No record has the code 0x70, so this base has no uncut sentence.
  return wordBaseRecord("the boy", 0x00) + wordBaseRecord("the girls", 0x02) + wordBaseRecord("is", 0x10) +
         wordBaseRecord("are", 0x12) + wordBaseRecord(verb, 0x20) + wordBaseRecord(verb, 0x22) +
         wordBaseRecord("sleeps", 0x30) + wordBaseRecord("sleep", 0x32) + wordBaseRecord("happy", 0x40) +
         wordBaseRecord("an apple", 0x50) + wordBaseRecord("a pear", 0x50) + wordBaseRecord("at home", 0x60);
}

TEST(GroupOperations, KeywordsSetTheNumberAndAndIsPendingOnlyAfterASubject) {
  struct Case {
    std::vector<uint8_t> keywords;
    uint8_t number;
    bool andPending;
    std::string text;
  };
  const Case cases[] = {
      {{He}, 1, false, "he "},   {{She}, 1, false, "she "},       {{They}, 2, false, "they "},
      {{And}, 0, false, "and "}, {{He, And}, 1, true, "he and "}, {{They, And, She}, 1, true, "they and she "},
  };
  for (const Case& c : cases) {
    OperationsFixture f(oneOfEach());
    // A pronoun sets the number anew instead of adding to it: "they and she" ends at 1, and the
    // pending "and" alone tells that subjects are joined. With no subject before it, "and" leaves
    // 0 and nothing pending.
    for (uint8_t k : c.keywords) addKeyword(f.program, f.out(), k);
    EXPECT_EQ(f.text(), c.text);
    EXPECT_EQ(f.agreement().number, c.number) << c.text;
    EXPECT_EQ(f.agreement().andPending, c.andPending) << c.text;
  }
}

TEST(GroupOperations, SubjectsJoinedByAndTakeAPluralVerbWhateverTheirOwnNumber) {
  bool sawSingular = false, sawPlural = false;
  // One seed draws one subject; the last check of the test makes sure that the twelve gave both
  // the boy and the girls.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    OperationsFixture f(oneOfEach(), seed);
    addKeyword(f.program, f.out(), He);
    addKeyword(f.program, f.out(), And);
    addSubject(f.program, f.out());
    const bool plural = f.text() == "he and the girls ";
    (plural ? sawPlural : sawSingular) = true;
    // "he" counts 1. A singular subject after the "and" makes it 2 and a plural one 3; both are
    // above 1, so the verb is plural even in "he and the boy sleep".
    EXPECT_EQ(f.agreement().number, plural ? 3 : 2) << f.text();
    addVerb(f.program, f.out(), IntransitiveVerb);
    EXPECT_EQ(f.text(), plural ? "he and the girls sleep " : "he and the boy sleep ");
    // The verb uses up the "and", which no longer joins anything to this clause's subject.
    EXPECT_FALSE(f.agreement().andPending);
  }
  EXPECT_TRUE(sawSingular && sawPlural);
}

TEST(GroupOperations, AVerbWithoutSubjectIsSingularAndASubjectAfterAVerbStartsAClause) {
  bool sawSingular = false, sawPlural = false;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    OperationsFixture f(oneOfEach(), seed);
    addVerb(f.program, f.out(), AttributiveVerb);
    // The number is still 0 here, and the verb takes its singular form.
    EXPECT_EQ(f.text(), "is ");
    addKeyword(f.program, f.out(), They);
    addVerb(f.program, f.out(), TransitiveVerb);
    addComplement(f.program, f.out());
    addKeyword(f.program, f.out(), And);
    addSubject(f.program, f.out());
    // The subject after "they eat an apple and" has cleared the verb, which is how a new clause
    // shows in the state.
    EXPECT_EQ(f.agreement().verbKind, NoVerb);
    const bool plural = f.text().ends_with("the girls ");
    (plural ? sawPlural : sawSingular) = true;
    // The new clause counts its own subject, even after the "and" of the clause before.
    EXPECT_EQ(f.agreement().number, plural ? 3 : 1) << f.text();
    // The "they" of the clause before no longer counts: a lone boy stands at 1 and gets "sleeps",
    // where a joined one would stand at 2 and get "sleep".
    addVerb(f.program, f.out(), IntransitiveVerb);
    EXPECT_TRUE(f.text().ends_with(plural ? "girls sleep " : "boy sleeps ")) << f.text();
  }
  EXPECT_TRUE(sawSingular && sawPlural);
}

TEST(GroupOperations, ASubjectAfterAVerbWithoutAndTakesItsOwnNumber) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    OperationsFixture f(oneOfEach(), seed);
    addKeyword(f.program, f.out(), They);
    addVerb(f.program, f.out(), IntransitiveVerb);
    addSubject(f.program, f.out());
    const bool plural = f.text().ends_with("the girls ");
    // Without an "and" a plural subject counts 2, not the 3 it gets after one, and the earlier
    // "they" adds nothing.
    EXPECT_EQ(f.agreement().number, plural ? 2 : 1);
    addVerb(f.program, f.out(), IntransitiveVerb);
    EXPECT_TRUE(f.text().ends_with(plural ? "girls sleep " : "boy sleeps ")) << f.text();
  }
}

TEST(GroupOperations, OneObjectVerbTakesAnObjectThenCircumstantialUnlessAndComesBetween) {
  OperationsFixture plain(oneOfEach());
  addVerb(plain.program, plain.out(), TransitiveVerb);
  addComplement(plain.program, plain.out());
  // The verb already has its one object, so this call gives "at home", which does not count as an
  // object: the count stays at 1.
  addComplement(plain.program, plain.out());
  EXPECT_TRUE(plain.text().ends_with(" at home ")) << plain.text();
  EXPECT_EQ(plain.agreement().objectCount, 1);

  OperationsFixture joined(oneOfEach());
  addVerb(joined.program, joined.out(), TransitiveVerb);
  addComplement(joined.program, joined.out());
  // The "and" makes room for another object, so the next complement is not circumstantial.
  addKeyword(joined.program, joined.out(), And);
  addComplement(joined.program, joined.out());
  // Two different objects: the same object is never drawn twice in a row.
  EXPECT_TRUE(joined.text() == "eats an apple and a pear " || joined.text() == "eats a pear and an apple ")
      << joined.text();
}

TEST(GroupOperations, NoVerbOrAnIntransitiveVerbTakesACircumstantialComplement) {
  OperationsFixture f(oneOfEach());
  addComplement(f.program, f.out());
  addVerb(f.program, f.out(), IntransitiveVerb);
  addComplement(f.program, f.out());
  EXPECT_EQ(f.text(), "at home sleeps at home ");
  // Circumstantial complements are not recorded as the last object, so they put no limit on which
  // object may be drawn first.
  EXPECT_EQ(f.program.production.lastObject, NoObject);
}

TEST(GroupOperations, TwoObjectVerbPutsItsPrepositionBeforeTheSecondObject) {
  OperationsFixture f(withTwoObjectVerb("gave*to"));
  addSubject(f.program, f.out());
  addVerb(f.program, f.out(), TransitiveVerb);
  // The call asks for a transitive verb; the "*" in the drawn text makes it a two-object one. Only
  // "gave " is appended, and "to" waits in the state for the second complement.
  EXPECT_EQ(f.agreement().verbKind, TwoObjectVerb);
  EXPECT_STREQ(f.agreement().secondPreposition.data(), "to");
  addComplement(f.program, f.out());
  addComplement(f.program, f.out());
  // Both objects are in place by now, so the third complement is the circumstantial one.
  addComplement(f.program, f.out());
  const std::string text = f.text();
  EXPECT_TRUE(text.ends_with("gave an apple to a pear at home ") || text.ends_with("gave a pear to an apple at home "))
      << text;
}

TEST(GroupOperations, ALongSecondPrepositionIsKeptWhole) {
  const std::string preposition = "in front of the house of";  // far beyond eight characters
  OperationsFixture f(withTwoObjectVerb("put*" + preposition));
  addVerb(f.program, f.out(), TransitiveVerb);
  addComplement(f.program, f.out());
  addComplement(f.program, f.out());
  EXPECT_NE(f.text().find(" " + preposition + " "), std::string::npos) << f.text();

  // The longest a record can hold: everything after a '*' in first place.
  const std::string longest(37, 'p');
  // The verb before the "*" is empty, so nothing but its closing space is appended. The state
  // needs room for 37 characters and the terminator, or the comparison would fail.
  OperationsFixture g(withTwoObjectVerb("*" + longest));
  addVerb(g.program, g.out(), TransitiveVerb);
  EXPECT_EQ(g.text(), " ");
  EXPECT_EQ(std::string(g.agreement().secondPreposition.data()), longest);
}

TEST(GroupOperations, WithASingleObjectGroupBothObjectsAreThatGroup) {
  const std::string base = wordBaseRecord("the boy", 0x00) + wordBaseRecord("the girls", 0x02) +
                           wordBaseRecord("gave*to", 0x20) + wordBaseRecord("a cake", 0x50);
  // No subject is added, because the base has only the singular verb; a plural number would find
  // its category empty.
  OperationsFixture f(base);
  addVerb(f.program, f.out(), TransitiveVerb);
  addComplement(f.program, f.out());
  addComplement(f.program, f.out());
  // The rule against drawing the same object twice in a row gives way here: with one group,
  // drawing again could never find another.
  EXPECT_EQ(f.text(), "gave a cake to a cake ");
}

TEST(GroupOperations, AKeywordAfterAnObjectLetsTheVerbTakeOneMore) {
  OperationsFixture f(oneOfEach());
  addVerb(f.program, f.out(), TransitiveVerb);
  addComplement(f.program, f.out());
  EXPECT_EQ(f.agreement().objectCount, 1);
  // Not only "and" makes room: a pronoun after the object takes the count from 1 back to 0 as
  // well.
  addKeyword(f.program, f.out(), She);
  EXPECT_EQ(f.agreement().objectCount, 0);
  addKeyword(f.program, f.out(), And);
  // Already at 0, the count goes no lower with a second keyword.
  EXPECT_EQ(f.agreement().objectCount, 0);
}

TEST(GroupOperations, ResetKeepsNothingOfTheClauseAndAppendsStopAtTheEndOfTheSpace) {
  OperationsFixture f(oneOfEach());
  addKeyword(f.program, f.out(), He);
  addKeyword(f.program, f.out(), And);
  addVerb(f.program, f.out(), TransitiveVerb);
  addComplement(f.program, f.out());
  // Until here the clause holds a verb and one object, so the checks below see values that the
  // reset has changed.
  resetAgreement(f.program.production);
  EXPECT_EQ(f.agreement().number, 0);
  EXPECT_EQ(f.agreement().verbKind, NoVerb);
  EXPECT_EQ(f.agreement().objectCount, 0);
  EXPECT_FALSE(f.agreement().andPending);

  std::array<char, 8> area{};
  area.fill('#');
  // Only this byte makes the area an empty text. The rest stays '#', so an append has to write its
  // own terminator, and a write past the space shows.
  area[0] = '\0';
  // The space covers 6 of the 8 bytes. "they " and its terminator fill it exactly, so the "and"
  // that follows finds no room and leaves the text as it was.
  addKeyword(f.program, SentenceSpace(area.data(), 6), They);
  addKeyword(f.program, SentenceSpace(area.data(), 6), And);
  EXPECT_STREQ(area.data(), "they ");
  EXPECT_EQ(area[6], '#');
  EXPECT_EQ(area[7], '#');
}

TEST(GroupOperations, AnEmptyCategoryAppendsNothingAndDrawsNothing) {
  OperationsFixture f(withTwoObjectVerb("gave*to"));  // no uncut sentence
  addSubject(f.program, f.out());
  // Compared after a real subject, so that the call is seen to leave an existing text alone and
  // not merely an empty one.
  const std::string before = f.text();
  addUncutSentence(f.program, f.out());
  EXPECT_EQ(f.text(), before);
}

}  // namespace
