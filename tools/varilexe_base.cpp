// varilexe-base: compiles the text form of a word base into a .VLX file, lists a .VLX
// file back as text and checks one, for the teachers who write the bases.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "SampleSentences.h"
#include "ToolFiles.h"
#include "platform/CodePage437.h"
#include "wordbase/WordBaseCheck.h"
#include "wordbase/WordBaseText.h"

namespace {

constexpr int ExitOk = 0;
constexpr int ExitErrors = 1;
constexpr int ExitUsage = 2;

// Far more than any base: only a wrong argument reaches it.
constexpr std::size_t MaxInputBytes = 1 << 20;

constexpr const char* kUsage =
    "Utilisation :\n"
    "  varilexe-base compile SOURCE.txt BASE.VLX [--allow-empty]\n"
    "      vérifie le texte SOURCE.txt et en fait la base de mots BASE.VLX\n"
    "  varilexe-base list BASE.VLX\n"
    "      écrit la base sous forme de texte, que compile sait relire\n"
    "  varilexe-base check BASE.VLX [--allow-empty]\n"
    "      vérifie la base et compte ses groupes par catégorie\n"
    "  varilexe-base sample BASE.VLX [--count N] [--seed S]\n"
    "      écrit N phrases (10 par défaut) faites comme le programme les fait avec la base ;\n"
    "      le même nombre S redonne les mêmes phrases\n"
    "\n"
    "--allow-empty accepte une base dont une catégorie est vide (le programme la refusera).\n"
    "Code de sortie : 0 sans erreur, 1 en cas d'erreur, 2 si la commande est mal écrite.\n";

int usageError(const std::string& message) {
  std::cerr << "varilexe-base : " << message << "\n\n" << kUsage;
  return ExitUsage;
}

struct Arguments {
  std::vector<std::string> files;
  bool allowEmpty = false;
};

// Takes the file names and the one option that compile and check know.
bool readArguments(const std::vector<std::string>& words, std::size_t fileCount, Arguments& arguments,
                   std::string& problem) {
  // The option may stand before, between or after the files, and repeating it changes nothing. A
  // lone "-" counts as a file name. The number of files is checked last, so an unknown option is
  // reported first.
  for (const auto& word : words) {
    if (word == "--allow-empty") {
      arguments.allowEmpty = true;
    } else if (word.starts_with("-") && word.size() > 1) {
      problem = "option inconnue " + word;
      return false;
    } else {
      arguments.files.push_back(word);
    }
  }
  if (arguments.files.size() != fileCount) {
    problem = "il faut " + std::to_string(fileCount) + (fileCount == 1 ? " fichier" : " fichiers");
    return false;
  }
  return true;
}

// Records count from 1: record 3 starts at byte 2 * RecordBytes. The record must lie wholly inside
// bytes, as nothing is checked here. The group is read in place and converted from code page 437
// for the terminal.
std::string recordText(std::string_view bytes, int record) {
  const auto& group = *reinterpret_cast<const WordGroup*>(bytes.data() + (record - 1) * RecordBytes);
  return cp437ToUtf8(groupText(group));
}

// "LECON.txt, ligne 12 : erreur : ..." for a source; for a .VLX file the record number
// and its text, since a teacher cannot see record numbers in the file.
void printDiagnostics(const std::string& file, const std::vector<Diagnostic>& diagnostics,
                      const std::string* vlxBytes) {
  // vlxBytes decides what a place means: null for a source text, where it is a line, or the bytes
  // of the base, where it is a record number. Place 0 concerns the whole file and prints the file
  // name alone. All goes to the error stream, apart from the results on standard output.
  for (const auto& d : diagnostics) {
    std::string place = file;
    if (d.place > 0 && vlxBytes) {
      place += ", enregistrement " + std::to_string(d.place) + " (« " + recordText(*vlxBytes, d.place) + " »)";
    } else if (d.place > 0) {
      place += ", ligne " + std::to_string(d.place);
    }
    const char* severity = d.severity == Diagnostic::Severity::Error ? "erreur" : "attention";
    std::cerr << place << " : " << severity << " : " << d.message << "\n";
  }
}

// French keeps the singular for zero: 0 gives "0 erreur", 2 gives "2 erreurs". The "s" is added at
// the very end, so word must be a single word with a regular plural.
std::string plural(std::size_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count > 1 ? "s" : "");
}

