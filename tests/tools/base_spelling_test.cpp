// The spelling and capitals of varilexe-base: the dictionary, the teacher's word list
// beside the source, and what a missing or broken dictionary does.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BaseTool.h"

namespace {

namespace fs = std::filesystem;

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class BaseSpelling : public WordBaseTool {
 protected:
  void SetUp() override {
    writeBytes(file("probe.txt"), sourceWith(0, ""));
    if (base({"compile", "probe.txt", "PROBE.VLX"}).output.find("sans Hunspell") != std::string::npos) {
      GTEST_SKIP() << "varilexe-base was built without Hunspell";
    }
  }
};

// A misspelt word, a name from the word list beside the source, a name the dictionary
// knows: only the misspelling is told, with its line and suggestions, and the base is
// still written unless --strict is asked for.
TEST_F(BaseSpelling, ReportsUnknownWordsWithSuggestionsAndAcceptsTheWordList) {
  std::string source = sourceWith(2, "Zorblax the tortoisse");
  source = source.substr(0, source.find("a cake")) + "a cake\nmy uncle's hat\n[COMPLEMENTS CIRCONSTANCIELS]\n" +
           "in London on Monday\n[PHRASES NON DECOUPEES]\nwhat a life!\n";
  writeBytes(file("lesson.txt"), source);
  writeBytes(file("lesson.mots"), "# names of the class\nZorblax\n");

  const auto compiled = base({"compile", "lesson.txt", "LESSON.VLX"});
  EXPECT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_NE(compiled.output.find("lesson.txt, ligne 2 : attention : mot inconnu du dictionnaire « tortoisse » "
                                 "(suggestions : tortoises, tortoise"),
            std::string::npos)
      << compiled.output;
  EXPECT_EQ(occurrences(compiled.output, "mot inconnu"), 1u) << compiled.output;
  EXPECT_NE(compiled.output.find("s'ajoute à lesson.mots"), std::string::npos);
  EXPECT_TRUE(fs::exists(file("LESSON.VLX")));

  fs::remove(file("LESSON.VLX"));
  const auto strict = base({"compile", "--strict", "lesson.txt", "LESSON.VLX"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.output.find("ligne 2 : erreur : mot inconnu du dictionnaire « tortoisse »"), std::string::npos);
  EXPECT_FALSE(fs::exists(file("LESSON.VLX")));

  // Without its word list the name is unknown too.
  fs::remove(file("lesson.mots"));
  const auto withoutList = base({"compile", "lesson.txt", "LESSON.VLX"});
  EXPECT_NE(withoutList.output.find("mot inconnu du dictionnaire « Zorblax »"), std::string::npos);
}

// check reads the groups of a base, which have no lines: the record and its text say
// where the word is. The word list is the one beside the base (or in sources/ beside
// it), or the one --mots names.
TEST_F(BaseSpelling, CheckSpellsTheGroupsOfABase) {
  writeBytes(file("lesson.txt"), sourceWith(20, "a colorful kite"));
  ASSERT_EQ(base({"compile", "lesson.txt", "LESSON.VLX"}).status, 0);
  const auto checked = base({"check", "LESSON.VLX"});
  EXPECT_EQ(checked.status, 0);
  EXPECT_NE(checked.output.find("LESSON.VLX, enregistrement 10 (« a colorful kite ») : attention : mot inconnu du "
                                "dictionnaire « colorful » (suggestion"),
            std::string::npos)
      << checked.output;
  EXPECT_EQ(base({"check", "--strict", "LESSON.VLX"}).status, 1);

  writeBytes(file("american.mots"), "colorful\n");
  EXPECT_EQ(base({"check", "--strict", "LESSON.VLX", "--mots", "american.mots"}).status, 0);
  // The sample bases keep their sources, and so their lists, in sources/ beside them.
  std::filesystem::create_directory(file("sources"));
  writeBytes(file("sources/LESSON.mots"), "colorful\n");
  EXPECT_EQ(base({"check", "--strict", "LESSON.VLX"}).status, 0);
  fs::remove(file("sources/LESSON.mots"));
  writeBytes(file("LESSON.mots"), "colorful\n");
  EXPECT_EQ(base({"check", "--strict", "LESSON.VLX"}).status, 0);
  // A list that was asked for and is not there is an error, not a silent miss.
  EXPECT_EQ(base({"check", "LESSON.VLX", "--mots", "nowhere.mots"}).status, 1);
}

TEST_F(BaseSpelling, AmericanDictionaryOnRequest) {
  writeBytes(file("us.txt"), sourceWith(20, "a colorful kite"));
  const auto american = base({"compile", "--strict", "--dictionnaire", "en_US", "us.txt", "US.VLX"});
  if (american.output.find("hunspell-en-us") != std::string::npos) GTEST_SKIP() << "hunspell-en-us is not installed";
  EXPECT_EQ(american.status, 0) << american.output;
  writeBytes(file("gb.txt"), sourceWith(20, "a colourful kite"));
  const auto british = base({"compile", "--dictionnaire", "en_US", "gb.txt", "GB.VLX"});
  EXPECT_NE(british.output.find("mot inconnu du dictionnaire « colourful »"), std::string::npos) << british.output;
}

// Capitals that English writes are accepted; those the program would double, or that a
// noun does not take, are told.
TEST_F(BaseSpelling, CapitalsOnlyWhereEnglishWritesThem) {
  struct Case {
    int line;
    std::string group;
    bool wrong;
  };
  const std::vector<Case> cases = {
      {2, "Peter", false},
      {2, "Mrs Brown", false},
      {2, "Uncle Tom", false},
      {2, "I", false},
      {2, "our English teacher", false},
      {2, "the French boy", false},
      {22, "on Saturday afternoon", false},
      {22, "in May", false},
      {22, "at Christmas", false},
      {22, "in London", false},
      {2, "Tom and his sister", false},
      {22, "in Room 12", false},
      {22, "on a Monday", false},
      {2, "The boy", true},
      {2, "the Boy", true},
      {22, "At school", true},
      {22, "in the Garden", true},
      {2, "THE BOY", true},
      {2, "my Uncle", true},
      {2, "a Dog", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    writeBytes(file("caps.txt"), sourceWith(c.line, c.group));
    const auto result = base({"compile", "caps.txt", "CAPS.VLX"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.find("majuscule") != std::string::npos, c.wrong) << result.output;
  }
}

// Whatever the dictionary files are, the check goes on without them and says so once;
// the other rules still hold (here a capital, which needs no dictionary to be wrong).
TEST_F(BaseSpelling, MissingOrBrokenDictionaryIsToldOnceAndTheCheckGoesOn) {
  std::string source = sourceWith(2, "The tortoisse");
  writeBytes(file("lesson.txt"), source);
  const fs::path dictionaries = file("dictionaries");
  fs::create_directory(dictionaries);
  const auto pair = [&](const std::string& name, const std::string& aff, const std::string& dic) {
    writeBytes(dictionaries / (name + ".aff"), aff);
    writeBytes(dictionaries / (name + ".dic"), dic);
    return (dictionaries / name).string();
  };
  std::string everyByte;
  for (int i = 0; i < 256 * 64; ++i) everyByte += static_cast<char>((i * 151 + i / 256) & 0xFF);

  const fs::path directoryDic = dictionaries / "directory";
  writeBytes(directoryDic.string() + ".aff", "SET UTF-8\n");
  fs::create_directory(directoryDic.string() + ".dic");
  const fs::path fifoAff = dictionaries / "fifo";
  ASSERT_EQ(::mkfifo((fifoAff.string() + ".aff").c_str(), 0644), 0);
  writeBytes(fifoAff.string() + ".dic", "1\nthe\n");
  const fs::path huge = dictionaries / "huge";
  writeBytes(huge.string() + ".aff", "SET UTF-8\n");
  writeBytes(huge.string() + ".dic", "1\nthe\n");
  fs::resize_file(huge.string() + ".dic", std::uintmax_t{65} << 20);  // sparse: no disk used

  const std::vector<std::pair<std::string, std::string>> cases = {
      {(dictionaries / "absent").string(), "absent.aff : fichier ou dossier introuvable"},
      {directoryDic.string(), "directory.dic : ce n'est pas un fichier ordinaire"},
      {fifoAff.string(), "fifo.aff : ce n'est pas un fichier ordinaire"},
      {huge.string(), "huge.dic : fichier de 65 Mo, trop grand"},
      {pair("empty", "", ""), "ne connaît pas les mots les plus courants"},
      {pair("noise", everyByte, everyByte), "ne connaît pas les mots les plus courants"},
      {"xx_XX", "xx_XX.aff : fichier ou dossier introuvable"},
  };
  for (const auto& [dictionary, problem] : cases) {
    SCOPED_TRACE(dictionary);
    const auto result = base({"compile", "lesson.txt", "LESSON.VLX", "--dictionnaire", dictionary});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(occurrences(result.output, "l'orthographe n'est pas vérifiée"), 1u) << result.output;
    EXPECT_NE(result.output.find(problem), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("ligne 2 : attention : majuscule à « The »"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("mot inconnu"), std::string::npos) << result.output;
    // A teacher who asks for every check gets an error: the spelling was not checked.
    EXPECT_EQ(base({"compile", "--strict", "lesson.txt", "L.VLX", "--dictionnaire", dictionary}).status, 1);
  }
}

// A dictionary of 130 bytes whose compound rule makes Hunspell try every way of cutting
// a long word (2^30 for these words, hours): the spelling of a file stops after its
// time (2 s here, 10 s unless the tests shorten it), says so where it stopped, and the
// other checks go on to the end.
TEST_F(BaseSpelling, ASlowDictionaryStopsWithinTheTimeOfAFile) {
  std::string rule;
  for (int i = 0; i < 30; ++i) rule += "a?";
  writeBytes(file("slow.aff"), "SET UTF-8\nCOMPOUNDMIN 1\nCOMPOUNDRULE 1\nCOMPOUNDRULE " + rule + "\n");
  writeBytes(file("slow.dic"), "3\nthe\nhouse\na/a\n");
  const std::string slowWord(31, 'a');
  std::string source = sourceWith(2, "the " + slowWord);
  source.replace(source.find("the girls"), 9, "the Girls");  // line 4, a capital that needs no dictionary
  writeBytes(file("lesson.txt"), source);
  const auto result = runCommand("env",
                                 {"VARILEXE_SPELLING_SECONDS=2", "timeout", "120", toolPath("varilexe-base").string(),
                                  "compile", "lesson.txt", "LESSON.VLX", "--dictionnaire", file("slow").string()},
                                 dir_.path());
  EXPECT_EQ(result.status, 0) << "124 is the tool still at work after 120 s\n" << result.output;
  EXPECT_NE(result.output.find("lesson.txt, ligne 2 : attention : l'orthographe n'est vérifiée que jusqu'ici : le "
                               "dictionnaire a pris plus de 2 secondes pour ce fichier"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("ligne 4 : attention : majuscule à « Girls »"), std::string::npos) << result.output;
  EXPECT_EQ(readBytes(file("LESSON.VLX")).size(), 12u * 42);
}

// Any bytes in the word list: its lines that are not UTF-8 are told and left out, the
// others still count.
TEST_F(BaseSpelling, WordListOfAnyBytesIsReadWithoutFailing) {
  std::string list = "Zorblax\n";
  for (int i = 0; i < 256; ++i) list += std::string(1, static_cast<char>(i)) + "x\n";
  list += std::string(100000, '\xFF') + "\n" + std::string("\0\0\r\n", 4) + "  Quibble \r\n";
  writeBytes(file("lesson.mots"), list);
  writeBytes(file("lesson.txt"), sourceWith(2, "Zorblax and Quibble"));
  const auto result = base({"compile", "lesson.txt", "LESSON.VLX"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output.find("mot inconnu"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(" de lesson.mots n'est pas en UTF-8 : ses mots sont ignorés"), std::string::npos)
      << result.output;
}

}  // namespace
