// varilexe-base: compiles the text form of a word base into a .VLX file, lists a .VLX
// file back as text, checks one and shows sentences made from it, for the teachers who
// write the bases. The checks themselves are in BaseCheck; this is the command line and
// the files.

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/BaseCheck.h"
#include "base/BasePairs.h"
#include "base/BaseSource.h"
#include "base/SampleSentences.h"
#include "base/Speller.h"
#include "base/VisibleText.h"
#include "files/ToolFiles.h"
#include "wordbase/WordBaseText.h"
#ifdef VARILEXE_HAVE_HUNSPELL
#include "base/HunspellSpeller.h"
#endif

namespace {

// ExitErrors also stands for a file that cannot be read or written, and for an incomplete base
// given to sample; ExitUsage comes from usageError alone.
constexpr int ExitOk = 0;
constexpr int ExitErrors = 1;
constexpr int ExitUsage = 2;

// Far more than any base or word list: only a wrong argument reaches it.
constexpr std::size_t MaxInputBytes = 1 << 20;

// The defaults told here are set elsewhere: 10 sentences in sample, en_GB in openDictionary. A
// change there needs one here, and so does a new option in the sets given to readArguments.
constexpr const char* Usage =
    "Utilisation :\n"
    "  varilexe-base compile SOURCE.txt BASE.VLX [OPTIONS]\n"
    "      vérifie le texte SOURCE.txt et en fait la base de mots BASE.VLX\n"
    "  varilexe-base check BASE.VLX [OPTIONS]\n"
    "      vérifie la base et compte ses groupes par catégorie\n"
    "  varilexe-base list BASE.VLX\n"
    "      écrit la base sous forme de texte, que compile sait relire\n"
    "  varilexe-base sample BASE.VLX [--count N] [--seed S] [--lignes]\n"
    "      écrit N phrases (10 par défaut) faites comme le programme les fait avec la base ;\n"
    "      le même nombre S redonne les mêmes phrases ; avec --lignes, chaque phrase est\n"
    "      suivie des lignes de ses groupes dans le texte source\n"
    "  varilexe-base pairs BASE.VLX [--kind SORTE] [--compte | --phrases] [--toutes]\n"
    "      écrit chaque paire de groupes que le programme peut mettre côte à côte, dans la\n"
    "      phrase la plus courte qui la contient, avec les lignes de ses groupes, puis les\n"
    "      groupes éloignés d'une place, avec chaque groupe qui peut se mettre entre eux ;\n"
    "      une liste de groupes éloignés de plus de 3000 phrases est abrégée (une phrase\n"
    "      par paire, le groupe du milieu changeant de l'une à l'autre) sauf avec --toutes ;\n"
    "      --compte n'écrit que le nombre de phrases de chaque sorte, --phrases les phrases\n"
    "      sans les lignes (pour garder une liste dont la comparaison montre les paires\n"
    "      qui changent). SORTE : sujet-verbe, verbe-attribut, attribut-complement,\n"
    "      verbe-objet, objet-complement, deux-objets, complement-sujet,\n"
    "      intransitif-complement, verbe-objet-complement, verbe-attribut-complement,\n"
    "      sujet-objet, sujet-attribut ou forme-complement\n"
    "\n"
    "Option de sample --lignes et de pairs :\n"
    "  --source FICHIER    le texte source de la base ; par défaut BASE.txt à côté de la\n"
    "                      base ou dans le dossier sources à côté d'elle\n"
    "\n"
    "Options de compile et de check :\n"
    "  --strict            tout avertissement devient une erreur\n"
    "  --allow-empty       accepte une catégorie vide (le programme refusera la base)\n"
    "  --dictionnaire NOM  dictionnaire de l'orthographe : en_GB (par défaut), en_US,\n"
    "                      ou le chemin d'un dictionnaire Hunspell sans son extension\n"
    "  --mots FICHIER      liste de mots acceptés (noms, mots rares), un par ligne ;\n"
    "                      par défaut SOURCE.mots à côté du texte source, BASE.mots à côté\n"
    "                      de la base ou dans le dossier sources à côté d'elle\n"
    "Options de compile seulement :\n"
    "  --latin1            lit un texte source enregistré en Latin-1 au lieu d'UTF-8\n"
    "  --force             remplace BASE.VLX même s'il est en lecture seule\n"
    "\n"
    "Code de sortie : 0 sans erreur, 1 en cas d'erreur, 2 si la commande est mal écrite.\n";

// What the tool writes about a file or its contents goes through visibleText: file
// names come from the command line and may hold anything.
void tell(std::ostream& out, const std::string& text) { out << visibleText(text) << "\n"; }

// One line for a wrongly written command: what is wrong, and where the usage is told.
int usageError(const std::string& message) {
  // Goes to standard error, as fileError does, so that a listing or sentences sent to a file stay
  // free of messages. Returning the exit code lets a command end with a single return.
  tell(std::cerr, "varilexe-base : " + message + " ; voir varilexe-base --help");
  return ExitUsage;
}

// What the user typed, as a message quotes it.
std::string typed(const std::string& word) { return "« " + word + " »"; }

int fileError(const std::string& file, const std::string& problem) {
  tell(std::cerr, file + " : erreur : " + problem);
  return ExitErrors;
}

// What readArguments found: the files in the order typed, the options under their full name with
// its dashes. An option given twice keeps its last value.
struct Arguments {
  std::vector<std::string> files;
  std::set<std::string> flags;
  std::map<std::string, std::string> values;
};

// Takes the file names and the options a command knows: flags alone, and options that
// take the next word as their value.
bool readArguments(const std::vector<std::string>& words, std::size_t fileCount, const std::set<std::string>& flags,
                   const std::set<std::string>& valued, Arguments& arguments, std::string& problem) {
  // Known options are tested first, so what still starts with "-" is unknown and refused. A lone
  // "-" is taken as a file name. Options and files may come in any order.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (flags.count(word)) {
      arguments.flags.insert(word);
    } else if (valued.count(word)) {
      if (i + 1 == words.size()) {
        problem = typed(word) + " attend une valeur";
        return false;
      }
      // Takes the next word whatever it looks like and skips it in the loop: in "--mots --strict",
      // "--strict" becomes the name of the list and not a flag.
      arguments.values[word] = words[++i];
    } else if (word.starts_with("-") && word.size() > 1) {
      problem = "option inconnue " + typed(word);
      return false;
    } else {
      arguments.files.push_back(word);
    }
  }
  // Counted once all words are sorted, so a wrong option is told before a wrong number of files.
  // With one file expected and A.VLX B.VLX typed, index 1 is the first surplus one and the message
  // names B.VLX. Callers may index files up to fileCount only after this returned true.
  if (arguments.files.size() != fileCount) {
    problem = "il faut " + std::to_string(fileCount) + (fileCount == 1 ? " fichier" : " fichiers");
    if (arguments.files.size() > fileCount) problem += ", " + typed(arguments.files[fileCount]) + " est de trop";
    return false;
  }
  return true;
}