std::string summary(const std::vector<Diagnostic>& diagnostics) {
  std::size_t errors = 0;
  // Each comparison adds 0 or 1. Whatever is not an error counts as a warning: three diagnostics
  // with one error give "1 erreur, 2 avertissements".
  for (const auto& d : diagnostics) errors += d.severity == Diagnostic::Severity::Error;
  const std::size_t warnings = diagnostics.size() - errors;
  return (errors == 0 ? std::string("aucune erreur") : plural(errors, "erreur")) + ", " +
         plural(warnings, "avertissement");
}

bool endsWithVlx(const std::string& path) {
  if (path.size() < 4) return false;
  std::string extension = path.substr(path.size() - 4);
  // The cast to unsigned char is required: toupper is undefined for the negative values that bytes
  // of accented letters have where char is signed. Case is ignored, so "lecon.vlx" passes.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".VLX";
}

int compile(const std::vector<std::string>& words) {
  Arguments arguments;
  std::string problem;
  if (!readArguments(words, 2, arguments, problem)) return usageError("compile : " + problem);
  const std::string& sourcePath = arguments.files[0];
  const std::string& basePath = arguments.files[1];
  const auto source = readWholeFile(sourcePath, MaxInputBytes, problem);
  if (!source) {
    std::cerr << sourcePath << " : erreur : " << problem << "\n";
    return ExitErrors;
  }
  const ParsedSource parsed = parseWordBaseSource(*source, arguments.allowEmpty);
  // Printed before the test for errors, so that warnings are shown even when the base is written.
  printDiagnostics(sourcePath, parsed.diagnostics, nullptr);
  if (hasErrors(parsed.diagnostics)) {
    std::cerr << sourcePath << " : " << summary(parsed.diagnostics) << " ; " << basePath << " n'est pas écrit\n";
    return ExitErrors;
  }
  // Only a warning: the base is still written under the name given, and the exit code does not
  // change.
  if (!endsWithVlx(basePath)) {
    std::cerr << basePath << " : attention : le programme ne propose que les fichiers .VLX\n";
  }
  if (!writeFileAtomically(basePath, encodeWordBase(parsed.groups), problem)) {
    std::cerr << basePath << " : erreur : " << problem << "\n";
    return ExitErrors;
  }
  std::cout << basePath << " : " << plural(parsed.groups.size(), "groupe") << " écrits, " << summary(parsed.diagnostics)
            << "\n";
  return ExitOk;
}

int list(const std::vector<std::string>& words) {
  Arguments arguments;
  std::string problem;
  // readArguments accepts --allow-empty for its other callers, so it is refused here afterwards.
  // An empty problem then means that the words were otherwise correct and the option alone is at
  // fault.
  if (!readArguments(words, 1, arguments, problem) || arguments.allowEmpty) {
    return usageError("list : " + (problem.empty() ? "--allow-empty ne sert qu'à compile et check" : problem));
  }
  const std::string& basePath = arguments.files[0];
  const auto bytes = readWholeFile(basePath, MaxInputBytes, problem);
  if (!bytes) {
    std::cerr << basePath << " : erreur : " << problem << "\n";
    return ExitErrors;
  }
  const auto slash = basePath.find_last_of('/');
  // The listing alone goes to standard output, so it can be redirected into a file that compile
  // reads. It is given the base's name without its directories.
  std::cout << listWordBase(*bytes, slash == std::string::npos ? basePath : basePath.substr(slash + 1));
  return ExitOk;
}

void printCategoryCounts(const std::string& basePath, std::string_view bytes) {
  std::array<int, CategoryCount> counts{};
  // The division drops an incomplete record at the end, so the loop never reads past the bytes.
  const std::size_t records = bytes.size() / RecordBytes;
  for (std::size_t r = 0; r < records; ++r) {
    // The category code is the last byte of a record: for r = 2 it is at 2 * RecordBytes +
    // RecordBytes - 1. The cast keeps codes from 0x80 up from becoming negative. A record with an
    // unknown code is in the total but in no category, so the counts may add up to less than the
    // total.
    const int category = categoryOfCode(static_cast<uint8_t>(bytes[r * RecordBytes + RecordBytes - 1]));
    if (category >= 0) ++counts[category];
  }
  std::cout << basePath << " : " << plural(records, "groupe") << "\n";
  for (int i = 0; i < CategoryCount; ++i) {
    const std::string name(categoryName(static_cast<CategoryIndex>(i)));
    char line[80];
    // A name of up to 34 bytes and a count of up to 4 digits make a line of 42 bytes, well within
    // the array; snprintf would cut a longer one.
    std::snprintf(line, sizeof line, "  %-34s %4d\n", name.c_str(), counts[i]);
    std::cout << line;
  }
}

