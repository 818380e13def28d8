// The review commands of varilexe-base: "pairs" lists every pair of groups that the
// generator can put side by side, "sample --lignes" names the source lines of each
// sentence's groups. Counts are checked against a count made by hand on a small base.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BaseTool.h"
#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

// Line numbers below refer to this text.
const std::vector<std::string> SmallLines = {
    "[SUJETS (singulier)]",                // 1
    "the boy",                             // 2
    "my aunt",                             // 3
    "[SUJETS (pluriel)]",                  // 4
    "the girls",                           // 5
    "[VERBES AVEC ATTRIBUT (singulier)]",  // 6
    "is",                                  // 7
    "[VERBES AVEC ATTRIBUT (pluriel)]",    // 8
    "are",                                 // 9
    "[VERBES TRANSITIFS (singulier)]",     // 10
    "gives*to",                            // 11
    "reads",                               // 12
    "[VERBES TRANSITIFS (pluriel)]",       // 13
    "see",                                 // 14
    "[VERBES INTRANSITIFS (singulier)]",   // 15
    "sleeps",                              // 16
    "[VERBES INTRANSITIFS (pluriel)]",     // 17
    "sleep",                               // 18
    "[ATTRIBUTS]",                         // 19
    "happy",                               // 20
    "[COMPLEMENTS D'OBJET]",               // 21
    "a cake",                              // 22
    "books",                               // 23
    "a red apple",                         // 24
    "[COMPLEMENTS CIRCONSTANCIELS]",       // 25
    "at school",                           // 26
    "in the evening",                      // 27
    "[PHRASES NON DECOUPEES]",             // 28
    "what a life",                         // 29
};

// Counted by hand: subjects and verbs 2 x (1 + 2 + 1) + 1 x (1 + 1 + 1); 2 attributive
// verbs x 1 attribute; 1 attribute x 2 complements; 3 transitive verbs x 3 objects;
// 3 objects x 2 complements (after reads and see); gives*to with 3 x 2 ordered objects;
// 2 complements x 3 subjects; 2 intransitive verbs x 2 complements. Two apart: 2
// one-object verbs x 3 objects x 2 complements; 2 attributive verbs x 1 attribute x 2
// complements; 2 x 2 x 3 + 1 x 1 x 3 subjects, verbs and objects; 2 x 1 x 1 + 1 x 1 x 1
// subjects, verbs and attributes; no verb with a negation or a frequency.
constexpr const char* SmallCounts =
    "SMALL.VLX : 46 paires : sujet-verbe 11, verbe-attribut 2, attribut-complement 2, verbe-objet 9, "
    "objet-complement 6, deux-objets 6, complement-sujet 6, intransitif-complement 4 ; groupes éloignés : "
    "verbe-objet-complement 12, verbe-attribut-complement 4, sujet-objet 15, sujet-attribut 3, forme-complement 0\n";

class ReviewTool : public WordBaseTool {
 protected:
  void SetUp() override { compileSource(SmallLines, "SMALL"); }
};

TEST_F(ReviewTool, CountsEveryKindOfPairAsCountedByHandAndListsAsManyAsItCounts) {
  const auto counted = base({"pairs", "SMALL.VLX", "--compte"});
  EXPECT_EQ(counted.status, 0);
  EXPECT_EQ(counted.output, SmallCounts);

  const auto listed = base({"pairs", "SMALL.VLX"});
  ASSERT_EQ(listed.status, 0) << listed.output;
  const auto lines = linesOf(listed.output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0] + "\n", SmallCounts);
  EXPECT_EQ(lines[1], "Les groupes sont repérés par leur ligne dans SMALL.txt.");
  // Under each heading "[kind] title : N paires", N pair lines.
  std::vector<std::pair<std::string, int>> perKind;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].starts_with("["))
      perKind.push_back({lines[i], 0});
    else if (lines[i].starts_with("ligne"))
      ++perKind.back().second;
  }
  const std::vector<std::pair<std::string, int>> expected = {
      {"[sujet-verbe] sujet et verbe : 11 paires", 11},
      {"[verbe-attribut] verbe et attribut : 2 paires", 2},
      {"[attribut-complement] attribut et complément circonstanciel : 2 paires", 2},
      {"[verbe-objet] verbe et complément d'objet : 9 paires", 9},
      {"[objet-complement] complément d'objet et complément circonstanciel : 6 paires", 6},
      {"[deux-objets] les deux compléments d'objet d'un verbe qui en prend deux : 6 paires", 6},
      {"[complement-sujet] complément circonstanciel en tête et sujet : 6 paires", 6},
      {"[intransitif-complement] verbe intransitif et complément circonstanciel : 4 paires", 4},
      {"[verbe-objet-complement] verbe et complément circonstanciel, avec chaque complément d'objet entre eux : 12 "
       "phrases",
       12},
      {"[verbe-attribut-complement] verbe et complément circonstanciel, avec chaque attribut entre eux : 4 phrases", 4},
      {"[sujet-objet] sujet et complément d'objet, avec chaque verbe transitif entre eux : 15 phrases", 15},
      {"[sujet-attribut] sujet et attribut, avec chaque verbe avec attribut entre eux : 3 phrases", 3},
      {"[forme-complement] forme du verbe (négation, adverbe de fréquence) et complément circonstanciel : 0 phrase", 0},
  };
  EXPECT_EQ(perKind, expected);
}

