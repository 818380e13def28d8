/*
 * Builds word bases in memory, writes them to a temporary directory standing for drive C: and
 * loads them through the machine's DosFileSystem. The tests then check the group count, the
 * category check and the selection of one category into a list. A base is a run of 42-byte
 * records, each ending in its category code. The last test passes bytes straight to
 * isWordBaseFile, without a drive.
 */
#include <gtest/gtest.h>

#include "machines/scripted/ScriptedMachine.h"
#include "platform/dos/DosFileSystem.h"
#include "support/ScriptedProgram.h"
#include "wordbase/WordBase.h"
#include "wordbase/WordBaseCheck.h"

namespace {

// One group of every category but those listed as missing.
std::string baseWithout(std::initializer_list<int> missing) {
  std::string bytes;
  for (int i = 0; i < CategoryCount; ++i)
    if (std::find(missing.begin(), missing.end(), i) == missing.end())
      bytes += wordBaseRecord("group " + std::to_string(i), CategoryCodeTable[i]);
  return bytes;
}

// The base and the list live through a whole test, so a second load also shows whether anything of
// the first one remains.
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
  // At most 32000 bytes are loaded, and 32000 / 42 gives 761 whole records with 38 bytes left
  // over. Likewise 42 * 3 + 41 bytes give 3 groups, the fourth being one byte short.
  const std::pair<std::size_t, int> cases[] = {{0, 0}, {41, 0}, {42, 1}, {42 * 3 + 41, 3}, {32000, 761}, {100000, 761}};
  for (auto [bytes, groups] : cases) {
    load(std::string(bytes, '\x70'));
    EXPECT_EQ(base.byteCount, std::min<std::size_t>(bytes, 32000));
    EXPECT_EQ(base.groupCount, groups) << bytes;
  }
}

TEST_F(WordBaseTest, MissingFileGivesAnEmptyBaseThatFailsTheCheck) {
  // A complete base is loaded first, so that the check would pass if the failed load left the old
  // groups in place.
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
  // The flag started as true, so this shows that the check also clears it, not only sets it.
  EXPECT_FALSE(noUncut);
  load(baseWithout({UncutSentence}));
  EXPECT_TRUE(checkCategories(base, list, noUncut));
  EXPECT_TRUE(noUncut);
  // Each category has a single group in these bases, so leaving one out empties it.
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
  // The three entries of the previous selection are gone: each selection starts the list afresh.
  EXPECT_EQ(list.count, 0);
  // Records with unknown codes still count as groups; they are only left out of the selections.
  EXPECT_EQ(base.groupCount, 10);
}

TEST_F(WordBaseTest, ACategoryCanHoldEveryGroupOfTheLargestBase) {
  std::string bytes;
  for (int i = 0; i < 761; ++i) bytes += wordBaseRecord("the dog", 0x50);
  load(bytes);
  selectCategory(base, list, ObjectComplement);
  EXPECT_EQ(list.count, 761);
  // Entries point into the base instead of holding copies, so a list must be selected again after
  // another load.
  EXPECT_EQ(list.entries[760], &base.group(760));
}

TEST_F(WordBaseTest, ATextWithoutTerminatorStopsAt38Characters) {
  std::string record(42, 'x');
  // Only the last byte, the category code, differs from 'x'; a read that went past the 38
  // characters would give a longer text.
  record[41] = 0x50;
  load(record + wordBaseRecord("next", 0x50));
  EXPECT_EQ(groupText(base.group(0)), std::string(38, 'x'));
}

TEST_F(WordBaseTest, ALaterSmallerBaseShowsOnlyItsOwnGroups) {
  std::string big;
  for (int i = 0; i < 500; ++i) big += wordBaseRecord("big", 0x60);
  load(big);
  // This leaves 12 groups where there were 500; a selection that ran past groupCount could still
  // meet the old records.
  load(baseWithout({}));
  selectCategory(base, list, CircumstantialComplement);
  EXPECT_EQ(base.groupCount, 12);
  EXPECT_EQ(list.count, 1);
}

// What may go on drive D: of the browser as a base: any file of whole records, complete
// or not, and nothing else that ends in .VLX.
TEST(WordBaseFile, IsAFileOfRecordsWithTheirEndsAndCategories) {
  const std::string whole = baseWithout({});
  std::string unknownCode = whole;
  // Index 83 is the last byte of the second record, its category code.
  unknownCode[2 * RecordBytes - 1] = 0x41;
  // Whole copies are added until the limit is reached, so the stray bytes appended below lie
  // entirely beyond it.
  std::string full;
  while (full.size() < MaxBaseBytes) full += whole;
  std::string noEnd = whole;
  // Replaces the second record's text by as many 'x', with no terminator; the length is unchanged,
  // so the later records stay in place.
  noEnd.replace(RecordBytes, sizeof(WordGroup::text), sizeof(WordGroup::text), 'x');
  const std::vector<std::pair<std::string, bool>> cases = {
      {whole, true},
      {baseWithout({3, 7}), true},  // incomplete, but a base: the program says so itself
      {whole + "tail", true},       // bytes after the last record are never read
      {whole.substr(0, RecordBytes - 1), false},
      {"", false},
      {std::string(300, 'a'), false},  // a text
      {unknownCode, false},
      {noEnd, false},
      {full + std::string(100, '\x01'), true},  // beyond what the program reads
  };
  for (const auto& [bytes, isBase] : cases) EXPECT_EQ(isWordBaseFile(bytes), isBase) << bytes.substr(0, 60);
}

}  // namespace
