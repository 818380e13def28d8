#pragma once
// The text form of a word base, the one teachers write and read: UTF-8, a heading line
// naming each category in brackets, then one group a line.
//
//   # a comment
//   [SUJETS (singulier)]
//   the little boy
//   [VERBES TRANSITIFS (singulier)]
//   gives*to
//
// Blank lines and lines that start with "#" are ignored, and spaces around a group are
// dropped. A heading may come back: its groups then follow those already given. A line
// between double quotes is taken exactly as it stands inside them, which is how a group
// that starts with "#" or "[" or has spaces at its ends is written.

#include <string>
#include <string_view>
#include <vector>

#include "wordbase/WordBaseCheck.h"

struct SourceGroup {
  std::string text;  // code page 437
  CategoryIndex category = SubjectSingular;
  int line = 0;
};

struct ParsedSource {
  std::vector<SourceGroup> groups;  // in the order of the source, which is the order of the file
  std::vector<Diagnostic> diagnostics;
};

// Reads a source and applies every rule of a word base to it; places are line numbers.
ParsedSource parseWordBaseSource(std::string_view utf8, bool allowEmpty);

// The 42-byte records of the groups, in order, with the reserved bytes and everything
// after each terminator zero.
std::string encodeWordBase(const std::vector<SourceGroup>& groups);

// The text form of the bytes of a .VLX file, in file order, so that compiling it gives
// the same records back. Records whose code is outside the table become comments.
std::string listWordBase(std::string_view bytes, std::string_view fileName);