// compile writes out its own set of flags, these two with --latin1 and --force, but shares
// CheckValues. A new flag for both commands must therefore be added in both places.
const std::set<std::string> CheckFlags = {"--allow-empty", "--strict"};
const std::set<std::string> CheckValues = {"--dictionnaire", "--mots"};

std::string valueOr(const Arguments& arguments, const std::string& option, const std::string& otherwise) {
  const auto found = arguments.values.find(option);
  return found == arguments.values.end() ? otherwise : found->second;
}

// The dictionary stays alive for the whole check.
std::unique_ptr<Speller> openDictionary(const Arguments& arguments, CheckSettings& settings) {
  const std::string name = valueOr(arguments, "--dictionnaire", "en_GB");
#ifdef VARILEXE_HAVE_HUNSPELL
  LoadedDictionary loaded = loadHunspellDictionary(name);
  // A dictionary that cannot be used is a note and not an error: the speller stays null and the
  // other checks still run.
  if (!loaded.speller) settings.notes.push_back(loaded.problem);
  // settings only borrows the speller. Moving the unique_ptr out leaves the object where it is, so
  // this pointer stays good as long as the caller keeps what is returned.
  settings.speller = loaded.speller.get();
  // The move must be written out: speller is a member of a local variable, which a return does not
  // move by itself, and a unique_ptr cannot be copied.
  return std::move(loaded.speller);
#else
  settings.notes.push_back(
      "varilexe-base est construit sans Hunspell : l'orthographe n'est pas vérifiée (dictionnaire " + name + ")");
  return nullptr;
#endif
}

