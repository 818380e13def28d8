// What varilexe-base tells a teacher about files it cannot use as they are: each
// message in French, saying what to do.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BaseTool.h"

namespace {

namespace fs = std::filesystem;

class BaseMessages : public WordBaseTool {};

// One row of the table: the files to lay out, the command to run on them, and what must come back.
struct MessageCase {
  std::string what;
  // Names are relative to the scratch directory and may include a folder. Contents are std::string
  // so that zero bytes survive: the UTF-16 sources give their length, 6, because a plain literal
  // would end at its first zero, after 3 bytes.
  std::map<std::string, std::string> files;  // written in the scratch directory first
  std::vector<std::string> arguments;
  // 0 where the tool only warns (« attention ») and still compiles, 1 where it reports an error.
  int status;
  // Each part is searched for separately and their order is not checked, so one row can cover two
  // messages, as the UTF-8 source read with --latin1 does.
  std::vector<std::string> expected;  // parts of the output, in French
};

TEST_F(BaseMessages, EachFaultGivesItsMessage) {
  const std::string valid = sourceWith(0, "");
  writeBytes(file("valid.txt"), valid);
  // An assertion, since the rows below reuse the compiled bytes as file contents and would mean
  // nothing without a real base.
  ASSERT_EQ(base({"compile", "valid.txt", "VALID.VLX"}).status, 0);
  const std::string compiled = readBytes(file("VALID.VLX"));
  // The DOS rows show how an alias is formed: capitals, spaces dropped, six characters, then ~ and
  // a number. « lecon-du-lundi.vlx » gives LECON-~1.VLX; « Ma base.VLX » gives MABASE~2.VLX
  // because « Ma base 2.VLX » already holds MABASE~1.VLX.
  const std::vector<MessageCase> cases = {
      {"a source given to check",
       {{"lesson.txt", valid}},
       {"check", "lesson.txt"},
       1,
       {"lesson.txt : erreur : ce fichier est un texte, pas une base .VLX ; pour vérifier le texte source d'une "
        "base, utilisez « varilexe-base compile lesson.txt BASE.VLX »"}},
      {"a base given to compile",
       {{"BASE.VLX", compiled}},
       {"compile", "BASE.VLX", "OUT.VLX"},
       1,
       {"BASE.VLX : erreur : ce fichier n'est pas un texte mais sans doute une base .VLX : « varilexe-base check "
        "BASE.VLX » la vérifie"}},
      {"a line that is not UTF-8",
       {{"lesson.txt", sourceWith(20, "a caf\xE9 cake")}},
       {"compile", "lesson.txt", "OUT.VLX"},
       1,
       {"lesson.txt, ligne 20 : erreur : texte qui n'est pas en UTF-8 après « a caf » : octet 0xE9, « é » en "
        "Latin-1 ; le fichier semble enregistré en Latin-1 : lisez-le avec --latin1, ou enregistrez-le en UTF-8 dans "
        "votre éditeur de texte"}},
      {"a UTF-8 source read as Latin-1",
       {{"lesson.txt", sourceWith(20, "a café cake")}},
       {"compile", "--latin1", "lesson.txt", "OUT.VLX"},
       1,
       {"lesson.txt : attention : le fichier est en UTF-8 : lu en Latin-1 avec --latin1, ses accents deviennent "
        "d'autres caractères",
        "ligne 20 : erreur : caractère « Ã » (U+00C3) absent de la page de codes 437"}},
      {"a source saved in UTF-16",
       {{"lesson.txt", std::string("\xFF\xFE[\0S\0", 6)}},
       {"compile", "lesson.txt", "OUT.VLX"},
       1,
       {"lesson.txt : erreur : texte en UTF-16 : enregistrez-le en UTF-8 dans votre éditeur de texte"}},
      {"a UTF-16 source given to check",
       {{"lesson.txt", std::string("\xFF\xFE[\0S\0", 6)}},
       {"check", "lesson.txt"},
       1,
       {"ce fichier est un texte, pas une base .VLX"}},
      {"an output that is a loop of links",
       {{"lesson.txt", valid}},
       {"compile", "lesson.txt", "LOOP.VLX"},
       1,
       {"LOOP.VLX : erreur : impossible d'écrire le fichier : trop de liens symboliques"}},
      {"a source that does not exist",
       {},
       {"compile", "nowhere.txt", "OUT.VLX"},
       1,
       {"nowhere.txt : erreur : impossible d'ouvrir le fichier : fichier ou dossier introuvable"}},
      {"a directory as the source",
       {{"folder/inside.txt", valid}},
       {"compile", "folder", "OUT.VLX"},
       1,
       {"folder : erreur : lecture impossible : c'est un dossier, pas un fichier"}},
      {"an output in a directory that does not exist",
       {{"lesson.txt", valid}},
       {"compile", "lesson.txt", "missing/OUT.VLX"},
       1,
       {"missing/OUT.VLX : erreur : impossible de créer le fichier : fichier ou dossier introuvable"}},
      {"the source as its own output",
       {{"lesson.txt", valid}},
       {"compile", "lesson.txt", "./lesson.txt"},
       1,
       {"./lesson.txt : erreur : la base remplacerait son propre texte source"}},
      {"a name too long for DOS",
       {{"lesson.txt", valid}},
       {"compile", "lesson.txt", "lecon-du-lundi.vlx"},
       0,
       {"lesson.txt : attention : « lecon-du-lundi.vlx » n'est pas un nom DOS (8 caractères au plus, un point et 3 "
        "au plus, sans espace) : le programme l'affichera sous le nom « LECON-~1.VLX »"}},
      {"a name with a space, beside a file that took the first alias",
       {{"lesson.txt", valid}, {"Ma base 2.VLX", compiled}},
       {"compile", "lesson.txt", "Ma base.VLX"},
       0,
       {"« Ma base.VLX » n'est pas un nom DOS", "sous le nom « MABASE~2.VLX »"}},
      {"a name that is not a .VLX file",
       {{"lesson.txt", valid}},
       {"compile", "lesson.txt", "LESSON.BIN"},
       0,
       {"lesson.txt : attention : « LESSON.BIN » : le programme ne propose que les fichiers .VLX"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each row, because the messages depend on what is there: a base left by
    // an earlier row could take an alias number or stand where an output is expected to be new.
    ScratchDirectory scratch;
    for (const auto& [name, bytes] : c.files) {
      // For « folder/inside.txt » this makes the folder that the row then gives as its source; for
      // a bare name the parent is the scratch directory itself, and nothing happens.
      fs::create_directories((scratch.path() / name).parent_path());
      writeBytes(scratch.path() / name, bytes);
    }
    // The link names itself, so resolving it never ends. Every row gets it though one uses it; no
    // row may list a file called LOOP.VLX, or creating the link would throw.
    fs::create_symlink("LOOP.VLX", scratch.path() / "LOOP.VLX");
    const auto result = runCommand(toolPath("varilexe-base").string(), c.arguments, scratch.path());
    EXPECT_EQ(result.status, c.status) << result.output;
    for (const auto& part : c.expected) EXPECT_NE(result.output.find(part), std::string::npos) << result.output;
    // Nothing of the C library's English.
    EXPECT_EQ(result.output.find("No such"), std::string::npos) << result.output;
    // Also catches "Is a directory", which the search above would miss for the folder given as a
    // source. File names in the table must therefore avoid this word.
    EXPECT_EQ(result.output.find("directory"), std::string::npos) << result.output;
  }
}

// Names that fit DOS, in any case, need no warning; the source stays where it was.
TEST_F(BaseMessages, DosNamesInAnyCaseAreAccepted) {
  writeBytes(file("lesson.txt"), sourceWith(0, ""));
  // 12345678.VLX sits exactly on the limit, eight characters before the point and three after.
  for (const std::string name : {"lecon.vlx", "LECON.VLX", "A.VLX", "12345678.VLX"}) {
    const auto result = base({"compile", "lesson.txt", name});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output.find("n'est pas un nom DOS"), std::string::npos) << result.output;
  }
}

// Where a line stops being UTF-8, the message says what the bytes are: a Latin-1 letter
// (in a file that reads as Latin-1 throughout, with the way to read it), halves of UTF-16
// pairs, forms UTF-8 forbids, or the replacement character that a reading in another
// encoding left. The advice to read the file as Latin-1 comes only where it would help.
TEST_F(BaseMessages, EncodingMessagesSayWhatTheBytesAre) {
  // Every line that is not valid UTF-8 starts with « a b », so the quoted text also proves that
  // reading stopped at the first bad byte.
  const std::string notUtf8 = "ligne 20 : erreur : texte qui n'est pas en UTF-8 après « a b » : ";
  const std::string saveAsUtf8 = " ; enregistrez le fichier en UTF-8 dans votre éditeur de texte";
  // The two halves in the U+1F600 row are D83D and DE00: 0x10000 + 0x3D × 0x400 + 0x200 = 0x1F600.
  // Rows with a valid é (0xC3 0xA9) after the bad byte show a file that is UTF-8 elsewhere, so
  // Latin-1 is not suggested. The first literal is cut after \xAB because the c and a of "cake"
  // would be read as more hexadecimal digits.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a b\xE9\xE8 \xAB"
       "cake\xBB",
       notUtf8 + "octet 0xE9, « é » en Latin-1 ; le fichier semble enregistré en Latin-1"},
      {"a b\x92s", notUtf8 + "octet 0x92, « ’ » en Latin-1 ; le fichier semble enregistré en Latin-1"},
      {"a b\xED\xA0\x80y",
       notUtf8 + "moitié isolée d'une paire UTF-16, U+D800 (octets 0xED 0xA0 0x80), qui n'est pas un caractère" +
           saveAsUtf8},
      {"a b\xED\xB3\xBFy", notUtf8 + "moitié isolée d'une paire UTF-16, U+DCFF"},
      {"a b\xED\xA0\xBD\xED\xB8\x80",
       notUtf8 + "caractère U+1F600 écrit en deux moitiés de paire UTF-16 (octets 0xED 0xA0 0xBD 0xED 0xB8 0x80)"},
      {"a b\xC0\xAF", notUtf8 + "caractère écrit en trop d'octets (0xC0 0xAF), ce que l'UTF-8 interdit" + saveAsUtf8},
      {"a b\xF4\x90\x80\x80", notUtf8 + "valeur au-delà de U+10FFFF"},
      {"a b\xC3y \xC3\xA9", notUtf8 + "caractère coupé : l'octet 0xC3 n'a pas sa suite" + saveAsUtf8},
      {"a b\xFF \xC3\xA9", notUtf8 + "octet 0xFF, qui n'apparaît jamais en UTF-8" + saveAsUtf8},
      {"a b\x81", notUtf8 + "octet 0x81, la suite d'un caractère dont le début manque" + saveAsUtf8},
      {"a b\xEF\xBF\xBDy",
       "ligne 20 : erreur : caractère de remplacement « \xEF\xBF\xBD » (U+FFFD) après « a b », mis à la place d'un "
       "caractère perdu"},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(expected);
    writeBytes(file("lesson.txt"), sourceWith(20, line));
    const auto result = base({"compile", "lesson.txt", "OUT.VLX"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
    // Only the first two rows expect the Latin-1 advice; for all the others its absence is checked
    // too.
    if (expected.find("Latin-1 ;") == std::string::npos) {
      EXPECT_EQ(result.output.find("en Latin-1 ;"), std::string::npos) << result.output;
    }
    // One fault, one message: U+FFFD, for instance, is valid UTF-8 but has no place in code page
    // 437, and must be reported as a lost character rather than as a missing one.
    EXPECT_EQ(result.output.find("absent de la page de codes"), std::string::npos) << result.output;
  }
}

// A source saved by a Windows editor in its Latin-1: accents and the curly apostrophe
// of Windows-1252 read as the letters they are.
TEST_F(BaseMessages, Latin1SourceReadsOnRequest) {
  writeBytes(file("latin.txt"), sourceWith(20, "un caf\xE9"));
  const auto read = base({"compile", "--latin1", "latin.txt", "LATIN.VLX"});
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(readBytes(file("LATIN.VLX")).substr(std::size_t{9} * 42, 7),
            std::string("un caf\x82", 7));  // é in code page 437

  // Byte 0x92 is the curly apostrophe in Windows-1252 but a control character in strict Latin-1.
  // It is read correctly here, and compiling still fails because code page 437 lacks that
  // apostrophe; the message must name the character and suggest the straight one.
  writeBytes(file("curly.txt"), sourceWith(20, "the teacher\x92s cake"));
  const auto curly = base({"compile", "--latin1", "curly.txt", "CURLY.VLX"});
  EXPECT_EQ(curly.status, 1);
  EXPECT_NE(curly.output.find("ligne 20 : erreur : caractère « ’ » (U+2019) absent de la page de codes 437 : "
                              "utiliser l'apostrophe droite"),
            std::string::npos)
      << curly.output;
}

}  // namespace
