// The kinds of "pairs" that join groups two apart through each group between them, on a
// base whose counts differ from kind to kind, and the abridged list of a long kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BaseTool.h"

namespace {

// Line numbers below refer to this text.
const std::vector<std::string> FarLines = {
    "[SUJETS (singulier)]",                // 1
    "the boy",                             // 2
    "my aunt",                             // 3
    "Tom",                                 // 4
    "[SUJETS (pluriel)]",                  // 5
    "the girls",                           // 6
    "[VERBES AVEC ATTRIBUT (singulier)]",  // 7
    "is",                                  // 8
    "isn't",                               // 9
    "[VERBES AVEC ATTRIBUT (pluriel)]",    // 10
    "are never",                           // 11
    "[VERBES TRANSITIFS (singulier)]",     // 12
    "often reads",                         // 13
    "never swaps*for",                     // 14
    "[VERBES TRANSITIFS (pluriel)]",       // 15
    "don't like",                          // 16
    "[VERBES INTRANSITIFS (singulier)]",   // 17
    "never sleeps",                        // 18
    "[VERBES INTRANSITIFS (pluriel)]",     // 19
    "sleep",                               // 20
    "[ATTRIBUTS]",                         // 21
    "happy",                               // 22
    "tired",                               // 23
    "[COMPLEMENTS D'OBJET]",               // 24
    "books",                               // 25
    "a cake",                              // 26
    "stamps",                              // 27
    "old maps",                            // 28
    "[COMPLEMENTS CIRCONSTANCIELS]",       // 29
    "at school",                           // 30
    "today",                               // 31
    "in the evening",                      // 32
};

class DistantPairs : public WordBaseTool {
 protected:
  void SetUp() override { compileSource(FarLines, "FAR"); }

  // The lines under the heading of one kind.
  std::vector<std::string> listed(const std::vector<std::string>& arguments) {
    const auto run = base(arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    const auto lines = linesOf(run.output);
    const auto heading = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.starts_with("["); });
    if (heading == lines.end()) return {};
    return {heading + 1, lines.end()};
  }
};

// Counted by hand. Verb and complement across the object: one-object verbs, 1 + 1, x 4
// objects x 3 complements; across the attribute: (2 + 1) attributive verbs x 2 x 3.
// Subject and object: 3 subjects x 2 verbs x 4 objects + 1 x 1 x 4; subject and
// attribute: 3 x 2 x 2 + 1 x 1 x 2. Forms: isn't, never (three verbs), often, don't,
// each with 3 complements.
TEST_F(DistantPairs, ListsEachCombinationOnceAndAsManyAsTheCountSays) {
  const auto counted = base({"pairs", "FAR.VLX", "--compte"});
  EXPECT_EQ(counted.status, 0);
  EXPECT_NE(counted.output.find(" ; groupes éloignés : verbe-objet-complement 24, verbe-attribut-complement 18, "
                                "sujet-objet 28, sujet-attribut 14, forme-complement 12\n"),
            std::string::npos)
      << counted.output;
  const std::map<std::string, std::size_t> counts = {{"verbe-objet-complement", 24},
                                                     {"verbe-attribut-complement", 18},
                                                     {"sujet-objet", 28},
                                                     {"sujet-attribut", 14},
                                                     {"forme-complement", 12}};
  for (const auto& [kind, count] : counts) {
    SCOPED_TRACE(kind);
    const auto lines = listed({"pairs", "FAR.VLX", "--kind", kind});
    EXPECT_EQ(lines.size(), count);
    // Each line names other groups: no combination comes twice.
    std::set<std::string> places;
    for (const auto& line : lines) places.insert(line.substr(0, line.find(" : ")));
    EXPECT_EQ(places.size(), count);
  }
}

