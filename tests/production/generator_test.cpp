/*
 * Checks how a construction is chosen and how its sentence is composed, on word bases whose groups
 * read "ss0" or "tp2", so that each word tells its category. The Generator fixture fills a
 * program's base, seeds its random numbers and composes into one draft that the next call
 * overwrites. Plain tagged groups serve for ordinary sentences, and a second base has transitive
 * verbs with a "*" that take two objects. Some tests look only at the words; others compare the
 * program with a copy of its random generator taken just before composing.
 */
#include "production/Generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "TaggedBase.h"
#include "machines/scripted/ScriptedMachine.h"
#include "production/TextWindow.h"
#include "support/ScriptedProgram.h"
#include "ui/Screen.h"

namespace {

using tagged::Group;
using tagged::pattern;
using tagged::shape;
using tagged::words;

std::vector<Group> taggedGroups(int perCategory, bool withUncut = true) {
  return tagged::groups(perCategory, withUncut);
}

struct Generator {
  explicit Generator(const std::vector<Group>& groups, uint32_t seed = 1) {
    setProductionWindows(program.windowTable);
    tagged::fillBase(program, groups);
    // Seeded last, so that a test's first draw depends on the seed alone, whatever the setup did
    // before.
    program.production.random.seed(seed);
  }
  std::string compose(uint8_t construction) {
    composeSentence(program, construction, draft);
    // Every composed sentence of these tests passes here: the stored length has to agree with the
    // terminated text, padding and last space included.
    EXPECT_EQ(draft.length, std::strlen(draft.c_str()));
    // The caller gets a string of its own, which stays valid when the next call overwrites the
    // draft.
    return draft.c_str();
  }
  // Declared before program, which is built on it: members are initialized in this order.
  ScriptedMachine machine;
  Program program{machine};
  SentenceDraft draft;
};

TEST(ChooseConstruction, NeverRepeatsItselfAndKeepsUncutSentencesToBasesThatHaveThem) {
  for (bool withUncut : {true, false}) {
    Generator g(taggedGroups(1, withUncut), 7);
    std::array<int, ConstructionCount> seen{};
    uint8_t previous = NoConstruction;
    const int draws = 9000;
    for (int i = 0; i < draws; ++i) {
      const uint8_t c = chooseConstruction(g.program, previous);
      // Stops the test before c is used as an index into seen.
      ASSERT_LT(c, ConstructionCount);
      ASSERT_NE(c, previous) << "draw " << i;
      ++seen[c];
      previous = c;
    }
    // Uniform over the allowed constructions: 1000 (or 1125) each, with a standard
    // deviation near 30; a bound of 150 is out of reach of chance.
    const int allowed = withUncut ? 9 : 8;
    for (int c = 0; c < ConstructionCount; ++c) {
      if (c == UncutConstruction && !withUncut) {
        EXPECT_EQ(seen[c], 0);
        continue;
      }
      EXPECT_NEAR(seen[c], static_cast<double>(draws) / allowed, 150)
          << "construction " << c << (withUncut ? "" : " without uncut");
    }
  }
}

TEST(ChooseConstruction, TheFirstSentenceOfAModeCanUseAnyConstruction) {
  std::array<bool, ConstructionCount> seen{};
  // A new program for each seed makes every draw a first one. With nine equally likely
  // constructions, 200 draws miss a given one with a chance of (8/9)^200, less than one in a
  // billion, and fixed seeds give the same result on every run.
  for (uint32_t seed = 0; seed < 200; ++seed) {
    Generator g(taggedGroups(1), seed);
    seen[chooseConstruction(g.program, NoConstruction)] = true;
  }
  for (int c = 0; c < ConstructionCount; ++c) EXPECT_TRUE(seen[c]) << c;
}

TEST(ComposeSentence, EachConstructionGivesItsGroupsInOrder) {
  // The index and the number letter are dropped before comparing: "sp2 tp0 ob1 " and "ss0 ts1 ob2
  // " both read "s t ob".
  const std::map<int, std::string> expected = {
      {0, "s a at"}, {1, "s a at ci"}, {2, "s t ob"}, {3, "s t ob ci"}, {4, "ci s t ob"},
      {5, "s i"},    {6, "s i ci"},    {7, "ci s i"}, {8, "un"},
  };
  Generator g(taggedGroups(3));
  for (auto [construction, elements] : expected) {
    for (int i = 0; i < 20; ++i) {
      const std::string sentence = g.compose(static_cast<uint8_t>(construction));
      EXPECT_EQ(pattern(sentence), elements) << "construction " << construction << ": " << sentence;
    }
  }
}

TEST(ComposeSentence, TheVerbAlwaysAgreesWithTheSubject) {
  Generator g(taggedGroups(4), 3);
  int plural = 0;
  const int sentences = 3000;
  for (int i = 0; i < sentences; ++i) {
    const uint8_t construction = static_cast<uint8_t>(i % 8);  // every construction with a subject
    const std::vector<std::string> w = words(g.compose(construction));
    // Only subject tags start with 's' ("as" and "is" merely end with it). The verb comes right
    // after its subject, and both have the number as second letter, so "sp1 ip3" agrees.
    const auto subject = std::find_if(w.begin(), w.end(), [](const std::string& s) { return s[0] == 's'; });
    ASSERT_NE(subject, w.end());
    const std::string& verb = *(subject + 1);
    EXPECT_EQ(verb[1], (*subject)[1]) << "subject " << *subject << " with verb " << verb;
    plural += (*subject)[1] == 'p';
  }
  // 1500 plurals are expected, with a standard deviation near 27, so the bound of 200 is more than
  // seven deviations away.
  EXPECT_NEAR(plural, sentences / 2.0, 200);
}

// Two groups of each category, except that the transitive verbs become one per number and the
// objects are as many as asked for. Both numbers have the same verb text, so these sentences
// cannot show agreement. What follows the "*" goes before the second object.
std::vector<Group> withTwoObjectVerbs(int objects, const std::string& verb = "tx*to") {
  std::vector<Group> groups;
  for (const Group& g : taggedGroups(2))
    if (g.category != TransitiveVerbSingular && g.category != TransitiveVerbPlural && g.category != ObjectComplement)
      groups.push_back(g);
  groups.push_back({verb, TransitiveVerbSingular});
  groups.push_back({verb, TransitiveVerbPlural});
  for (int i = 0; i < objects; ++i) groups.push_back({"ob" + std::to_string(i), ObjectComplement});
  return groups;
}

TEST(ComposeSentence, ATwoObjectVerbTakesBothObjectsAroundItsPreposition) {
  for (int objects : {1, 2, 5}) {
    Generator g(withTwoObjectVerbs(objects));
    for (int i = 0; i < 200; ++i) {
      const std::vector<std::string> w = words(g.compose(2));
      // "ss1 tx ob0 to ob1 " splits into five words, which puts the objects at 2 and 4.
      ASSERT_EQ(w.size(), 5u);
      EXPECT_EQ(w[1], "tx");
      EXPECT_EQ(w[3], "to");
      // A lone object group has to serve twice; from two groups on, the objects must differ.
      if (objects == 1)
        EXPECT_TRUE(w[2] == "ob0" && w[4] == "ob0");
      else
        EXPECT_NE(w[2], w[4]);
    }
  }
}

TEST(ComposeSentence, ACircumstantialComplementComesOnlyBeforeATwoObjectVerb) {
  Generator g(withTwoObjectVerbs(3));
  for (int i = 0; i < 50; ++i) {
    // The offset skips "ss ". Comparing all the rest shows that the complement which ends
    // construction 3 is left out.
    EXPECT_EQ(shape(g.compose(3)).substr(3), "tx ob to ob");
    // This check and the next each compose a sentence of their own; the offset 6 skips "ci ss ".
    EXPECT_EQ(shape(g.compose(4)).substr(0, 2), "ci");
    EXPECT_EQ(shape(g.compose(4)).substr(6), "tx ob to ob");
  }
}

TEST(ComposeSentence, ALongPrepositionIsKeptWhole) {
  Generator g(withTwoObjectVerbs(2, "put*in the middle of the"));
  const std::string sentence = g.compose(2);
  // "ss0 put ob0 in the middle of the ob1 " takes 37 characters, less than a row of 40, so no
  // padding falls inside the searched text.
  EXPECT_NE(sentence.find(" put ob"), std::string::npos) << sentence;
  EXPECT_NE(sentence.find(" in the middle of the ob"), std::string::npos) << sentence;
}

// How many numbers of the generator one sentence takes, in each construction.
TEST(ComposeSentence, TakesOneDrawPerChoice) {
  struct Case {
    // Construction 4 takes six: complement, number, subject, verb, first object, second object.
    // Construction 3 takes five, because the complement it leaves out is not drawn either.
    uint8_t construction;
    int draws;  // number, then one per group (two objects: first, second)
  } cases[] = {{0, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 6}, {5, 3}, {6, 4}, {7, 4}, {8, 1}};
  for (const Case& c : cases) {
    Generator g(withTwoObjectVerbs(1));  // a single object: the second draw is never repeated
    // A copy from before the sentence. Once it is advanced by the expected count, both must give
    // the same next number; a draw too many or too few leaves them out of step.
    Random reference = g.program.production.random;
    g.compose(c.construction);
    for (int i = 0; i < c.draws; ++i) reference.next();
    EXPECT_EQ(g.program.production.random.next(), reference.next()) << "construction " << int(c.construction);
  }
}

// The sentence that the draws give, one draw per choice in sentence order: the number
// just before its subject, a verb before its attribute or objects, the first object
// before the preposition and the second one, drawn again while it repeats the first.
// Every category of the base holds `groups` groups, except the object complements, of
// which there are `objects`, and the transitive verbs of a base of two-object verbs,
// which hold one.
std::string sentenceFromDraws(uint8_t construction, Random draws, int groups, int objects, bool twoObjectVerbs) {
  // Takes one draw per call; a negative count stands for the usual number of groups.
  const auto pick = [&](const std::string& tag, int count = -1) {
    return tag + std::to_string(draws.below(static_cast<uint16_t>(count < 0 ? groups : count))) + " ";
  };
  std::string out;
  char number = 's';
  bool twoObjects = false;
  for (uint8_t element : ConstructionTable[construction]) {
    switch (element) {
      case SubjectElement:
        // With 1, 0, 2, 1 drawn for construction 2 on the plain base, the number is plural and the
        // text is "sp0 tp2 ob1 ".
        number = draws.below(2) ? 'p' : 's';
        out += pick(std::string("s") + number);
        break;
      case AttributiveVerbElement:
        out += pick(std::string("a") + number);
        out += pick("at");
        break;
      case TransitiveVerbElement:
        if (!twoObjectVerbs) {
          out += pick(std::string("t") + number);
          out += pick("ob", objects);
          break;
        }
        // The category holds one verb, so the result can only be 0, but the draw must be taken for
        // the later ones to stay in line.
        draws.below(1);
        twoObjects = true;
        {
          const auto count = static_cast<uint16_t>(objects);
          const uint16_t first = draws.below(count);
          // Drawn even when there is one object; only the repetition needs two, or it would never
          // end. Draws 1, 1, 2 among three objects give "tx ob1 to ob2 ".
          uint16_t second = draws.below(count);
          while (count >= 2 && second == first) second = draws.below(count);
          out += "tx ob" + std::to_string(first) + " to ob" + std::to_string(second) + " ";
        }
        break;
      case IntransitiveVerbElement:
        out += pick(std::string("i") + number);
        break;
      case CircumstantialElement:
        // The flag is set only once the verb is passed, so a complement before it is kept, and one
        // after it is skipped without a draw.
        if (!twoObjects) out += pick("ci");
        break;
      case UncutSentenceElement:
        out += pick("un");
        break;
      default:
        return out;
    }
  }
  return out;
}

// Repeatable texts depend on which choice each number of the generator goes to.
TEST(ComposeSentence, EachDrawGoesToItsChoiceInSentenceOrder) {
  for (bool twoObjectVerbs : {false, true}) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      Generator g(twoObjectVerbs ? withTwoObjectVerbs(3) : taggedGroups(3), seed);
      // The same generator runs through all constructions. Each expected sentence starts from its
      // current state, so a difference in one does not carry over to the next.
      for (uint8_t construction = 0; construction < ConstructionCount; ++construction) {
        // The two-object base keeps two groups of every other category.
        const int groups = twoObjectVerbs ? 2 : 3;
        // Passed by value before compose runs, so both work from the same numbers. Whole texts can
        // be compared because even "ci0 ss0 tx ob0 to ob1 " stays within one row, without padding.
        const std::string expected =
            sentenceFromDraws(construction, g.program.production.random, groups, 3, twoObjectVerbs);
        EXPECT_EQ(g.compose(construction), expected)
            << "construction " << int(construction) << ", seed " << seed << (twoObjectVerbs ? ", two objects" : "");
      }
    }
  }
}

