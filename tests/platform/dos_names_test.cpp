#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/DosName.h"
#include "platform/dos/DosNamePattern.h"

namespace {

struct NameCase {
  std::string host;
  std::string dos;  // empty: the host name needs an alias
};

TEST(DosNames, HostNamesThatReadAsDosNamesKeepThemInUpperCase) {
  const std::vector<NameCase> cases = {
      {"lecon.vlx", "LECON.VLX"},
      {"LECON.VLX", "LECON.VLX"},
      {"a", "A"},
      {"12345678.123", "12345678.123"},
      {"{~}!#$%&.'()", "{~}!#$%&.'()"},
      {"-@^_`", "-@^_`"},
      {"\xC3\xA9t\xC3\xA9.vlx", "\x90T\x90.VLX"},  // é is 0x82, its capital É 0x90
      {"\xC3\x9Cn\xC3\xAF", "\x9ANI"},             // Ü, and ï, which has no capital
      {"123456789.vlx", ""},
      {"abc.vlxx", ""},
      {"a.b.c", ""},
      {"abc.", ""},
      {".profile", ""},
      {".", ""},
      {"", ""},
      {"my file.vlx", ""},
      {"a+b", ""},
      {"a;b", ""},
      {"a[b]", ""},
      {"\xE2\x82\xAC.vlx", ""},  // € is not in code page 437
      {"\xE2\x98\xBA", ""},      // ☺ is code 0x01, a control byte
      {"\xC2\xA0", ""},          // the non-breaking space 0xFF
      {"\xC3", ""},              // a sequence cut short
      {"\xE9t\xE9.vlx", ""},     // Latin-1, not UTF-8
      {"\xC0\xAF", ""},          // an overlong "/"
      {"\xED\xA0\x80", ""},      // a surrogate
  };
  for (const NameCase& c : cases) EXPECT_EQ(exactDosName(c.host), c.dos) << "host name \"" << c.host << "\"";
}

TEST(DosNames, EveryByteAfterALetterEitherFitsOrGetsAValidAlias) {
  const std::string allowedAscii = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&'()-@^_`{}~";
  for (int byte = 0; byte < 256; ++byte) {
    const std::string host = std::string("x") + static_cast<char>(byte);
    const bool fits = byte < 0x80 && allowedAscii.find(static_cast<char>(byte)) != std::string::npos;
    const std::string expected = fits ? dosUpperCase(host) : std::string();
    EXPECT_EQ(exactDosName(host), expected) << "byte " << byte;
    const std::string name = assignDosNames({host})[0];
    EXPECT_TRUE(isDosName(name)) << "byte " << byte << " gave \"" << name << "\"";
  }
}

// Every code of the code page's upper half that has a case, as DOS upper-cases it; the
// ASCII letters, and whatever has no case, are as they were.
TEST(DosNames, UpperCaseFollowsTheCodePage) {
  const std::string lower =
      "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x91\x93\x94\x95\x96\x97\x98\xA0\xA1\xA2\xA3\xA4";
  // ü é â ä à å ç ê ë è ï î ì æ ô ö ò û ù ÿ á í ó ú ñ
  const std::string upper =
      "\x9A\x90"
      "A\x8E"
      "A\x8F\x80"
      "EEEIII\x92"
      "O\x99"
      "OUUYAIOU\xA5";
  EXPECT_EQ(dosUpperCase(lower), upper);
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<char>(code);
    const bool hasCase = (code >= 'a' && code <= 'z') || lower.find(byte) != std::string::npos;
    if (!hasCase) {
      EXPECT_EQ(dosUpperCase(std::string(1, byte)), std::string(1, byte)) << "code " << code;
    }
    if (code >= 0x80 && code != 0xFF) {
      EXPECT_EQ(isDosNameByte(static_cast<uint8_t>(code)), !hasCase) << "code " << code;
    }
  }
  EXPECT_EQ(dosUpperCase("lecon"), "LECON");
}

struct AliasCase {
  std::vector<std::string> hostNames;  // sorted, as a directory reading gives them
  std::vector<std::string> dosNames;
};

