// The teachers' word-base tool, run as a command: compile, list and check.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BaseTool.h"

namespace {

TEST_F(WordBaseTool, CompilesChecksAndListsAValidSource) {
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  const auto compiled = base({"compile", "lesson.txt", "LESSON.VLX"});
  ASSERT_EQ(compiled.status, 0) << compiled.output;
  const std::string bytes = readBytes(file("LESSON.VLX"));
  // One record of 42 bytes comes out per group, in source order and with no header: 12 × 42 = 504
  // bytes.
  ASSERT_EQ(bytes.size(), 12u * 42);
  EXPECT_EQ(bytes.substr(std::size_t{4} * 42, 42),
            recordOf("gives*to", 0x20));  // zero after the text and in reserved bytes
  EXPECT_EQ(bytes.substr(std::size_t{11} * 42, 42), recordOf("what a life!", 0x70));

  const auto checked = base({"check", "LESSON.VLX"});
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_NE(checked.output.find("VERBES TRANSITIFS (singulier)         1"), std::string::npos) << checked.output;

  const auto listed = base({"list", "LESSON.VLX"});
  ASSERT_EQ(listed.status, 0);
  EXPECT_NE(listed.output.find("\n[COMPLEMENTS D'OBJET]\na cake\n"), std::string::npos) << listed.output;
}

// A source whose headings come back and whose groups need quotes comes back from the
// listing as the same records, in the same order.
TEST_F(WordBaseTool, ListThenCompileGivesTheSameFile) {
  // Four groups are added after the twelve, under two headings already used. Quotes keep what a
  // bare line could not show as part of the group: the blanks around " the man " and the "#" that
  // would otherwise open a comment. The second heading is written with small letters, an accent
  // and two spaces, and must still be recognised.
  std::string source = sourceWith(0, "");
  source += "[SUJETS (singulier)]\nPeter\n\" the man \"\n\"# one\"\n[Compléments  d'objet]\nun café\n";
  writeBytes(file("first.txt"), source);
  ASSERT_EQ(base({"compile", "first.txt", "FIRST.VLX"}).status, 0);
  const auto listed = base({"list", "FIRST.VLX"});
  ASSERT_EQ(listed.status, 0);
  // The listing is fed back unedited, so its headings, quotes and UTF-8 text must all be valid
  // source. Comparing the two binary files then catches a lost group, a changed order or a wrong
  // category.
  writeBytes(file("second.txt"), listed.output);
  const auto again = base({"compile", "second.txt", "SECOND.VLX"});
  ASSERT_EQ(again.status, 0) << again.output << listed.output;
  EXPECT_EQ(readBytes(file("SECOND.VLX")), readBytes(file("FIRST.VLX")));
  // Twelve groups, then three subjects, put "un café" sixteenth, at index 15. Its seven characters
  // take seven bytes here, whereas the UTF-8 source needs eight.
  EXPECT_EQ(readBytes(file("FIRST.VLX")).substr(std::size_t{15} * 42, 7),
            std::string("un caf\x82", 7));  // é in code page 437
}

// One change to the valid source and the message it must cause. Both the tests of errors and those
// of warnings build their tables from it.
struct BadSource {
  // Counted from 1, as in the tool's messages; an even line holds a group and an odd one a
  // heading.
  int line;
  // May hold several lines, which push down the rest of the source, or a "#" comment, which takes
  // the group or heading away.
  std::string replacement;
  std::string expected;  // the diagnostic, from the line number on
};

TEST_F(WordBaseTool, RefusesEachBrokenRuleNamingItsLine) {
  const std::vector<BadSource> cases = {
      {2, "the boy with the long red scarf and the hat", "ligne 2 : erreur : texte de 43 caractères, 38 au plus"},
      {24, "what a lovely day it is today, Ann",
       "ligne 24 : erreur : phrase non découpée de 34 caractères, 33 au plus"},
      {18, "hap*py", "ligne 18 : erreur : « * » ailleurs que dans un verbe transitif"},
      {10, "gives*to*for", "ligne 10 : erreur : plus d'une « * »"},
      {10, "gives * to", "ligne 10 : erreur : espace à côté de « * »"},
      {10, "*to",
       "ligne 10 : erreur : « * » entre le verbe et la préposition du second complément, par exemple swaps*for"},
      {20, "a cake for 5 €", "ligne 20 : erreur : caractère « € » (U+20AC) absent de la page de codes 437"},
      {20, "the teacher’s cake",
       "ligne 20 : erreur : caractère « ’ » (U+2019) absent de la page de codes 437 : utiliser l'apostrophe droite"},
      {20, "a\tcake", "ligne 20 : erreur : tabulation"},
      {20, "a c\xFFke", "ligne 20 : erreur : texte qui n'est pas en UTF-8"},
      {20, "\"\"", "ligne 20 : erreur : groupe vide"},
      {19, "[COMPLEMENTS DOBJET]", "ligne 19 : erreur : catégorie inconnue [COMPLEMENTS DOBJET]"},
      {1, "# no heading", "ligne 2 : erreur : groupe avant le premier titre"},
      {16, "# none", "bad.txt : erreur : la catégorie « VERBES INTRANSITIFS (pluriel) » est vide"},
      {2,
       [] {
         std::string many;
         for (int i = 0; i < 690; ++i) many += "the boy\n";
         return many;
       }(),
       "bad.txt : erreur : 701 groupes, 700 au plus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    writeBytes(file("bad.txt"), sourceWith(c.line, c.replacement));
    const auto result = base({"compile", "bad.txt", "BAD.VLX"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
    // The cases share one output name, so a base written by one refused source would also show up
    // in the cases after it.
    EXPECT_FALSE(std::filesystem::exists(file("BAD.VLX")));
  }
}

// Three failures at different stages: a faulty source, a destination folder that does not exist,
// and a destination that cannot be replaced. A teacher's previous base must survive the first, and
// none may leave a partial file behind.
TEST_F(WordBaseTool, AFailedCompileLeavesTheOldBaseAndNoTemporaryFile) {
  writeBytes(file("BASE.VLX"), "old bytes");
  writeBytes(file("bad.txt"), sourceWith(18, "hap*py"));
  EXPECT_EQ(base({"compile", "bad.txt", "BASE.VLX"}).status, 1);
  EXPECT_EQ(readBytes(file("BASE.VLX")), "old bytes");
  writeBytes(file("good.txt"), sourceWith(0, ""));
  EXPECT_EQ(base({"compile", "good.txt", "missing/BASE.VLX"}).status, 1);
  std::filesystem::create_directory(file("TAKEN.VLX"));  // the rename over it fails
  EXPECT_EQ(base({"compile", "good.txt", "TAKEN.VLX"}).status, 1);
  // The four entries are BASE.VLX, bad.txt, good.txt and the TAKEN.VLX folder; a leftover
  // temporary file would make five.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 4);
}

TEST_F(WordBaseTool, WarnsAboutCapitalsAndPunctuationButCompiles) {
  std::string source = sourceWith(2, "The boy");
  source = source.substr(0, source.find("at school")) + "at school, early\n[PHRASES NON DECOUPEES]\n" +
           "What a lovely day it is today Ann\n";  // 33 characters, capitals allowed
  writeBytes(file("warn.txt"), source);
  const auto result = base({"compile", "warn.txt", "WARN.VLX"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("ligne 2 : attention : majuscule à « The » dans « The boy » : écrivez « the »"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("ligne 22 : attention : ponctuation « , »"), std::string::npos);
  EXPECT_EQ(result.output.find("ligne 24"), std::string::npos) << result.output;
  EXPECT_TRUE(std::filesystem::exists(file("WARN.VLX")));
}

// The small faults of a teacher's own source: each told with its line, none keeps the
// base from being written, and a heading with a word processor's apostrophe is known.
TEST_F(WordBaseTool, WarnsAboutBlanksBeforePunctuationAndGroupsWrittenTwice) {
  const std::vector<BadSource> cases = {
      {24, "nice day , isn't it ?",
       "ligne 24 : attention : espace avant « , » dans « nice day , isn't it ? » : en anglais, la ponctuation suit le "
       "mot sans espace"},
      {24, "what a day !", "ligne 24 : attention : espace avant « ! »"},
      {24, "is it you ?", "ligne 24 : attention : espace avant « ? »"},
      {24, "wait ; no", "ligne 24 : attention : espace avant « ; »"},
      {24, "look : snow", "ligne 24 : attention : espace avant « : »"},
      {20, "a cake\nbooks\na cake",
       "ligne 22 : attention : « a cake » est déjà dans la catégorie (ligne 20) : le programme le tirera deux fois "
       "plus souvent que les autres"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    writeBytes(file("small.txt"), sourceWith(c.line, c.replacement));
    const auto result = base({"compile", "small.txt", "SMALL.VLX"});
    // Warnings leave the exit status at 0, so a script that looks at the status alone does not see
    // them.
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
    // The exact total shows that nothing else is reported. "nice day , isn't it ?" has two
    // misplaced blanks but counts as one warning, which names the first.
    EXPECT_NE(result.output.find("aucune erreur, 1 avertissement"), std::string::npos) << result.output;
  }
  // The same group in two categories is no repetition; a base's records are told too.
  writeBytes(file("twice.txt"), sourceWith(18, "happy\n[COMPLEMENTS D’OBJET]\nhappy\nhappy"));
  const auto compiled = base({"compile", "twice.txt", "TWICE.VLX"});
  EXPECT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_NE(compiled.output.find("ligne 21 : attention : « happy » est déjà dans la catégorie (ligne 20)"),
            std::string::npos)
      << compiled.output;
  EXPECT_NE(compiled.output.find("aucune erreur, 1 avertissement"), std::string::npos) << compiled.output;
  EXPECT_NE(base({"check", "TWICE.VLX"})
                .output.find("enregistrement 11 (« happy ») : attention : « happy » est déjà "
                             "dans la catégorie (enregistrement 10)"),
            std::string::npos);
}

// DOS takes these names for its devices, whatever the case: no base is written under one.
TEST_F(WordBaseTool, RefusesADosDeviceNameForTheBase) {
  writeBytes(file("good.txt"), sourceWith(0, ""));
  // The extension does not make a device name acceptable, and neither does a change of case.
  for (const std::string name : {"CON.VLX", "nul.vlx", "Aux.VLX", "PRN.VLX", "COM1.VLX", "lpt9.VLX"}) {
    SCOPED_TRACE(name);
    const auto result = base({"compile", "good.txt", name});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("good.txt : erreur : « " + name +
                                 " » : sous DOS, ce nom désigne un périphérique (CON, PRN, AUX, NUL, COM1 à COM9, LPT1 "
                                 "à LPT9) et non un fichier ; choisissez un autre nom pour la base"),
              std::string::npos)
        << result.output;
    // The refusal must come before anything is created, since the system running the test would
    // accept such a file name.
    EXPECT_FALSE(std::filesystem::exists(file(name)));
  }
  // Near misses that must stay allowed: a number of two digits, a longer word that begins with
  // CON, and a port number outside 1 to 9.
  for (const std::string name : {"COM10.VLX", "CONTE.VLX", "LPT0.VLX"}) {
    EXPECT_EQ(base({"compile", "good.txt", name}).status, 0) << name;
  }
}

// The option turns the empty category from an error into a warning for that one command. Nothing
// in the base excuses the gap, so check needs the option again, and accepts it after the file name
// too.
TEST_F(WordBaseTool, AllowEmptyCompilesAnIncompleteBaseThatCheckStillRefuses) {
  writeBytes(file("part.txt"), sourceWith(8, "# none"));
  const auto compiled = base({"compile", "--allow-empty", "part.txt", "PART.VLX"});
  EXPECT_EQ(compiled.status, 0) << compiled.output;
  EXPECT_NE(compiled.output.find("attention : la catégorie « VERBES AVEC ATTRIBUT (pluriel) » est vide"),
            std::string::npos);
  EXPECT_EQ(base({"check", "PART.VLX"}).status, 1);
  EXPECT_EQ(base({"check", "PART.VLX", "--allow-empty"}).status, 0);
}

TEST_F(WordBaseTool, ChecksTheRecordsOfABaseFile) {
  writeBytes(file("good.txt"), sourceWith(0, ""));
  ASSERT_EQ(base({"compile", "good.txt", "GOOD.VLX"}).status, 0);
  const std::string good = readBytes(file("GOOD.VLX"));
  struct BadRecord {
    // Record 13 is one past the end of the twelve-record base, which is how a case appends bytes
    // instead of replacing a record.
    int record;  // from 1
    std::string bytes;
    std::string expected;
  };
  // The first case fills 41 bytes with letters, leaving no zero to end the text. The fourth moves
  // the sole singular subject to another category: the record itself is valid, but its old
  // category is now empty, so the error names the file.
  const std::vector<BadRecord> cases = {
      {3, std::string(41, 'a') + '\x10',
       "enregistrement 3 (« aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa ») : erreur : pas de zéro final"},
      {5, recordOf("gives*to", 0x41),
       "enregistrement 5 (« gives*to ») : erreur : code de catégorie 0x41 hors de la table"},
      {2, recordOf("the*girls", 0x02), "enregistrement 2 (« the*girls ») : erreur : « * » ailleurs"},
      {1, recordOf("the boy", 0x70), "BAD.VLX : erreur : la catégorie « SUJETS (singulier) » est vide"},
      {13, "0123456789", "BAD.VLX : erreur : taille de 514 octets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string bytes = good;
    // Records are numbered from 1, so record 3 starts at byte 84. For record 13 the offset is 504,
    // the very end of the string, where replace appends: 504 + 10 = 514 bytes, no multiple of 42.
    bytes.replace(std::size_t{42} * (c.record - 1), 42, c.bytes);
    writeBytes(file("BAD.VLX"), bytes);
    const auto result = base({"check", "BAD.VLX"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
  }
}

// Listing is more lenient than checking: a base with one filled category and an unknown code still
// lists with status 0. The odd record becomes a "#" line, which the compiler skips, and the
// heading is not repeated after it because "the girl" continues the same category.
TEST_F(WordBaseTool, ListsARecordOutsideTheTableAsAComment) {
  writeBytes(file("ODD.VLX"), recordOf("the boy", 0x00) + recordOf("lost", 0x41) + recordOf("the girl", 0x00));
  const auto listed = base({"list", "ODD.VLX"});
  ASSERT_EQ(listed.status, 0);
  EXPECT_NE(listed.output.find("[SUJETS (singulier)]\nthe boy\n# enregistrement 2, code 0x41 hors de la table, "
                               "jamais produit : lost\nthe girl\n"),
            std::string::npos)
      << listed.output;
}

// With one group in each category every sentence the generator can make is known; the
// verb agrees with its subject and a two-object verb gets both objects.
TEST_F(WordBaseTool, SampleShowsTheGeneratorsSentencesOnePerLine) {
  writeBytes(file("one.txt"), sourceWith(0, ""));
  ASSERT_EQ(base({"compile", "one.txt", "ONE.VLX"}).status, 0);
  // The set also fixes what must not appear: "at school" never opens a sentence with "is" or
  // "are", and never follows the two objects of "gives". Sentences begin with a capital and take
  // no added full stop.
  const std::set<std::string> possible = {
      "The boy is happy",
      "The girls are happy",
      "The boy is happy at school",
      "The girls are happy at school",
      "The boy gives a cake to a cake",
      "The girls see a cake",
      "The girls see a cake at school",
      "At school the boy gives a cake to a cake",
      "At school the girls see a cake",
      "The boy sleeps",
      "The girls sleep",
      "The boy sleeps at school",
      "The girls sleep at school",
      "At school the boy sleeps",
      "At school the girls sleep",
      "What a life!",
  };
  // A fixed seed makes the draw repeatable, so the checks on variety below cannot fail by chance
  // from one run to the next.
  const auto first = base({"sample", "ONE.VLX", "--count", "60", "--seed", "5"});
  ASSERT_EQ(first.status, 0) << first.output;
  std::istringstream lines(first.output);
  std::set<std::string> seen;
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(possible.count(line)) << "not a sentence of this base: \"" << line << "\"";
    seen.insert(line);
  }
  EXPECT_EQ(count, 60);
  EXPECT_GT(seen.size(), 8u);  // sixty draws reach most of the sixteen sentences
  // The same seed must give the same text byte for byte, wherever the options stand around the
  // file name.
  EXPECT_EQ(base({"sample", "--seed", "5", "ONE.VLX", "--count", "60"}).output, first.output);

  writeBytes(file("part.txt"), sourceWith(16, "# none"));
  ASSERT_EQ(base({"compile", "--allow-empty", "part.txt", "PART.VLX"}).status, 0);
  // Sampling needs a group in every category, and has no use for a base that was compiled with a
  // gap. This is a fault of the file, status 1, while a count of 0 is a fault of the command,
  // status 2.
  const auto refused = base({"sample", "PART.VLX"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("base incomplète"), std::string::npos) << refused.output;
  EXPECT_EQ(base({"sample", "ONE.VLX", "--count", "0"}).status, 2);
}

// The word list the tool finds by itself beside a base or a source is read only if it
// is a regular file: a FIFO (which would wait for a writer for ever) or a folder under
// its name is named, left out, and the check goes on.
TEST_F(WordBaseTool, AWordListBesideThatIsNoRegularFileIsLeftOutWithoutWaiting) {
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  ASSERT_EQ(base({"compile", "lesson.txt", "BASE.VLX"}).status, 0);
  // The list is looked for under the stem of the file being read: BASE.mots for the base that
  // check opens, lesson.mots for the source that compile opens, whatever the output is called.
  ASSERT_EQ(::mkfifo(file("BASE.mots").c_str(), 0644), 0);
  std::filesystem::create_directory(file("lesson.mots"));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"check", "BASE.VLX"}, "liste de mots BASE.mots ignorée : ce n'est pas un fichier ordinaire mais un tube nommé"},
      {{"compile", "lesson.txt", "OTHER.VLX"},
       "liste de mots lesson.mots ignorée : ce n'est pas un fichier ordinaire mais un dossier"},
  };
  for (const auto& [arguments, note] : cases) {
    SCOPED_TRACE(arguments[0]);
    // Opening a FIFO for reading blocks until a writer comes, so a regression would hang the whole
    // test run. The timeout command ends the tool after 20 seconds and turns the hang into status
    // 124.
    std::vector<std::string> timed = {"20", toolPath("varilexe-base").string()};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    const auto result = runCommand("timeout", timed, dir_.path());
    EXPECT_EQ(result.status, 0) << "124 is the tool still waiting after 20 s\n" << result.output;
    EXPECT_NE(result.output.find(note), std::string::npos) << result.output;
  }
}

// A wrongly written command gives one line that quotes what was typed and sends to the
// help; only the help itself shows the usage.
TEST_F(WordBaseTool, TellsUsageErrorsInOneLineAndFileErrorsApart) {
  // None of the files named here exists, so status 2 also shows that a wrong command is reported
  // as such and not as a file that cannot be read.
  const std::vector<std::pair<std::vector<std::string>, std::string>> mistakes = {
      {{}, "commande manquante (compile, check, list, sample ou pairs)"},
      {{"frobnicate"}, "commande inconnue « frobnicate » ; les commandes sont compile, check, list, sample et pairs"},
      {{"compile", "only.txt"}, "compile : il faut 2 fichiers"},
      {{"check", "--bogus", "X.VLX"}, "check : option inconnue « --bogus »"},
      {{"list", "A.VLX", "B.VLX"}, "list : il faut 1 fichier, « B.VLX » est de trop"},
      {{"sample", "A.VLX", "--count", "0"}, "sample : --count attend un nombre de 1 à 1000, pas « 0 »"},
      {{"sample", "A.VLX", "--seed"}, "sample : « --seed » attend une valeur"},
      {{"pairs", "A.VLX", "--kind", "nimporte"},
       "pairs : sorte de paires inconnue « nimporte » ; les sortes sont sujet-verbe, verbe-attribut, "
       "attribut-complement, verbe-objet, objet-complement, deux-objets, complement-sujet, intransitif-complement, "
       "verbe-objet-complement, verbe-attribut-complement, sujet-objet, sujet-attribut et forme-complement"},
  };
  for (const auto& [arguments, message] : mistakes) {
    SCOPED_TRACE(message);
    const auto result = base(arguments);
    EXPECT_EQ(result.status, 2);
    // Comparing the whole output, not searching in it, proves that there is one line and no usage
    // text after it.
    EXPECT_EQ(result.output, "varilexe-base : " + message + " ; voir varilexe-base --help\n");
  }
  // The first element spells out its type because the list's type is deduced from it; the bare
  // braces that follow are converted to it. Help is also given when asked for after a command,
  // even without the file that check needs.
  for (const auto& help : {std::vector<std::string>{"--help"}, {"-h"}, {"check", "-h"}}) {
    const auto result = base(help);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.output.starts_with("Utilisation :\n  varilexe-base compile")) << result.output;
  }
  for (const auto& missing : {std::vector<std::string>{"check", "NOWHERE.VLX"}, {"compile", "nowhere.txt", "X.VLX"}}) {
    const auto result = base(missing);
    EXPECT_EQ(result.status, 1);
    // The command was well written, so pointing to the help would mislead; the status is 1, as for
    // other file errors.
    EXPECT_EQ(result.output.find("voir varilexe-base --help"), std::string::npos) << result.output;
  }
}

}  // namespace