TEST(ComposeSentence, TheLongestSentenceIsLaidOutWithoutLoss) {
  const std::string wide(38, 'w');
  std::vector<Group> groups;
  for (int c = 0; c < CategoryCount; ++c) groups.push_back({wide, static_cast<CategoryIndex>(c)});
  // There is still exactly one group per category, in category order, so a category serves as
  // index here. These verbs are also 38 characters long, star included.
  groups[TransitiveVerbSingular].text = groups[TransitiveVerbPlural].text = "g*" + std::string(36, 'p');
  // A second object as wide as the first but different, so that both can appear in the sentence.
  groups.push_back({std::string(37, 'o') + "x", ObjectComplement});
  Generator g(groups);
  const std::string sentence = g.compose(4);
  std::vector<std::string> w = words(sentence);
  // Complement, subject, "g", object, preposition, object: a word lost, split or run into the next
  // would change the count.
  ASSERT_EQ(w.size(), 6u) << sentence;
  EXPECT_EQ(std::vector<std::string>(w.begin(), w.begin() + 3), (std::vector<std::string>{wide, wide, "g"}));
  EXPECT_EQ(w[4], std::string(36, 'p'));
  EXPECT_NE(w[3], w[5]);
  for (std::size_t k = 1; k < sentence.size(); ++k) {
    if (sentence[k] != ' ' && sentence[k - 1] == ' ') {
      // k % 40 is the column where the word starts. After 38 letters and a space the next column
      // is 39, and 39 + 38 exceeds 40, so the next wide word has to wait for column 0 of the
      // following row.
      EXPECT_LE(k % 40 + wordLength(sentence.c_str() + k), 40u) << "word at " << k;
    }
  }
  EXPECT_EQ(sentence.back(), ' ');
}

}  // namespace
