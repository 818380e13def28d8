/*
 * Checks word-base content and appends a Diagnostic for each broken rule to a list the caller
 * owns, rather than stopping at the first. checkWordBaseFile walks the raw records, passes each
 * text to checkGroupText, and gathers counts and placed groups for the two checks that need the
 * whole base, which therefore run after the loop. isWordBaseFile is a separate yes/no test that
 * stops at the first bad record and builds no messages. Texts stay in code page 437 while they are
 * tested and become UTF-8 only when quoted in a message.
 */
#include "wordbase/WordBaseCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "platform/CodePage437.h"

namespace {

// Indexed directly by CategoryIndex, so the order must follow that enum.
constexpr std::array<std::string_view, CategoryCount> CategoryNames = {
    "SUJETS (singulier)",
    "SUJETS (pluriel)",
    "VERBES AVEC ATTRIBUT (singulier)",
    "VERBES AVEC ATTRIBUT (pluriel)",
    "VERBES TRANSITIFS (singulier)",
    "VERBES TRANSITIFS (pluriel)",
    "VERBES INTRANSITIFS (singulier)",
    "VERBES INTRANSITIFS (pluriel)",
    "ATTRIBUTS",
    "COMPLEMENTS D'OBJET",
    "COMPLEMENTS CIRCONSTANCIELS",
    "PHRASES NON DECOUPEES",
};

void add(std::vector<Diagnostic>& out, Diagnostic::Severity severity, int place, std::string_view kind,
         std::string message) {
  out.push_back({severity, place, std::move(message), std::string(kind)});
}

void error(std::vector<Diagnostic>& out, int place, std::string_view kind, std::string message) {
  add(out, Diagnostic::Severity::Error, place, kind, std::move(message));
}

void warning(std::vector<Diagnostic>& out, int place, std::string_view kind, std::string message) {
  add(out, Diagnostic::Severity::Warning, place, kind, std::move(message));
}

std::string quoted(std::string_view cp437Text) { return "« " + cp437ToUtf8(cp437Text) + " »"; }

// The two upper ranges are the accented letters of code page 437; the codes between them, 0x9B to
// 0x9F, are currency signs and count as punctuation.
bool isLetter(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5);
}

// Letters, digits, spaces, the apostrophe of "doesn't" and the hyphen of "ice-cream"
// are all that a group other than an uncut sentence should hold.
bool isWordCharacter(uint8_t c) { return isLetter(c) || (c >= '0' && c <= '9') || c == ' ' || c == '\'' || c == '-'; }

bool isTransitive(CategoryIndex category) {
  return category == TransitiveVerbSingular || category == TransitiveVerbPlural;
}

void checkLength(std::string_view text, CategoryIndex category, int place, std::vector<Diagnostic>& out) {
  const int length = static_cast<int>(text.size());
  // The general limit comes first, so an uncut sentence of 40 characters gets one error, not two.
  // One of 35 passes here and fails the 33-character limit below.
  if (length > MaxGroupText) {
    error(out, place, "texte trop long",
          "texte de " + std::to_string(length) + " caractères, " + std::to_string(MaxGroupText) + " au plus");
  } else if (category == UncutSentence && length > MaxUncutSentenceLength) {
    error(out, place, "phrase non découpée trop longue",
          "phrase non découpée de " + std::to_string(length) + " caractères, " +
              std::to_string(MaxUncutSentenceLength) + " au plus");
  }
}

// A two-object verb holds one '*' where its first object goes: "gives*to".
void checkStar(std::string_view text, CategoryIndex category, int place, std::vector<Diagnostic>& out) {
  const auto stars = std::count(text.begin(), text.end(), '*');
  if (stars == 0) return;
  if (!isTransitive(category)) {
    error(out, place, "« * » mal placée", "« * » ailleurs que dans un verbe transitif à deux compléments");
    return;
  }
  if (stars > 1) {
    error(out, place, "« * » mal placée",
          "plus d'une « * » dans le verbe (une seule, à la place du premier complément)");
    return;
  }
  const auto star = text.find('*');
  // "*to" and "gives*" stop here, which also keeps the reads at star - 1 and star + 1 in the next
  // test inside the text.
  if (star == 0 || star + 1 == text.size()) {
    error(out, place, "« * » mal placée",
          "« * » entre le verbe et la préposition du second complément, par exemple swaps*for");
  } else if (text[star - 1] == ' ' || text[star + 1] == ' ') {
    error(out, place, "« * » mal placée", "espace à côté de « * » (écrire swaps*for)");
  }
}