// The sentences around each: the shortest subject of the verb's number, the shortest
// attribute or object where the pair leaves it; a form's verbs take turns, a two-object
// verb takes the complement in front.
TEST_F(DistantPairs, ShowsEachFormWithEachComplementAndTheGroupBetweenInFull) {
  EXPECT_EQ(listed({"pairs", "FAR.VLX", "--kind", "forme-complement"}),
            (std::vector<std::string>{
                "lignes 9 et 30 : Tom isn't happy at school",
                "lignes 9 et 31 : Tom isn't happy today",
                "lignes 9 et 32 : Tom isn't happy in the evening",
                "lignes 11 et 30 : The girls are never happy at school",
                "lignes 31 et 14 : Today Tom never swaps books for a cake",
                "lignes 18 et 32 : Tom never sleeps in the evening",
                "lignes 13 et 30 : Tom often reads books at school",
                "lignes 13 et 31 : Tom often reads books today",
                "lignes 13 et 32 : Tom often reads books in the evening",
                "lignes 16 et 30 : The girls don't like books at school",
                "lignes 16 et 31 : The girls don't like books today",
                "lignes 16 et 32 : The girls don't like books in the evening",
            }));
  const auto acrossAttribute = listed({"pairs", "FAR.VLX", "--kind", "verbe-attribut-complement"});
  ASSERT_EQ(acrossAttribute.size(), 18u);
  EXPECT_EQ(acrossAttribute[0], "lignes 8, 22 et 30 : Tom is happy at school");
  EXPECT_EQ(acrossAttribute[5], "lignes 8, 23 et 32 : Tom is tired in the evening");
  EXPECT_EQ(acrossAttribute[17], "lignes 11, 23 et 32 : The girls are never tired in the evening");
  // A two-object verb meets the subject with its first object, and takes no complement.
  const auto subjectObject = listed({"pairs", "FAR.VLX", "--kind", "sujet-objet", "--phrases"});
  ASSERT_EQ(subjectObject.size(), 28u);
  EXPECT_EQ(subjectObject[1], "The boy never swaps books for a cake");
  EXPECT_EQ(subjectObject[27], "The girls don't like old maps");
  for (const auto& line : listed({"pairs", "FAR.VLX", "--kind", "verbe-objet-complement"})) {
    EXPECT_EQ(line.find("swaps"), std::string::npos) << line;
  }
}

// Subjects and objects of a long list, the verb between them read from the places.
struct Abridged {
  std::set<std::pair<int, int>> ends;
  std::set<int> middles;
  std::size_t lines = 0;
};

Abridged readPlaces(const std::vector<std::string>& lines) {
  Abridged read;
  for (const auto& line : lines) {
    int subject = 0;
    int verb = 0;
    int object = 0;
    if (std::sscanf(line.c_str(), "groupes %d, %d et %d :", &subject, &verb, &object) != 3) continue;
    read.ends.insert({subject, object});
    read.middles.insert(verb);
    ++read.lines;
  }
  return read;
}

// 20 + 1 subjects, 10 + 1 transitive verbs and 20 objects: 4020 sentences, over the
// length of a list one reads, so one line per subject and object, each verb between.
TEST_F(DistantPairs, AbridgesALongListToOneLinePerPairWithEveryGroupBetweenAndSaysSo) {
  std::string bytes;
  for (int i = 0; i < 20; ++i) bytes += recordOf("subject " + std::to_string(i), 0x00);
  bytes += recordOf("the girls", 0x02) + recordOf("is", 0x10) + recordOf("are", 0x12);
  for (int i = 0; i < 10; ++i) bytes += recordOf("sees " + std::to_string(i), 0x20);
  bytes += recordOf("see", 0x22) + recordOf("sleeps", 0x30) + recordOf("sleep", 0x32) + recordOf("happy", 0x40);
  for (int i = 0; i < 20; ++i) bytes += recordOf("object " + std::to_string(i), 0x50);
  bytes += recordOf("at school", 0x60);
  writeBytes(file("LONG.VLX"), bytes);

  const auto run = base({"pairs", "LONG.VLX", "--kind", "sujet-objet"});
  const auto lines = linesOf(run.output);
  ASSERT_GE(lines.size(), 4u) << run.output;
  EXPECT_EQ(lines[3],
            "[sujet-objet] sujet et complément d'objet, avec chaque verbe transitif entre eux : 4020 phrases ; liste "
            "abrégée : 420 phrases, une pour chaque sujet et chaque complément d'objet, avec d'une phrase à l'autre "
            "un autre verbe (--toutes les écrit toutes)");
  const Abridged abridged = readPlaces(lines);
  EXPECT_EQ(abridged.lines, 420u);
  EXPECT_EQ(abridged.ends.size(), 420u);
  EXPECT_EQ(abridged.middles.size(), 11u);

  const auto every = base({"pairs", "LONG.VLX", "--kind", "sujet-objet", "--toutes"});
  const auto everyLines = linesOf(every.output);
  ASSERT_GE(everyLines.size(), 4u);
  EXPECT_EQ(everyLines[3],
            "[sujet-objet] sujet et complément d'objet, avec chaque verbe transitif entre eux : 4020 phrases");
  EXPECT_EQ(readPlaces(everyLines).lines, 4020u);
  // The short kinds of the same base stay whole.
  EXPECT_EQ(readPlaces(linesOf(base({"pairs", "LONG.VLX", "--kind", "sujet-attribut"}).output)).lines, 21u);
}

}  // namespace