// The word list of a file: NAME.mots beside it; for a base, also in the folder
// "sources" beside it, where the sample bases keep their sources and lists.
std::vector<std::string> wordListPlaces(const std::string& checkedFile, bool isBase) {
  // For bases/LECON.VLX the places are bases/LECON.mots, then bases/sources/LECON.mots. The first
  // one found wins, so the order matters to readWordList.
  std::vector<std::string> places = {withExtension(checkedFile, ".mots")};
  if (isBase) {
    const std::string name = lastPart(places[0]);
    places.push_back(places[0].substr(0, places[0].size() - name.size()) + "sources/" + name);
  }
  return places;
}

// The list named by --mots must be there; the one beside the checked file may not be.
bool readWordList(const Arguments& arguments, const std::string& checkedFile, bool isBase, CheckSettings& settings) {
  const auto named = arguments.values.find("--mots");
  const std::vector<std::string> places =
      named != arguments.values.end() ? std::vector<std::string>{named->second} : wordListPlaces(checkedFile, isBase);
  // Set before any file is read, so that adviseWordList can name the list to create even when none
  // exists yet. A list found further on replaces the name.
  settings.wordListName = lastPart(places[0]);
  for (const auto& path : places) {
    std::string problem;
    // The ENOENT test below reads errno after the call, so a value left by an earlier failure must
    // not be there to be mistaken for this one's.
    errno = 0;
    const bool namedByUser = named != arguments.values.end();
    const auto bytes =
        readWholeFile(path, MaxInputBytes, problem, namedByUser ? FileKinds::Any : FileKinds::RegularOnly);
    if (bytes) {
      settings.wordListName = lastPart(path);
      settings.wordListBytes = *bytes;
      return true;
    }
    // The user asked for this very file, so going on without it would report its words as unknown.
    // The error is told here, and callers just return ExitErrors on false.
    if (namedByUser) {
      fileError(path, "liste de mots illisible : " + problem);
      return false;
    }
    // A file that is not there sends the search to the next place. Any other failure ends it with
    // a note, so that a second list does not quietly stand in for one that exists but cannot be
    // read; the check then goes on without a list.
    if (errno != ENOENT) {
      settings.notes.push_back("liste de mots " + path + " ignorée : " + problem);
      return true;
    }
  }
  // No list in any place is the ordinary case: wordListBytes stays as it was and wordListName
  // keeps the first place's name.
  return true;
}

// Fills settings from the options, then the word list, then the dictionary. The speller goes out
// through its own parameter because settings holds just a plain pointer to it: the caller must
// keep both until the check is over.
bool settingsFor(const Arguments& arguments, const std::string& checkedFile, bool isBase, CheckSettings& settings,
                 std::unique_ptr<Speller>& speller) {
  settings.allowEmpty = arguments.flags.count("--allow-empty") > 0;
  settings.strict = arguments.flags.count("--strict") > 0;
  // Stays false for check, whose set of flags does not hold --latin1: readArguments refuses it
  // there.
  settings.latin1 = arguments.flags.count("--latin1") > 0;
  // Read before the dictionary, so that a bad --mots ends the command without the time to load
  // one.
  if (!readWordList(arguments, checkedFile, isBase, settings)) return false;
  speller = openDictionary(arguments, settings);
  return true;
}

// French keeps the singular for 0 and 1: "0 groupe", "1 groupe", "2 groupes". Fits words that take
// a plain s.
std::string plural(std::size_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count > 1 ? "s" : "");
}

void adviseWordList(const CheckReport& report, const CheckSettings& settings) {
  if (!report.unknownWords) return;
  tell(std::cerr, "Un mot juste que le dictionnaire ne connaît pas (un nom, un mot rare) s'ajoute à " +
                      settings.wordListName + ", un mot par ligne.");
}