// English puts no blank before "?", "!", ",", ";" or ":", as French does.
void checkBlankBeforePunctuation(std::string_view text, int place, std::vector<Diagnostic>& out) {
  // Starts at 1 because each step looks at the character before. Only the first case in a text is
  // reported.
  for (std::size_t at = 1; at < text.size(); ++at) {
    // strchr also finds the terminator of its own list, so a zero character would pass for
    // punctuation without the last test.
    if (text[at - 1] != ' ' || std::strchr("?!,;:", text[at]) == nullptr || text[at] == '\0') continue;
    warning(out, place, "espace avant une ponctuation",
            "espace avant " + quoted(text.substr(at, 1)) + " dans " + quoted(text) +
                " : en anglais, la ponctuation suit le mot sans espace");
    return;
  }
}

void checkCharacters(std::string_view text, CategoryIndex category, int place, std::vector<Diagnostic>& out) {
  for (char c : text) {
    // Where char is signed, codes from 0x80 up are negative; without the cast, every accented
    // letter would compare below 0x20 and be reported as a control character.
    const auto code = static_cast<uint8_t>(c);
    if (code < 0x20 || code == 0x7F) {
      error(out, place, "caractère de contrôle", "caractère de contrôle (code " + std::to_string(code) + ")");
      return;
    }
  }
  // front() and back() need a non-empty text, which checkGroupText ensures by returning early on
  // an empty one.
  if (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string_view::npos) {
    warning(out, place, "espaces en trop", "espaces en trop (un seul entre deux mots, aucun au début ni à la fin)");
  }
  // Produced as it stands, punctuation included. Capitals need a dictionary to tell a
  // name from a noun: the word-base tool checks them with the spelling.
  if (category == UncutSentence) {
    checkBlankBeforePunctuation(text, place, out);
    return;
  }
  for (char c : text) {
    const auto code = static_cast<uint8_t>(c);
    // checkStar has already judged any '*', so it is not reported a second time as punctuation.
    if (!isWordCharacter(code) && c != '*') {
      warning(out, place, "ponctuation", "ponctuation " + quoted(std::string_view(&c, 1)) + " dans " + quoted(text));
      return;
    }
  }
}

}  // namespace

std::string_view categoryName(CategoryIndex category) { return CategoryNames[category]; }

bool hasErrors(const std::vector<Diagnostic>& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.severity == Diagnostic::Severity::Error; });
}

int categoryOfCode(uint8_t code) {
  const auto found = std::find(CategoryCodeTable.begin(), CategoryCodeTable.end(), code);
  // The position in the table is the category itself: 0x22 stands at index 5,
  // TransitiveVerbPlural.
  return found == CategoryCodeTable.end() ? -1 : static_cast<int>(found - CategoryCodeTable.begin());
}

void checkGroupText(std::string_view text, CategoryIndex category, int place, std::vector<Diagnostic>& out) {
  if (text.empty()) {
    error(out, place, "groupe vide", "groupe vide");
    return;
  }
  checkLength(text, category, place, out);
  checkStar(text, category, place, out);
  checkCharacters(text, category, place, out);
}

void checkRepeatedGroups(const std::vector<PlacedGroup>& groups, std::string_view placeName,
                         std::vector<Diagnostic>& out) {
  // The keys are views, so the groups' texts must stay alive during the call. Texts are compared
  // byte for byte: a difference in capitals makes two groups distinct.
  std::map<std::pair<CategoryIndex, std::string_view>, int> first;
  for (const auto& group : groups) {
    // emplace leaves an existing entry alone, so each repeat names the first occurrence: the same
    // text at places 4, 9 and 12 gives warnings at 9 and 12, both naming 4.
    const auto [seen, isNew] = first.emplace(std::make_pair(group.category, group.text), group.place);
    if (isNew) continue;
    warning(out, group.place, "groupe écrit deux fois",
            quoted(group.text) + " est déjà dans la catégorie (" + std::string(placeName) + " " +
                std::to_string(seen->second) + ") : le programme le tirera deux fois plus souvent que les autres");
  }
}

