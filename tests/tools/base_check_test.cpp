// The word-base checks as a library: bytes in, records and messages out, with a
// dictionary of the test's own, as a front without files (a web page) uses them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BaseTool.h"
#include "base/BaseCheck.h"
#include "base/Speller.h"
#include "base/VisibleText.h"

namespace {

// Knows the words of the fixture source and a few names; among its suggestions, words
// never offered to a class, and a name with capitals inside.
class ListSpeller : public Speller {
 public:
  bool knows(const std::string& word) override { return words_.count(word) || names_.count(word); }
  bool knowsWithCapital(const std::string& word) override { return names_.count(word) > 0; }
  std::vector<std::string> suggestions(const std::string& word) override {
    ++suggested;
    return {word.substr(1), "Willies", "cake", "TortoiseSVN", "wee-willy", "boy", "girl"};
  }
  int suggested = 0;

 private:
  std::set<std::string> words_ = {"the",   "boy",   "girls", "is",   "are", "gives",  "to",   "see", "sleeps",
                                  "sleep", "happy", "a",     "cake", "at",  "school", "what", "life"};
  std::set<std::string> names_ = {"Peter"};
};

TEST(BaseCheckLibrary, CompilesASourceWithMessagesBesideItsLines) {
  ListSpeller speller;
  CheckSettings settings;
  settings.speller = &speller;
  settings.wordListName = "lesson.mots";
  settings.wordListBytes = "# the class\nZorblax\n";
  const CompiledBase compiled = compileSource(sourceWith(2, "Peter and Zorblax and fish"), settings);
  EXPECT_EQ(compiled.records.size(), 12u * 42);
  EXPECT_EQ(compiled.report.errors, 0);
  EXPECT_EQ(compiled.report.warnings, 2);  // "and", told once, and "fish"
  EXPECT_TRUE(compiled.report.unknownWords);
  EXPECT_EQ(sourceMessages("lesson.txt", compiled.report),
            "lesson.txt, ligne 2 : attention : mot inconnu du dictionnaire « and » (suggestions : nd, cake, boy)\n"
            "lesson.txt, ligne 2 : attention : mot inconnu du dictionnaire « fish » (suggestions : ish, cake, boy)\n");

  settings.strict = true;
  const CompiledBase strict = compileSource(sourceWith(2, "Peter and Zorblax and fish"), settings);
  EXPECT_TRUE(strict.records.empty());
  EXPECT_EQ(strict.report.errors, 2);
}

// Suggestions cost time: they are made for the messages that are shown, once a word.
TEST(BaseCheckLibrary, SuggestionsOnlyForShownMessages) {
  ListSpeller speller;
  CheckSettings settings;
  settings.speller = &speller;
  std::string groups;
  // 150 words twice, in groups that differ (a group written twice has a warning of its own).
  for (int i = 0; i < 300; ++i) {
    groups += std::string(i < 150 ? "the q" : "a q") + char('a' + i % 150 / 26) + char('a' + i % 26) + "x\n";
  }
  const CheckReport report = compileSource(sourceWith(2, groups), settings).report;
  EXPECT_EQ(report.warnings, 300);
  EXPECT_EQ(speller.suggested, 100);
}

TEST(BaseCheckLibrary, VisibleTextEscapesWhatWouldActOnATerminal) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain « café » text", "plain « café » text"},
      {"line\nend", "line\nend"},
      {"\x1B[2J", "\\x1B[2J"},
      {"tab\there\r", "tab\\x09here\\x0D"},
      {"\x7F", "\\x7F"},
      {"\xC2\x9B"
       "31m",
       "\\u009B31m"},
      {"abc\xE2\x80\xAE"
       "def",
       "abc\\u202Edef"},
      {"\xE2\x81\xA6"
       "x"
       "\xE2\x81\xA9",
       "\\u2066x\\u2069"},
      {"\xE2\x80\x8F", "\\u200F"},
      {"caf\xE9", "caf\\xE9"},
      {"\xC0\xAF", "\\xC0\\xAF"},           // overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {std::string("a\0b", 3), "a\\x00b"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(visibleText(text), shown) << shown;
}

}  // namespace