// Refuses wrong files first, then compiles in memory, and touches the output file last, when the
// report holds no error. A failed compile therefore leaves a base already at that path as it was.
int compile(const std::vector<std::string>& words) {
  Arguments arguments;
  std::string problem;
  if (!readArguments(words, 2, {"--allow-empty", "--strict", "--latin1", "--force"}, CheckValues, arguments, problem)) {
    return usageError("compile : " + problem);
  }
  const std::string& sourcePath = arguments.files[0];
  const std::string& basePath = arguments.files[1];
  const auto source = readWholeFile(sourcePath, MaxInputBytes, problem);
  if (!source) return fileError(sourcePath, problem);
  // Tested before looksLikeText, so that a UTF-16 file gets advice about its encoding and not the
  // message for a compiled base.
  if (isUtf16Text(*source)) {
    return fileError(sourcePath, "texte en UTF-16 : enregistrez-le en UTF-8 dans votre éditeur de texte");
  }
  if (!looksLikeText(*source)) {
    return fileError(sourcePath,
                     "ce fichier n'est pas un texte mais sans doute une base .VLX : « varilexe-base check " +
                         sourcePath + " » la vérifie, « varilexe-base list » en redonne le texte");
  }
  // Must come before writeOutputFile, which would otherwise put the compiled records in place of
  // the teacher's text.
  if (sameFile(sourcePath, basePath)) return fileError(basePath, "la base remplacerait son propre texte source");
  CheckSettings settings;
  std::unique_ptr<Speller> speller;
  if (!settingsFor(arguments, sourcePath, false, settings, speller)) return ExitErrors;
  // Set by compile alone, since it is the command that names a new file. dosNameWarning takes such
  // a name with those of its directory to tell the alias the program will list.
  settings.outputName = lastPart(basePath);
  settings.outputDirectoryNames = namesBeside(basePath);

  const CompiledBase compiled = compileSource(*source, settings);
  std::cerr << sourceMessages(sourcePath, compiled.report);
  adviseWordList(compiled.report, settings);
  // With --strict a warning counts as an error, so a single one is enough to keep the base from
  // being written.
  if (compiled.report.errors > 0) {
    tell(std::cerr, sourcePath + " : " + countsText(compiled.report) + " ; " + basePath + " n'est pas écrit");
    return ExitErrors;
  }
  if (!writeOutputFile(basePath, compiled.records, arguments.flags.count("--force") > 0, problem)) {
    return fileError(basePath, problem);
  }
  tell(std::cout, basePath + " : " + plural(compiled.groupCount, "groupe") + " écrits, " + countsText(compiled.report));
  return ExitOk;
}

// The listing goes straight to standard output, without tell, so that it can be saved and given to
// compile. The file's name comes from the command line and is passed through visibleText on its
// own.
int list(const std::vector<std::string>& words) {
  Arguments arguments;
  std::string problem;
  if (!readArguments(words, 1, {}, {}, arguments, problem)) return usageError("list : " + problem);
  const std::string& basePath = arguments.files[0];
  const auto bytes = readWholeFile(basePath, MaxInputBytes, problem);
  if (!bytes) return fileError(basePath, problem);
  // The listing shows the groups as code page 437 pictures, so it holds no control.
  std::cout << listWordBase(*bytes, visibleText(lastPart(basePath)));
  return ExitOk;
}

void printCategoryCounts(const std::string& basePath, std::string_view bytes) {
  std::array<int, CategoryCount> counts{};
  // Rounds down: bytes after the last whole record are not counted.
  const std::size_t records = bytes.size() / RecordBytes;
  for (std::size_t r = 0; r < records; ++r) {
    // The category code is the last byte of a record: for record 2 it is at 3 * RecordBytes - 1.
    // The cast matters where char is signed, as a code of 0x80 or more would be negative without
    // it.
    const int category = categoryOfCode(static_cast<uint8_t>(bytes[r * RecordBytes + RecordBytes - 1]));
    // A code that belongs to no category gives a negative index, which must not reach the array.
    // Such a record still counts in the total, so the lines can add up to less than it.
    if (category >= 0) ++counts[category];
  }
  tell(std::cout, basePath + " : " + plural(records, "groupe"));
  for (int i = 0; i < CategoryCount; ++i) {
    const std::string name(categoryName(static_cast<CategoryIndex>(i)));
    char line[80];
    // With a name of up to 34 bytes and a count of up to 4 digits the line takes 2 + 34 + 1 + 4 +
    // 1 = 42 characters, well within the 80.
    std::snprintf(line, sizeof line, "  %-34s %4d\n", name.c_str(), counts[i]);
    std::cout << line;
  }
}