void checkCategoryCounts(const std::array<int, CategoryCount>& counts, bool allowEmpty, std::vector<Diagnostic>& out) {
  // Stops before UncutSentence, the last index, since that category may be empty.
  for (int i = 0; i < UncutSentence; ++i) {
    if (counts[i] != 0) continue;
    const std::string message = "la catégorie « " + std::string(CategoryNames[i]) +
                                " » est vide : le programme refusera de produire du texte avec cette base";
    add(out, allowEmpty ? Diagnostic::Severity::Warning : Diagnostic::Severity::Error, 0, "catégorie vide", message);
  }
}

bool isWordBaseFile(std::string_view bytes) {
  // Bytes after the last whole record and records past MaxGroups do not affect the answer: 100
  // bytes count as 2 records, with 16 bytes ignored.
  const std::size_t records = std::min<std::size_t>(bytes.size() / RecordBytes, MaxGroups);
  if (records == 0) return false;
  for (std::size_t r = 0; r < records; ++r) {
    const char* record = bytes.data() + r * RecordBytes;
    if (std::memchr(record, 0, sizeof(WordGroup::text)) == nullptr) return false;
    // The category code is the last byte of a record, offset 41.
    if (categoryOfCode(static_cast<uint8_t>(record[RecordBytes - 1])) < 0) return false;
  }
  return true;
}

std::vector<Diagnostic> checkWordBaseFile(std::string_view bytes, bool allowEmpty) {
  std::vector<Diagnostic> out;
  const int records = static_cast<int>(bytes.size() / RecordBytes);
  if (bytes.size() % RecordBytes != 0) {
    error(out, 0, "taille du fichier",
          "taille de " + std::to_string(bytes.size()) + " octets : " + std::to_string(bytes.size() % RecordBytes) +
              " octets après le dernier enregistrement complet de 42 octets");
  }
  if (records > MaxGroups) {
    warning(
        out, 0, "groupes en trop",
        std::to_string(records) + " groupes : le programme ne lit que les " + std::to_string(MaxGroups) + " premiers");
  }
  std::array<int, CategoryCount> counts{};
  std::vector<PlacedGroup> groups;
  for (int r = 0; r < records; ++r) {
    const char* record = bytes.data() + static_cast<std::ptrdiff_t>(r) * RecordBytes;
    const int place = r + 1;
    // The record is still checked after this error; the bounded strnlen below then takes its first
    // 38 bytes as the text.
    if (std::memchr(record, 0, sizeof(WordGroup::text)) == nullptr) {
      error(out, place, "zéro final absent", "pas de zéro final dans les 39 octets du texte");
    }
    const auto code = static_cast<uint8_t>(record[RecordBytes - 1]);
    const int category = categoryOfCode(code);
    if (category < 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", code);
      error(out, place, "code de catégorie inconnu",
            std::string("code de catégorie ") + hex + " hors de la table des douze catégories");
      // Without a category the text rules cannot be chosen, so the record is neither counted,
      // checked nor compared for repeats.
      continue;
    }
    // Records past the limit still have their text checked but do not fill a category: one whose
    // only group is record 762 is reported as empty.
    if (r < MaxGroups) ++counts[category];
    const std::string_view text(record, strnlen(record, MaxGroupText));
    checkGroupText(text, static_cast<CategoryIndex>(category), place, out);
    // The stored text points into bytes, which outlives this list; the diagnostics returned hold
    // their own strings.
    groups.push_back({text, static_cast<CategoryIndex>(category), place});
  }
  checkRepeatedGroups(groups, "enregistrement", out);
  checkCategoryCounts(counts, allowEmpty, out);
  return out;
}
