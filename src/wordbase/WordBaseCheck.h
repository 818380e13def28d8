#pragma once
// The rules a word base must follow, shared by the word-base tool (on its text sources
// and on .VLX files) and by anything else that wants to know whether a base is sound.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "wordbase/WordBase.h"

struct Diagnostic {
  enum class Severity { Error, Warning };
  Severity severity = Severity::Error;
  int place = 0;        // source line or record number, from 1; 0 for the whole file
  std::string message;  // UTF-8, in French like every text the teachers read
  // What the message is about, in a few French words ("texte trop long"): the tools
  // count and cap the messages of one kind together, however their texts differ.
  std::string kind;
};

// The French name of a category, as word-base sources head it: "SUJETS (singulier)".
std::string_view categoryName(CategoryIndex category);

bool hasErrors(const std::vector<Diagnostic>& diagnostics);

// The category that records carry this code for, or -1 when no category does.
int categoryOfCode(uint8_t code);

// Authoring tools never write more groups than this into a file.
constexpr int MaxAuthoredGroups = 700;
// An uncut sentence is produced as it stands, so it must stay short.
constexpr int MaxUncutSentenceLength = 33;

// The rules on the code page 437 text of one group filed under category.
void checkGroupText(std::string_view text, CategoryIndex category, int place, std::vector<Diagnostic>& out);

// A group given twice in one category is drawn twice as often: a warning at the second,
// naming the first by its place ("ligne 12", "enregistrement 12").
struct PlacedGroup {
  std::string_view text;  // code page 437
  CategoryIndex category;
  int place;
};
void checkRepeatedGroups(const std::vector<PlacedGroup>& groups, std::string_view placeName,
                         std::vector<Diagnostic>& out);

// Every category except the uncut sentences must hold a group, or production refuses
// the base. allowEmpty turns these errors into warnings, for a base that is incomplete
// on purpose.
void checkCategoryCounts(const std::array<int, CategoryCount>& counts, bool allowEmpty, std::vector<Diagnostic>& out);

// Whether the bytes of a file read as a word base: at least one whole record, and every
// record the program reads ends its text with a zero and carries a category's code. A
// text, a picture or an empty file under a .VLX name is no base.
bool isWordBaseFile(std::string_view bytes);

// Every rule on the bytes of a .VLX file; places are record numbers.
std::vector<Diagnostic> checkWordBaseFile(std::string_view bytes, bool allowEmpty);