// Shared by check and pairs, which both test looksLikeText before they use the bytes as records.
int notABase(const std::string& basePath) {
  return fileError(basePath,
                   "ce fichier est un texte, pas une base .VLX ; pour vérifier le texte source d'une base, "
                   "utilisez « varilexe-base compile " +
                       basePath + " BASE.VLX »");
}

// Unlike compile, writes no file and looks for the word list in the sources folder too. Messages
// go to standard error and the counts to standard output, and the counts are printed even when
// there are errors.
int check(const std::vector<std::string>& words) {
  Arguments arguments;
  std::string problem;
  if (!readArguments(words, 1, CheckFlags, CheckValues, arguments, problem)) return usageError("check : " + problem);
  const std::string& basePath = arguments.files[0];
  const auto bytes = readWholeFile(basePath, MaxInputBytes, problem);
  if (!bytes) return fileError(basePath, problem);
  if (looksLikeText(*bytes)) return notABase(basePath);
  CheckSettings settings;
  std::unique_ptr<Speller> speller;
  if (!settingsFor(arguments, basePath, true, settings, speller)) return ExitErrors;
  const CheckReport report = checkBase(*bytes, settings);
  std::cerr << baseMessages(basePath, report, *bytes);
  adviseWordList(report, settings);
  printCategoryCounts(basePath, *bytes);
  std::cout << countsText(report) << "\n";
  // Warnings alone leave the exit code at 0, unless --strict has made them errors.
  return report.errors > 0 ? ExitErrors : ExitOk;
}

