// The word-base loader and the category functions on arbitrary bytes: the bytes are
// written to a file of a drive and loaded as any base would be, then every category is
// selected and every listed group's text taken, each record from a copy of exactly its
// own 42 bytes so that a read past a record is a sanitizer report.

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzMachine.h"
#include "wordbase/WordBase.h"

namespace {

// The drive's folder, under TMPDIR (which fuzz/run-fuzzers.sh points into the build
// tree), removed when the fuzzer ends.
class TemporaryDrive {
 public:
  TemporaryDrive() : path_((std::filesystem::temp_directory_path() / "varilexe-fuzz-base-XXXXXX").string()) {
    if (mkdtemp(path_.data()) == nullptr) fuzzFailure("no temporary directory");
  }
  ~TemporaryDrive() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDrive(const TemporaryDrive&) = delete;
  TemporaryDrive& operator=(const TemporaryDrive&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& driveRoot() {
  static const TemporaryDrive drive;
  return drive.path();
}

void writeBase(const uint8_t* data, std::size_t size) {
  std::ofstream out(driveRoot() + "/FUZZ.VLX", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void checkLoaded(const WordBase& base, const uint8_t* data, std::size_t size) {
  const std::size_t expected = std::min<std::size_t>(size, MaxBaseBytes);
  fuzzCheck(base.byteCount == expected, "the loader reads the whole file up to 32000 bytes");
  fuzzCheck(base.groupCount == expected / RecordBytes, "one group per whole record");
  fuzzCheck(std::memcmp(base.buffer.data(), data, expected) == 0, "the buffer holds the file's bytes");
}

void checkGroupText(const WordGroup& record) {
  // A heap copy of just this record: reading past it is an overflow report.
  const auto alone = std::make_unique<WordGroup>(record);
  const std::string text = groupText(*alone);
  fuzzCheck(text.size() <= MaxGroupText, "a group's text has at most 38 characters");
  fuzzCheck(text.find('\0') == std::string::npos, "a group's text ends at its first zero byte");
  fuzzCheck(std::memcmp(text.data(), record.text, text.size()) == 0, "a group's text is its record's text");
}

// Returns how many groups the category holds.
int checkCategory(const WordBase& base, CategoryList& list, CategoryIndex category) {
  selectCategory(base, list, category);
  const uint8_t code = CategoryCodeTable[category];
  int expected = 0;
  for (int i = 0; i < base.groupCount; ++i) expected += base.group(i).categoryCode == code;
  fuzzCheck(list.count == expected, "the list holds every group of its category");
  const auto* first = reinterpret_cast<const uint8_t*>(base.buffer.data());
  const uint8_t* previous = nullptr;
  for (int k = 0; k < list.count; ++k) {
    const auto* entry = reinterpret_cast<const uint8_t*>(list.entries[k]);
    const std::ptrdiff_t offset = entry - first;
    fuzzCheck(offset >= 0 && offset % RecordBytes == 0 && offset / RecordBytes < base.groupCount,
              "a listed group is one of the base's records");
    fuzzCheck(entry > previous, "the list keeps the base's order");
    fuzzCheck(list.entries[k]->categoryCode == code, "a listed group carries its category's code");
    checkGroupText(*list.entries[k]);
    previous = entry;
  }
  return list.count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzMachine machine;
  static bool drivesSet = [] {
    machine.files().setDriveRoot('C', driveRoot());
    machine.files().selectDrive('C');
    return true;
  }();
  (void)drivesSet;

  writeBase(data, size);
  auto base = std::make_unique<WordBase>();
  loadWordBase(machine.files(), *base, "fuzz.vlx");
  checkLoaded(*base, data, size);

  auto list = std::make_unique<CategoryList>();
  bool everyCategoryBut11 = true;
  bool uncutEmpty = false;
  for (int c = 0; c < CategoryCount; ++c) {
    const int count = checkCategory(*base, *list, static_cast<CategoryIndex>(c));
    if (count == 0 && c < UncutSentence) everyCategoryBut11 = false;
    if (count == 0 && c == UncutSentence) uncutEmpty = true;
  }
  bool noUncutSentences = !uncutEmpty;
  const bool complete = checkCategories(*base, *list, noUncutSentences);
  fuzzCheck(complete == everyCategoryBut11, "a base is complete when categories 0 to 10 each hold a group");
  if (complete) fuzzCheck(noUncutSentences == uncutEmpty, "the flag of a base without uncut sentences");
  return 0;
}
