#pragma once
// The word base: 42-byte records of English word groups filed under twelve
// categories, read whole from a .VLX file, and the one list of the groups of a category.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class DosFileSystem;

struct WordGroup {
  char text[39];  // zero-terminated inside the field: at most 38 characters
  uint8_t reserved[2];
  uint8_t categoryCode;
};
static_assert(sizeof(WordGroup) == 42);

enum CategoryIndex : uint8_t {
  SubjectSingular = 0,
  SubjectPlural = 1,
  AttributiveVerbSingular = 2,
  AttributiveVerbPlural = 3,
  TransitiveVerbSingular = 4,
  TransitiveVerbPlural = 5,
  IntransitiveVerbSingular = 6,
  IntransitiveVerbPlural = 7,
  Attribute = 8,
  ObjectComplement = 9,
  CircumstantialComplement = 10,
  UncutSentence = 11,
};
constexpr int CategoryCount = 12;

constexpr std::array<uint8_t, CategoryCount> CategoryCodeTable = {0x00, 0x02, 0x10, 0x12, 0x20, 0x22,
                                                                  0x30, 0x32, 0x40, 0x50, 0x60, 0x70};

constexpr int MaxBaseBytes = 32000;
constexpr int RecordBytes = 42;
constexpr int MaxGroups = MaxBaseBytes / RecordBytes;  // 761
constexpr int MaxGroupText = 38;

struct WordBase {
  std::array<uint8_t, MaxBaseBytes> buffer{};
  uint16_t byteCount = 0;
  uint16_t groupCount = 0;

  const WordGroup& group(int index) const {
    return *reinterpret_cast<const WordGroup*>(buffer.data() + static_cast<std::ptrdiff_t>(index) * RecordBytes);
  }
};

// A category may hold every group of a base, so the list has a slot for each and a
// 16-bit count.
struct CategoryList {
  std::array<const WordGroup*, MaxGroups> entries{};
  uint16_t count = 0;
};

// The text of a group, never more than 38 characters even when its record lacks the
// terminator.
std::string groupText(const WordGroup& group);

// Reads at most 32000 bytes of the file named baseFileName in the current directory.
// A file that cannot be opened or read gives an empty base.
void loadWordBase(DosFileSystem& files, WordBase& base, const std::string& baseFileName);
void selectCategory(const WordBase& base, CategoryList& list, CategoryIndex category);
// True when categories 0 to 10 each hold a group; sets noUncutSentences.
bool checkCategories(const WordBase& base, CategoryList& list, bool& noUncutSentences);