// Takes digits alone, so a sign, a space or a decimal point is refused. Twelve digits always fit a
// long long, so stoll cannot throw for a number too large. value may be overwritten even when the
// answer is false: "1001" for --count stores 1001, then fails the limit of 1000, so callers must
// stop on false.
bool readNumber(const std::string& text, long long low, long long high, long long& value) {
  if (text.empty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
  value = std::stoll(text);
  return value >= low && value <= high;
}

// Nothing, rather than an empty name, tells findSourceLines that the user named no source.
std::optional<std::string> namedSource(const Arguments& arguments) {
  const auto found = arguments.values.find("--source");
  if (found == arguments.values.end()) return std::nullopt;
  return found->second;
}

// Each sentence, then the lines of its groups, or once that they are unknown.
void printSentencesWithLines(const std::string& basePath, const std::string& bytes,
                             const std::vector<SampledSentence>& sentences, const Arguments& arguments) {
  // When the source is unknown the reason is told once, above the sentences, which are then
  // printed without their lines.
  const SourceLines source = findSourceLines(basePath, bytes, namedSource(arguments));
  if (!source.known()) tell(std::cout, basePath + " : " + source.unknownWhy);
  for (const auto& sentence : sentences) {
    std::cout << sentence.text << "\n";
    if (!source.known()) continue;
    std::cout << "    " << placesOf(source, sentence.records) << "\n";
  }
}

int sample(const std::vector<std::string>& words) {
  Arguments arguments;
  std::string problem;
  if (!readArguments(words, 1, {"--lignes"}, {"--count", "--seed", "--source"}, arguments, problem)) {
    return usageError("sample : " + problem);
  }
  // Refused rather than ignored, since without --lignes the source would never be read.
  if (arguments.values.count("--source") && !arguments.flags.count("--lignes")) {
    return usageError("sample : --source ne sert qu'avec --lignes");
  }
  long long count = 10;
  // The clock's low 32 bits, the same range as --seed accepts, so that runs at different seconds
  // differ. Two runs within one second give the same sentences.
  long long seed = static_cast<long long>(std::time(nullptr)) & 0xFFFFFFFF;
  // The count test comes first for a reason: values[...] would add an empty entry for a missing
  // option. Without the option, count keeps its default of 10.
  if (arguments.values.count("--count") && !readNumber(arguments.values["--count"], 1, 1000, count)) {
    return usageError("sample : --count attend un nombre de 1 à 1000, pas " + typed(arguments.values["--count"]));
  }
  if (arguments.values.count("--seed") && !readNumber(arguments.values["--seed"], 0, 0xFFFFFFFF, seed)) {
    return usageError("sample : --seed attend un nombre positif, pas " + typed(arguments.values["--seed"]));
  }
  const std::string& basePath = arguments.files[0];
  const auto bytes = readWholeFile(basePath, MaxInputBytes, problem);
  if (!bytes) return fileError(basePath, problem);
  // The casts lose nothing: count is between 1 and 1000, and seed between 0 and 0xFFFFFFFF.
  const auto sentences = sampleSentencesWithRecords(*bytes, static_cast<int>(count), static_cast<uint32_t>(seed));
  if (!sentences) return fileError(basePath, "base incomplète, le programme n'en produira pas de texte (voir check)");
  if (arguments.flags.count("--lignes")) {
    printSentencesWithLines(basePath, *bytes, *sentences, arguments);
  } else {
    for (const auto& sentence : *sentences) std::cout << sentence.text << "\n";
  }
  return ExitOk;
}

std::string pairCount(uint64_t count) { return std::to_string(count) + (count > 1 ? " paires" : " paire"); }

std::string sentenceCount(uint64_t count) { return std::to_string(count) + (count > 1 ? " phrases" : " phrase"); }

// "LECON.VLX : 8397 paires : sujet-verbe 3828, ... ; groupes éloignés : verbe-objet-complement 6061, ..."
void printPairCounts(const std::string& basePath, const BasePairs& pairs) {
  std::string line = basePath + " : " + pairCount(pairs.total()) + " :";
  for (int k = 0; k < PairKindCount; ++k) {
    const auto kind = static_cast<PairKind>(k);
    // The kinds below NeighbourKindCount are the pairs side by side, so the separator changes when
    // k reaches it. This relies on PairKind numbering those kinds first; a new kind must go on its
    // own side of that limit.
    line += k == NeighbourKindCount ? " ; groupes éloignés : " : k == 0 ? " " : ", ";
    line += std::string(pairKindId(kind)) + " " + std::to_string(pairs.count(kind));
  }
  tell(std::cout, line);
}

// "[sujet-objet] sujet et complément d'objet, ... : 19380 phrases ; liste abrégée : ..."
std::string pairsHeading(const BasePairs& pairs, PairKind kind, bool everyLine) {
  std::string heading = "[" + std::string(pairKindId(kind)) + "] " + std::string(pairKindTitle(kind)) + " : ";
  // Side by side, what is counted is pairs; for groups a place apart it is sentences, one for each
  // group that can go between them, hence the other unit below.
  if (static_cast<int>(kind) < NeighbourKindCount) return heading + pairCount(pairs.count(kind));
  heading += sentenceCount(pairs.count(kind));
  // With --toutes the list is whole even for a kind that would be abridged, so the heading must
  // not call it so. Otherwise it gives both numbers: the full count, then how many are really
  // listed.
  if (everyLine || !pairs.abridged(kind)) return heading;
  return heading + " ; liste abrégée : " + sentenceCount(pairs.listed(kind, false)) + ", une pour " +
         std::string(pairKindEnds(kind)) + ", avec d'une phrase à l'autre un autre " +
         std::string(pairKindMiddle(kind)) + " (--toutes les écrit toutes)";
}

// Without a source, places are the records' numbers; without places, the sentences alone.
void printPairs(const BasePairs& pairs, PairKind kind, const SourceLines* source, bool everyLine) {
  std::cout << "\n" << pairsHeading(pairs, kind, everyLine) << "\n";
  // Each pair is printed as forEach hands it over, with no list built here. everyLine must be the
  // same value as the heading was given, or the heading would tell another number of lines than
  // follow.
  pairs.forEach(
      kind,
      [source](const GroupPair& pair) {
        if (source != nullptr) std::cout << placesOf(*source, pair.records) << " : ";
        std::cout << pair.sentence << "\n";
      },
      everyLine);
}

// Prints the counts of all kinds first, then, unless --compte or an incomplete base ends it there,
// the list of each kind asked for.
int pairsOfBase(const std::vector<std::string>& words) {
  Arguments arguments;
  std::string problem;
  if (!readArguments(words, 1, {"--compte", "--phrases", "--toutes"}, {"--kind", "--source"}, arguments, problem)) {
    return usageError("pairs : " + problem);
  }
  const bool withPlaces = !arguments.flags.count("--phrases");
  std::optional<PairKind> onlyKind;
  if (arguments.values.count("--kind")) {
    // Looked up before the file is read, so that a misspelt kind is told as a usage error whatever
    // the state of the base. Without --kind, onlyKind stays empty and each kind is printed.
    onlyKind = pairKindFromId(arguments.values["--kind"]);
    if (!onlyKind) {
      return usageError("pairs : sorte de paires inconnue " + typed(arguments.values["--kind"]) +
                        " ; les sortes sont " + pairKindIds());
    }
  }
  const std::string& basePath = arguments.files[0];
  const auto bytes = readWholeFile(basePath, MaxInputBytes, problem);
  if (!bytes) return fileError(basePath, problem);
  if (looksLikeText(*bytes)) return notABase(basePath);
  const BasePairs pairs(*bytes);
  printPairCounts(basePath, pairs);
  // An incomplete base is an answer here and not a failure: the exit code is 0, where sample gives
  // 1 for such a base.
  if (!pairs.complete()) {
    tell(std::cout,
         basePath + " : base incomplète, le programme n'en fait aucune phrase, donc aucune paire (voir check)");
    return ExitOk;
  }
  // Ends before the source is looked for. The counts above cover each kind, so --kind does not
  // narrow them.
  if (arguments.flags.count("--compte")) return ExitOk;
  SourceLines source;
  if (withPlaces) {
    source = findSourceLines(basePath, *bytes, namedSource(arguments));
    tell(std::cout, source.known() ? "Les groupes sont repérés par leur ligne dans " + lastPart(source.sourceName) + "."
                                   : basePath + " : " + source.unknownWhy +
                                         " ; les groupes sont repérés par leur rang dans la base.");
  }
  for (int k = 0; k < PairKindCount; ++k) {
    const auto kind = static_cast<PairKind>(k);
    if (!onlyKind || kind == *onlyKind) {
      // A null source means --phrases: no places at all. A source that was not found is still
      // passed, and the groups are then shown by their rank, as the message above says.
      printPairs(pairs, kind, withPlaces ? &source : nullptr, arguments.flags.count("--toutes") > 0);
    }
  }
  return ExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) return usageError("commande manquante (compile, check, list, sample ou pairs)");
  const std::string& command = words[0];
  const std::vector<std::string> rest(words.begin() + 1, words.end());
  // Looked for among all the words and before any command runs, so "compile --help" prints the
  // usage and compiles nothing. It also wins over an unknown command.
  const bool help =
      std::any_of(words.begin(), words.end(), [](const std::string& w) { return w == "--help" || w == "-h"; });
  if (help) {
    std::cout << Usage;
    return ExitOk;
  }
  // Known only as the first word; after a command, readArguments refuses it as an unknown option.
  if (command == "--version") {
    std::cout << "varilexe-base " << VARILEXE_VERSION << "\n";
    return ExitOk;
  }
  // Each command gets the words after its name and returns the exit code of the tool.
  if (command == "compile") return compile(rest);
  if (command == "list") return list(rest);
  if (command == "check") return check(rest);
  if (command == "sample") return sample(rest);
  if (command == "pairs") return pairsOfBase(rest);
  return usageError("commande inconnue " + typed(command) +
                    " ; les commandes sont compile, check, list, sample et pairs");
}