TEST(DosNames, AliasesTakeTheFirstCharactersANumberAndTheExtension) {
  const std::vector<AliasCase> cases = {
      {{"Long Lesson File.vlx"}, {"LONGLE~1.VLX"}},
      {{"Long Lesson A.vlx", "Long Lesson B.vlx"}, {"LONGLE~1.VLX", "LONGLE~2.VLX"}},
      // A real name that looks like an alias keeps it; the alias takes the next number.
      {{"LONGLE~1.VLX", "Long Lesson File.vlx"}, {"LONGLE~1.VLX", "LONGLE~2.VLX"}},
      // Names that differ only by case: the first keeps the name.
      {{"LECON.VLX", "Lecon.vlx", "lecon.vlx"}, {"LECON.VLX", "LECON~1.VLX", "LECON~2.VLX"}},
      {{"archive.tar.gz"}, {"ARCHIV~1.GZ"}},
      {{"data.json"}, {"DATA~1.JSO"}},
      {{".bashrc"}, {"BASHRC~1"}},
      {{"a b"}, {"AB~1"}},
      {{"\xE2\x82\xAC\xE2\x82\xAC"}, {"~1"}},
      {{"r\xC3\xA9sum\xC3\xA9 de cours.vlx"}, {"R\x90SUM\x90~1.VLX"}},
      {{"na\xC3\xAFve\xE2\x82\xAC.vlx"}, {"NAIVE~1.VLX"}},
      {{"\xC3\xA9l\xC3\xA8ve \xC3\xA9t\xC3\xA9.vlx"}, {"\x90LEVE\x90~1.VLX"}},  // élève été,
      {{"bad\xFF\xFEname.v\x01lx"}, {"BADNAM~1.VLX"}},
  };
  for (const AliasCase& c : cases) EXPECT_EQ(assignDosNames(c.hostNames), c.dosNames) << c.hostNames[0];
}

TEST(DosNames, TenOrMoreAliasesShortenTheirStart) {
  std::vector<std::string> hosts;
  for (int i = 1; i <= 12; ++i)
    hosts.push_back("file name " + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt");
  const std::vector<std::string> names = assignDosNames(hosts);
  EXPECT_EQ(names[0], "FILENA~1.TXT");
  EXPECT_EQ(names[8], "FILENA~9.TXT");
  EXPECT_EQ(names[9], "FILEN~10.TXT");
  EXPECT_EQ(names[11], "FILEN~12.TXT");
}

struct PatternCase {
  std::string pattern;
  std::string name;
  bool matches;
};

TEST(DosNames, PatternsMatchAsTheDirectorySearchDoes) {
  const std::vector<PatternCase> cases = {
      {"*.*", "LECON.VLX", true},
      {"*.*", "README", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.VLX", "LECON.VLX", true},
      {"*.vlx", "LECON.VLX", true},
      {"*.VLX", "lecon.vlx", true},
      {"*.VLX", "LECON.TXT", false},
      {"*.VLX", "VLX", false},
      {"*.VLX", "LECON.VL", false},
      {"*.VLX", "..", false},
      {"*", "README", true},
      {"*", "LECON.VLX", false},
      {"L?CON.VLX", "LECON.VLX", true},
      {"LE?.VLX", "LE.VLX", true},
      {"LE?.VLX", "LEX.VLX", true},
      {"LE?.VLX", "LECO.VLX", false},
      {"LE*ON.VLX", "LEXXXX.VLX", true},  // what follows "*" in its part is ignored
      {"*.V*", "A.VLX", true},
      {"*.V*", "A.V", true},
      {"*.V*", "A.X", false},
      {"????????.???", "ABCDEFGH.IJK", true},
      {"???.*", "ABCD.X", false},
      {"LECON.VLX", "LECON.VLX", true},
      {"LECON", "LECON.VLX", false},
      {"\x82*.*", "\x90T\x90.VLX", true},  // é and É
      {"\x90*.*", "\x82T\x82.VLX", true},
      {"\x8A*.*", "E.VLX", true},  // è has no capital but E
      {"\x8A*.*", "\x90.VLX", false},
      {"\xE1*.*", "S.VLX", false},  // ß, like the Greek letters, has no case
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(DosNamePattern(c.pattern).matches(c.name), c.matches) << c.pattern << " against " << c.name;
}

}  // namespace