// The shortest sentence around each pair, as the generator builds it: the shortest
// subject and verb of a number that the construction allows (the first one of equal
// length), the second object of gives*to the shortest other one, the capital.
TEST_F(ReviewTool, ShowsEachPairOfAKindInTheShortestSentenceWithTheLinesOfItsGroups) {
  struct Case {
    std::string kind;
    std::string pairs;
  };
  const std::vector<Case> cases = {
      {"verbe-attribut", "lignes 7 et 20 : The boy is happy\nlignes 9 et 20 : The girls are happy\n"},
      {"verbe-objet",
       "lignes 11 et 22 : The boy gives a cake to books\n"
       "lignes 11 et 23 : The boy gives books to a cake\n"
       "lignes 11 et 24 : The boy gives a red apple to books\n"
       "lignes 12 et 22 : The boy reads a cake\n"
       "lignes 12 et 23 : The boy reads books\n"
       "lignes 12 et 24 : The boy reads a red apple\n"
       "lignes 14 et 22 : The girls see a cake\n"
       "lignes 14 et 23 : The girls see books\n"
       "lignes 14 et 24 : The girls see a red apple\n"},
      {"deux-objets",
       "lignes 11, 22 et 23 : The boy gives a cake to books\n"
       "lignes 11, 22 et 24 : The boy gives a cake to a red apple\n"
       "lignes 11, 23 et 22 : The boy gives books to a cake\n"
       "lignes 11, 23 et 24 : The boy gives books to a red apple\n"
       "lignes 11, 24 et 22 : The boy gives a red apple to a cake\n"
       "lignes 11, 24 et 23 : The boy gives a red apple to books\n"},
      // Only a one-object verb takes a complement after its object.
      {"objet-complement",
       "lignes 22 et 26 : The boy reads a cake at school\n"
       "lignes 22 et 27 : The boy reads a cake in the evening\n"
       "lignes 23 et 26 : The boy reads books at school\n"
       "lignes 23 et 27 : The boy reads books in the evening\n"
       "lignes 24 et 26 : The boy reads a red apple at school\n"
       "lignes 24 et 27 : The boy reads a red apple in the evening\n"},
      {"complement-sujet",
       "lignes 26 et 2 : At school the boy sleeps\n"
       "lignes 26 et 3 : At school my aunt sleeps\n"
       "lignes 26 et 5 : At school the girls sleep\n"
       "lignes 27 et 2 : In the evening the boy sleeps\n"
       "lignes 27 et 3 : In the evening my aunt sleeps\n"
       "lignes 27 et 5 : In the evening the girls sleep\n"},
      {"attribut-complement",
       "lignes 20 et 26 : The boy is happy at school\nlignes 20 et 27 : The boy is happy in the evening\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const auto listed = base({"pairs", "SMALL.VLX", "--kind", c.kind});
    EXPECT_EQ(listed.status, 0);
    const auto lines = linesOf(listed.output);
    ASSERT_GE(lines.size(), 4u) << listed.output;
    EXPECT_EQ(lines[0] + "\n", SmallCounts);
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(lines[3].starts_with("[" + c.kind + "] "));
    std::string pairs;
    for (std::size_t i = 4; i < lines.size(); ++i) pairs += lines[i] + "\n";
    EXPECT_EQ(pairs, c.pairs);
  }
  const auto bare = base({"pairs", "SMALL.VLX", "--kind", "verbe-attribut", "--phrases"});
  EXPECT_EQ(bare.output,
            std::string(SmallCounts) +
                "\n[verbe-attribut] verbe et attribut : 2 paires\nThe boy is happy\nThe girls are happy\n");
}

// Without the base's own source the groups are named by their rank in the base; a
// source that gives another base names no line, since its lines would be other groups.
TEST_F(ReviewTool, NamesTheRecordsWhenTheSourceIsMissingOrGivesAnotherBase) {
  fs::copy_file(file("SMALL.VLX"), file("BARE.VLX"));
  writeBytes(file("OTHER.txt"), sourceWith(0, ""));
  struct Case {
    std::vector<std::string> arguments;
    std::string note;
  };
  const std::vector<Case> cases = {
      {{"pairs", "BARE.VLX", "--kind", "verbe-attribut"},
       "BARE.VLX : pas de texte source BARE.txt à côté de la base ni dans le dossier sources (--source le donne) : "
       "les lignes des groupes sont inconnues ; les groupes sont repérés par leur rang dans la base."},
      {{"pairs", "SMALL.VLX", "--kind", "verbe-attribut", "--source", "OTHER.txt"},
       "SMALL.VLX : OTHER.txt ne donne pas cette base (recompilez-la) : les lignes des groupes sont inconnues ; les "
       "groupes sont repérés par leur rang dans la base."},
  };
  for (const auto& c : cases) {
    const auto listed = base(c.arguments);
    EXPECT_EQ(listed.status, 0);
    const auto lines = linesOf(listed.output);
    ASSERT_EQ(lines.size(), 6u) << listed.output;
    EXPECT_EQ(lines[1], c.note);
    EXPECT_EQ(lines[4], "groupes 4 et 11 : The boy is happy");
    EXPECT_EQ(lines[5], "groupes 5 et 11 : The girls are happy");
  }
  // With the base in a folder of its own, its source is found in "sources" beside it.
  fs::create_directories(file("bases/sources"));
  fs::copy_file(file("SMALL.VLX"), file("bases/SMALL.VLX"));
  fs::copy_file(file("SMALL.txt"), file("bases/sources/SMALL.txt"));
  const auto found = base({"pairs", "bases/SMALL.VLX", "--kind", "verbe-attribut"});
  EXPECT_NE(found.output.find("\nlignes 7 et 20 : The boy is happy\n"), std::string::npos) << found.output;
}

TEST_F(ReviewTool, CountsThePairsOfEmptyAndHugeCategoriesAndRefusesWhatIsNotABase) {
  // A file that is not a base: the same message as check gives.
  const auto checked = base({"check", "SMALL.txt"});
  const auto paired = base({"pairs", "SMALL.txt"});
  EXPECT_EQ(paired.status, 1);
  EXPECT_EQ(paired.status, checked.status);
  EXPECT_EQ(paired.output, checked.output);

  // An empty category: the program makes no sentence, so there is no pair.
  writeBytes(file("EMPTY.VLX"), "");
  writeBytes(file("PART.VLX"), records(1, "the boy", 0x00) + records(1, "sleeps", 0x30));
  for (const std::string name : {"EMPTY.VLX", "PART.VLX"}) {
    const auto empty = base({"pairs", name});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.output, name +
                                " : 0 paire : sujet-verbe 0, verbe-attribut 0, attribut-complement 0, verbe-objet 0, "
                                "objet-complement 0, deux-objets 0, complement-sujet 0, intransitif-complement 0 ; "
                                "groupes éloignés : verbe-objet-complement 0, verbe-attribut-complement 0, sujet-objet "
                                "0, sujet-attribut 0, forme-complement 0\n" +
                                name +
                                " : base incomplète, le programme n'en fait aucune phrase, donc aucune paire (voir "
                                "check)\n");
  }

  // 761 groups, the most the program reads: 375 two-object verbs and 377 objects; the
  // 40 verbs beyond 32000 bytes are never read.
  const std::string huge = records(1, "the boy", 0x00) + records(1, "the girls", 0x02) + records(1, "is", 0x10) +
                           records(1, "are", 0x12) + records(375, "gives*to", 0x20) + records(1, "see", 0x22) +
                           records(1, "sleeps", 0x30) + records(1, "sleep", 0x32) + records(1, "happy", 0x40) +
                           records(377, "a cake", 0x50) + records(1, "at school", 0x60) + records(40, "gives*to", 0x20);
  writeBytes(file("HUGE.VLX"), huge);
  const auto counted = base({"pairs", "HUGE.VLX", "--compte"});
  EXPECT_EQ(counted.status, 0);
  const uint64_t twoObjects = 375ull * 377 * 376;
  EXPECT_EQ(counted.output, "HUGE.VLX : " + std::to_string(380 + 2 + 1 + 376 * 377 + 377 + twoObjects + 2 + 2) +
                                " paires : sujet-verbe 380, verbe-attribut 2, attribut-complement 1, verbe-objet " +
                                std::to_string(376 * 377) + ", objet-complement 377, deux-objets " +
                                std::to_string(twoObjects) +
                                ", complement-sujet 2, intransitif-complement 2 ; groupes éloignés : "
                                "verbe-objet-complement 377, verbe-attribut-complement 2, sujet-objet " +
                                std::to_string(376 * 377) + ", sujet-attribut 2, forme-complement 0\n");
  const auto oneKind = base({"pairs", "HUGE.VLX", "--kind", "objet-complement"});
  EXPECT_EQ(oneKind.status, 0);
  const auto lines = linesOf(oneKind.output);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("groupes "); }), 377);

  const auto unknown = base({"pairs", "SMALL.VLX", "--kind", "sujet"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.output.find("sorte de paires inconnue « sujet » ; les sortes sont sujet-verbe, "),
            std::string::npos)
      << unknown.output;
}

