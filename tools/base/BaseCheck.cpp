/*
 * Compiles a teacher's source into a base, or checks the records of an existing base, and words
 * the findings in French. Both compileSource and checkBase build one GroupChecks, log the
 * structural findings first, then pass it the groups one by one for capitals and spelling. All
 * findings meet in its log, and the report is a snapshot of that log, so it is taken last. The
 * message functions then turn a report into lines, place 0 standing for the whole file.
 */
#include "base/BaseCheck.h"

#include <cstring>
#include <memory>

#include "base/CapitalCheck.h"
#include "base/MessageLog.h"
#include "base/OutputName.h"
#include "base/SourceEncoding.h"
#include "base/Speller.h"
#include "base/SpellingCheck.h"
#include "base/Utf8Text.h"
#include "base/VisibleText.h"
#include "base/WordList.h"
#include "platform/CodePage437.h"
#include "platform/dos/DosName.h"
#include "wordbase/WordBaseText.h"

namespace {

using Severity = Diagnostic::Severity;

// What every check shares: the log, the word list and the spelling.
class GroupChecks {
 public:
  // The settings are kept by reference, so they must outlive this object. The word list is read
  // before the spelling check is built on it, and without a dictionary spelling_ stays null.
  explicit GroupChecks(const CheckSettings& settings) : settings_(settings), log_(settings.strict) {
    for (const auto& note : settings.notes) log_.add({Severity::Warning, 0, note, note});
    std::vector<int> badLines;
    words_ = WordList::read(settings.wordListBytes, badLines);
    for (int line : badLines) {
      log_.add({Severity::Warning, 0,
                "la ligne " + std::to_string(line) + " de " + settings.wordListName +
                    " n'est pas en UTF-8 : ses mots sont ignorés ; enregistrez la liste en UTF-8",
                "ligne de la liste de mots"});
    }
    if (settings.speller) spelling_ = std::make_unique<SpellingCheck>(*settings.speller, words_);
  }

  MessageLog& log() { return log_; }

  // The capitals and spelling of one group, whose text is in code page 437.
  void check(std::string_view cp437Text, CategoryIndex category, int place) {
    // The capitals, the spelling and the messages all work on this one UTF-8 copy.
    const std::string text = cp437ToUtf8(cp437Text);
    // Asked again for each group: once the dictionary's time is spent this is null, and the
    // capitals are still checked without it.
    Speller* speller = spellerInTime();
    if (category != UncutSentence) {  // produced as it stands, capital included
      if (const auto word = wronglyCapitalisedWord(text, speller, words_)) {
        // The reason given depends on where the word stands: in "The cat" the word "The" opens the
        // group, so the program's own capital is the reason; in "the Cat" it is the rule on proper
        // nouns.
        const std::string why = text.starts_with(*word)
                                    ? "le programme met lui-même la majuscule du début de phrase"
                                    : "la majuscule est pour les noms propres, les jours, les mois, les langues, "
                                      "les nationalités et « I »";
        log_.add(
            {Severity::Warning, place,
             "majuscule à « " + *word + " » dans « " + text + " » : écrivez « " + lowerCase(*word) + " » (" + why + ")",
             "majuscule"});
      }
    }
    // A speller here implies settings_.speller, so spelling_ exists.
    if (speller && spelling_->check(text, place, log_)) unknownWords_ = true;
    // Tested after the group's check, which may have used up the time. The next groups get no
    // speller and so do not come here again.
    if (speller && speller->outOfTime()) {
      log_.add({Severity::Warning, place,
                "l'orthographe n'est vérifiée que jusqu'ici : le dictionnaire a pris plus de " +
                    std::to_string(SpellingSecondsPerFile) +
                    " secondes pour ce fichier (dictionnaire abîmé ou fait pour ralentir ?), les lignes suivantes ne "
                    "sont pas vérifiées",
                "orthographe vérifiée en partie"});
    }
  }

  // The dictionary while it still has time; none once it has spent it.
  Speller* spellerInTime() const {
    return settings_.speller && !settings_.speller->outOfTime() ? settings_.speller : nullptr;
  }

  CheckReport report() const { return {log_.messages(), log_.errors(), log_.warnings(), unknownWords_}; }