int check(const std::vector<std::string>& words) {
  Arguments arguments;
  std::string problem;
  if (!readArguments(words, 1, arguments, problem)) return usageError("check : " + problem);
  const std::string& basePath = arguments.files[0];
  const auto bytes = readWholeFile(basePath, MaxInputBytes, problem);
  if (!bytes) {
    std::cerr << basePath << " : erreur : " << problem << "\n";
    return ExitErrors;
  }
  const auto diagnostics = checkWordBaseFile(*bytes, arguments.allowEmpty);
  // Passing the bytes makes each place a record number, shown with the record's text.
  printDiagnostics(basePath, diagnostics, &*bytes);
  // The counts are printed even when the check finds errors, as they help to see which category is
  // empty.
  printCategoryCounts(basePath, *bytes);
  std::cout << summary(diagnostics) << "\n";
  return hasErrors(diagnostics) ? ExitErrors : ExitOk;
}

bool readNumber(const std::string& text, long long low, long long high, long long& value) {
  // Twelve digits at most fit easily in a long long, so stoll cannot throw. A sign or a space
  // fails the digit test, which is how negative numbers are refused. value is set before the range
  // is tested, so it may hold an unwanted number when the result is false.
  if (text.empty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
  value = std::stoll(text);
  return value >= low && value <= high;
}

int sample(const std::vector<std::string>& words) {
  std::vector<std::string> files;
  long long count = 10;
  // Without --seed the clock picks the sentences, so they change from one run to another. The mask
  // keeps the 32 bits that --seed also allows.
  long long seed = static_cast<long long>(std::time(nullptr)) & 0xFFFFFFFF;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool isCount = words[i] == "--count";
    if (isCount || words[i] == "--seed") {
      // The test on i + 1 comes first, so an option given as the last word is refused without
      // reading beyond the list. If an option is repeated, its last value holds.
      const bool valid = i + 1 < words.size() && (isCount ? readNumber(words[i + 1], 1, 1000, count)
                                                          : readNumber(words[i + 1], 0, 0xFFFFFFFF, seed));
      if (!valid)
        return usageError(isCount ? "sample : --count attend un nombre de 1 à 1000"
                                  : "sample : --seed attend un nombre positif");
      // Skips the value just read, which would otherwise be taken for a file name.
      ++i;
    } else if (words[i].starts_with("-") && words[i].size() > 1) {
      return usageError("sample : option inconnue " + words[i]);
    } else {
      files.push_back(words[i]);
    }
  }
  if (files.size() != 1) return usageError("sample : il faut 1 fichier");
  std::string problem;
  const auto bytes = readWholeFile(files[0], MaxInputBytes, problem);
  if (!bytes) {
    std::cerr << files[0] << " : erreur : " << problem << "\n";
    return ExitErrors;
  }
  // Both casts keep the value: count is at most 1000 and seed at most 0xFFFFFFFF.
  const auto sentences = sampleSentences(*bytes, static_cast<int>(count), static_cast<uint32_t>(seed));
  if (!sentences) {
    std::cerr << files[0] << " : erreur : base incomplète, le programme n'en produira pas de texte (voir check)\n";
    return ExitErrors;
  }
  for (const auto& sentence : *sentences) std::cout << sentence << "\n";
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) return usageError("commande manquante");
  const std::string& command = words[0];
  // Valid only because the empty list was refused above: begin() + 1 would otherwise pass the end.
  // Each command receives its words without its own name.
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  if (command == "--help" || command == "-h") {
    std::cout << kUsage;
    return ExitOk;
  }
  if (command == "--version") {
    std::cout << "varilexe-base " << VARILEXE_VERSION << "\n";
    return ExitOk;
  }
  if (command == "compile") return compile(rest);
  if (command == "list") return list(rest);
  if (command == "check") return check(rest);
  if (command == "sample") return sample(rest);
  return usageError("commande inconnue " + command);
}