// The sentence made of the groups at these lines of a source ("lignes 2, 11, 22 et 23"):
// a two-object verb's core, its first object, its second preposition, the second object.
std::string sentenceAt(const std::vector<std::string>& source, const std::string& places) {
  std::istringstream numbers(places.substr(places.find("ligne")));
  std::string sentence;
  std::string preposition;
  bool afterStar = false;
  for (std::string word; numbers >> word;) {
    if (word.starts_with("ligne") || word == "et") continue;
    if (word.ends_with(",")) word.pop_back();
    std::string text = source.at(std::stoi(word) - 1);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    const auto star = text.find('*');
    if (star != std::string::npos) {
      preposition = text.substr(star + 1);
      text.resize(star);
    }
    sentence += (sentence.empty() ? "" : " ") + text;
    if (afterStar) sentence += " " + preposition;
    afterStar = star != std::string::npos;
  }
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 32);
  return sentence;
}

TEST_F(ReviewTool, SampleWithLinesNamesTheLinesOfEachSentencesGroups) {
  const auto plain = base({"sample", "SMALL.VLX", "--count", "60", "--seed", "5"});
  ASSERT_EQ(plain.status, 0);
  const auto withLines = base({"sample", "SMALL.VLX", "--count", "60", "--seed", "5", "--lignes"});
  ASSERT_EQ(withLines.status, 0);
  const auto sentences = linesOf(plain.output);
  const auto lines = linesOf(withLines.output);
  ASSERT_EQ(lines.size(), 2 * sentences.size());
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    EXPECT_EQ(lines[2 * i], sentences[i]);
    EXPECT_EQ(sentenceAt(SmallLines, lines[2 * i + 1]), sentences[i]) << lines[2 * i + 1];
  }
  // Without the source: said once, in French, before the same sentences.
  fs::remove(file("SMALL.txt"));
  const auto unknown = base({"sample", "SMALL.VLX", "--count", "60", "--seed", "5", "--lignes"});
  EXPECT_EQ(unknown.status, 0);
  EXPECT_EQ(unknown.output,
            "SMALL.VLX : pas de texte source SMALL.txt à côté de la base ni dans le dossier sources (--source le "
            "donne) : les lignes des groupes sont inconnues\n" +
                plain.output);
  const auto misplaced = base({"sample", "SMALL.VLX", "--source", "SMALL.txt"});
  EXPECT_EQ(misplaced.status, 2);
}

// The lines are those of the groups the generator drew, on every sample base: each
// sentence is made of the groups at its lines.
TEST(SampleLines, AreTheGroupsOfEachSentenceOnEverySampleBase) {
  int bases = 0;
  for (const auto& entry : fs::directory_iterator(sourceDir() / "data")) {
    const fs::path& path = entry.path();
    if (path.extension() != ".VLX" || path.stem() == "INCOMPLE") continue;
    SCOPED_TRACE(path.filename());
    const auto sampled = runCommand(toolPath("varilexe-base").string(),
                                    {"sample", path.string(), "--count", "1000", "--seed", "11", "--lignes"}, ".");
    EXPECT_EQ(sampled.status, 0);
    const auto lines = linesOf(sampled.output);
    ASSERT_EQ(lines.size(), 2000u);
    const auto source = linesOf(readBytes(sourceDir() / "data" / "sources" / (path.stem().string() + ".txt")));
    for (std::size_t i = 0; i < lines.size(); i += 2) {
      ASSERT_EQ(sentenceAt(source, lines[i + 1]), lines[i]) << lines[i + 1];
    }
    ++bases;
  }
  EXPECT_GE(bases, 8);
}

}  // namespace