 private:
  const CheckSettings& settings_;
  MessageLog log_;
  WordList words_;
  std::unique_ptr<SpellingCheck> spelling_;
  // Set by the first group with an unknown word and not cleared afterwards, so it speaks for the
  // whole file.
  bool unknownWords_ = false;
};

// The size test comes first: for a name of three characters, size() - 4 would wrap round and
// substr would throw. Case does not matter, so "lecon.vlx" passes.
bool endsWithVlx(std::string_view name) {
  return name.size() >= 4 && upperCase(name.substr(name.size() - 4)) == ".VLX";
}

// An empty name means there is nothing to check. A device name is an error and ends the check,
// while the two warnings below can both be given for one name.
void checkOutputName(const CheckSettings& settings, MessageLog& log) {
  if (settings.outputName.empty()) return;
  if (isDosDeviceName(settings.outputName)) {
    log.add({Severity::Error, 0, deviceNameMessage(settings.outputName), "nom de périphérique"});
    return;
  }
  if (const auto warning = dosNameWarning(settings.outputName, settings.outputDirectoryNames)) {
    log.add({Severity::Warning, 0, *warning, "nom DOS"});
  }
  if (!endsWithVlx(settings.outputName)) {
    log.add({Severity::Warning, 0, "« " + settings.outputName + " » : le programme ne propose que les fichiers .VLX",
             "extension"});
  }
}

// record counts from 1, as places do, and must lie within bytes: record 3 starts at 2 *
// RecordBytes. strnlen stops at MaxGroupText when the text has no zero byte before it.
std::string recordText(std::string_view bytes, int record) {
  const char* text = bytes.data() + static_cast<std::ptrdiff_t>(record - 1) * RecordBytes;
  return cp437ToUtf8(std::string_view(text, strnlen(text, MaxGroupText)));
}

// The newline is added after visibleText, which would otherwise treat it as one more control
// character.
std::string line(std::string_view place, const Diagnostic& d) {
  const char* severity = d.severity == Severity::Error ? "erreur" : "attention";
  return visibleText(std::string(place) + " : " + severity + " : " + d.message) + "\n";
}

// French keeps the singular for zero: "0 avertissement", "1 avertissement", "2 avertissements".
std::string plural(int count, const std::string& word) {
  return std::to_string(count) + " " + word + (count > 1 ? "s" : "");
}

}  // namespace

CompiledBase compileSource(std::string_view sourceBytes, const CheckSettings& settings) {
  GroupChecks checks(settings);
  const std::string text = sourceAsUtf8(sourceBytes, settings.latin1, checks.log());
  const ParsedSource parsed = parseWordBaseSource(text, settings.allowEmpty);
  checks.log().addAll(parsed.diagnostics);
  for (const auto& group : parsed.groups) checks.check(group.text, group.category, group.line);
  // Must come before the report is taken: an error on the name then counts, and no records are
  // made.
  checkOutputName(settings, checks.log());
  CompiledBase compiled;
  compiled.report = checks.report();
  compiled.groupCount = static_cast<int>(parsed.groups.size());
  // groupCount is set even when errors leave the records empty.
  if (compiled.report.errors == 0) compiled.records = encodeWordBase(parsed.groups);
  return compiled;
}

CheckReport checkBase(std::string_view baseBytes, const CheckSettings& settings) {
  GroupChecks checks(settings);
  checks.log().addAll(checkWordBaseFile(baseBytes, settings.allowEmpty));
  // Whole records only; bytes left over at the end are not visited by the loop.
  const int records = static_cast<int>(baseBytes.size() / RecordBytes);
  for (int r = 0; r < records; ++r) {
    const char* record = baseBytes.data() + static_cast<std::ptrdiff_t>(r) * RecordBytes;
    // A record's last byte is its category code. The cast keeps codes above 127 from turning
    // negative where char is signed.
    const int category = categoryOfCode(static_cast<uint8_t>(record[RecordBytes - 1]));
    if (category < 0) continue;  // already an error, and never produced
    // Places start at 1, because 0 would be told as the whole file.
    checks.check(std::string_view(record, strnlen(record, MaxGroupText)), static_cast<CategoryIndex>(category), r + 1);
  }
  return checks.report();
}

bool isUtf16Text(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

// UTF-16 is tested first, since its plain letters hold zero bytes and would fail the second test.
// An empty file is not text.
bool looksLikeText(std::string_view bytes) {
  return isUtf16Text(bytes) || (!bytes.empty() && bytes.find('\0') == std::string_view::npos);
}

std::string sourceMessages(std::string_view fileName, const CheckReport& report) {
  std::string out;
  for (const auto& d : report.messages) {
    const std::string place = std::string(fileName) + (d.place > 0 ? ", ligne " + std::to_string(d.place) : "");
    out += line(place, d);
  }
  return out;
}

// baseBytes must be the bytes the report was made from, because each record's text is read again
// by its number.
std::string baseMessages(std::string_view fileName, const CheckReport& report, std::string_view baseBytes) {
  std::string out;
  for (const auto& d : report.messages) {
    std::string place(fileName);
    if (d.place > 0) {
      place += ", enregistrement " + std::to_string(d.place) + " (« " + recordText(baseBytes, d.place) + " »)";
    }
    out += line(place, d);
  }
  return out;
}

std::string deviceNameMessage(std::string_view name) {
  return "« " + std::string(name) +
         " » : sous DOS, ce nom désigne un périphérique (CON, PRN, AUX, NUL, COM1 à COM9, LPT1 à LPT9) et non un "
         "fichier ; choisissez un autre nom pour la base";
}

std::string countsText(const CheckReport& report) {
  return (report.errors == 0 ? std::string("aucune erreur") : plural(report.errors, "erreur")) + ", " +
         plural(report.warnings, "avertissement");
}
