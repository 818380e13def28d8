#include <gtest/gtest.h>

#include "machines/scripted/ScriptedMachine.h"
#include "platform/dos/DosFileSystem.h"
#include "support/ScriptedProgram.h"
#include "wordbase/WordBase.h"

namespace {

// One group of every category but those listed as missing.
std::string baseWithout(std::initializer_list<int> missing) {
  std::string bytes;
  for (int i = 0; i < CategoryCount; ++i)
    if (std::find(missing.begin(), missing.end(), i) == missing.end())
      bytes += wordBaseRecord("group " + std::to_string(i), CategoryCodeTable[i]);
  return bytes;
}

struct WordBaseTest : ::testing::Test {
  ScriptedMachine machine;
  TemporaryDirectory drive;
  WordBase base;
  CategoryList list;

  WordBaseTest() {
    machine.files().setDriveRoot('C', drive.path().string());
    machine.files().selectDrive('C');
  }
  void load(const std::string& bytes) {
    drive.write("BASE.VLX", bytes);
    loadWordBase(machine.files(), base, "BASE.VLX");
  }
};

TEST_F(WordBaseTest, GroupCountIgnoresAnIncompleteLastRecord) {
  const std::pair<std::size_t, int> cases[] = {{0, 0}, {41, 0}, {42, 1}, {42 * 3 + 41, 3}, {32000, 761}, {100000, 761}};
  for (auto [bytes, groups] : cases) {
    load(std::string(bytes, '\x70'));
    EXPECT_EQ(base.byteCount, std::min<std::size_t>(bytes, 32000));
    EXPECT_EQ(base.groupCount, groups) << bytes;
  }
}

TEST_F(WordBaseTest, MissingFileGivesAnEmptyBaseThatFailsTheCheck) {
  load(baseWithout({}));
  loadWordBase(machine.files(), base, "NOTHERE.VLX");
  EXPECT_EQ(base.groupCount, 0);
  bool noUncut = true;
  EXPECT_FALSE(checkCategories(base, list, noUncut));
  EXPECT_EQ(list.count, 0);
}

TEST_F(WordBaseTest, CheckFailsOnAnyEmptyCategoryButUncutSentences) {
  bool noUncut = true;
  load(baseWithout({}));
  EXPECT_TRUE(checkCategories(base, list, noUncut));
  EXPECT_FALSE(noUncut);
  load(baseWithout({UncutSentence}));
  EXPECT_TRUE(checkCategories(base, list, noUncut));
  EXPECT_TRUE(noUncut);
  for (int missing = 0; missing < UncutSentence; ++missing) {
    load(baseWithout({missing}));
    EXPECT_FALSE(checkCategories(base, list, noUncut)) << missing;
  }
  load(baseWithout({AttributiveVerbPlural, IntransitiveVerbPlural}));
  EXPECT_FALSE(checkCategories(base, list, noUncut));
}

TEST_F(WordBaseTest, SelectionKeepsFileOrderAndIgnoresUnknownCodes) {
  std::string bytes;
  for (int i = 0; i < 10; ++i) {
    const bool object = i == 2 || i == 5 || i == 9;
    bytes += wordBaseRecord("g" + std::to_string(i), object ? 0x50 : (i % 2 ? 0x01 : 0x41));
  }
  load(bytes);
  selectCategory(base, list, ObjectComplement);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(groupText(*list.entries[0]), "g2");
  EXPECT_EQ(groupText(*list.entries[1]), "g5");
  EXPECT_EQ(groupText(*list.entries[2]), "g9");
  selectCategory(base, list, CircumstantialComplement);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(base.groupCount, 10);
}

TEST_F(WordBaseTest, ACategoryCanHoldEveryGroupOfTheLargestBase) {
  std::string bytes;
  for (int i = 0; i < 761; ++i) bytes += wordBaseRecord("the dog", 0x50);
  load(bytes);
  selectCategory(base, list, ObjectComplement);
  EXPECT_EQ(list.count, 761);
  EXPECT_EQ(list.entries[760], &base.group(760));
}

TEST_F(WordBaseTest, ATextWithoutTerminatorStopsAt38Characters) {
  std::string record(42, 'x');
  record[41] = 0x50;
  load(record + wordBaseRecord("next", 0x50));
  EXPECT_EQ(groupText(base.group(0)), std::string(38, 'x'));
}

TEST_F(WordBaseTest, ALaterSmallerBaseShowsOnlyItsOwnGroups) {
  std::string big;
  for (int i = 0; i < 500; ++i) big += wordBaseRecord("big", 0x60);
  load(big);
  load(baseWithout({}));
  selectCategory(base, list, CircumstantialComplement);
  EXPECT_EQ(base.groupCount, 12);
  EXPECT_EQ(list.count, 1);
}

}  // namespace
