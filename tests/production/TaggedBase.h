#pragma once
// Small word bases for the production tests. Each group's text starts with a tag
// naming its category and number ("ss" singular subject, "tp" plural transitive verb,
// ...) followed by a digit, so that a composed sentence tells how it was made.

#include <array>
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "state/Program.h"
#include "support/ScriptedProgram.h"

namespace tagged {

constexpr std::array<const char*, CategoryCount> Tags = {"ss", "sp", "as", "ap", "ts", "tp",
                                                         "is", "ip", "at", "ob", "ci", "un"};

struct Group {
  std::string text;
  CategoryIndex category;
};

// perCategory groups in every category; each text is its tag, its index and
// filler(category, index) letters 'x'.
template <typename Filler>
std::vector<Group> groups(int perCategory, bool withUncut, Filler filler) {
  std::vector<Group> out;
  for (int c = 0; c < CategoryCount; ++c) {
    if (c == UncutSentence && !withUncut) continue;
    for (int i = 0; i < perCategory; ++i)
      out.push_back({Tags[c] + std::to_string(i) + std::string(filler(c, i), 'x'), static_cast<CategoryIndex>(c)});
  }
  return out;
}

inline std::vector<Group> groups(int perCategory, bool withUncut = true) {
  return groups(perCategory, withUncut, [](int, int) { return 0; });
}

inline void fillBase(Program& program, const std::vector<Group>& groups) {
  std::string bytes;
  for (const Group& g : groups) bytes += wordBaseRecord(g.text, CategoryCodeTable[g.category]);
  std::memcpy(program.wordBase.buffer.data(), bytes.data(), bytes.size());
  program.wordBase.byteCount = static_cast<uint16_t>(bytes.size());
  program.wordBase.groupCount = static_cast<uint16_t>(groups.size());
  checkCategories(program.wordBase, program.categoryList, program.noUncutSentences);
}

inline std::vector<std::string> words(const std::string& sentence) {
  std::istringstream in(sentence);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The tags of a sentence's groups: "ss3 tp1xx ob0 to ob2 " gives "ss tp ob to ob"
// (a preposition stays whole).
inline std::string shape(const std::string& sentence) {
  std::string out;
  for (const std::string& w : words(sentence)) {
    const bool tag = w.size() > 2 && std::isdigit(static_cast<unsigned char>(w[2]));
    out += (out.empty() ? "" : " ") + (tag ? w.substr(0, 2) : w);
  }
  return out;
}

// The shape without the number of subjects and verbs ("ss ap at" gives "s a at"):
// one pattern per construction.
inline std::string pattern(const std::string& sentence) {
  std::string out;
  for (const std::string& w : words(shape(sentence))) {
    const bool numbered =
        w.size() == 2 && (w[1] == 's' || w[1] == 'p') && std::string("sati").find(w[0]) != std::string::npos;
    out += (out.empty() ? "" : " ") + (numbered ? w.substr(0, 1) : w);
  }
  return out;
}

}  // namespace tagged
