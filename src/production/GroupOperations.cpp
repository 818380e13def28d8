/*
 * Appends groups and keywords to a sentence while AgreementState remembers what the next group
 * must match. Subjects and pronouns set the number, addVerb reads it to pick singular or plural
 * and records the verb kind, and addComplement uses that kind and objectCount to choose between an
 * object and a circumstantial complement. resetAgreement clears this state for a new sentence.
 * Text is written by appendWithSpace, which finds the end of the sentence itself, so the span must
 * already hold a terminated string.
 */
#include "production/GroupOperations.h"

#include <cstring>
#include <string_view>

#include "production/GroupDraw.h"
#include "state/Program.h"
#include "wordbase/WordBase.h"

const char* const KeywordTexts[KeywordCount] = {"he", "she", "they", "and"};

namespace {

// Appends the text and one space, stopping short of the span's end.
void appendWithSpace(SentenceSpace out, std::string_view text) {
  // An empty span would make size() - 1 wrap round to a huge limit.
  if (out.empty()) return;
  const std::size_t last = out.size() - 1;  // room for the terminator
  std::size_t end = std::strlen(out.data());
  for (char c : text) {
    if (end >= last) break;
    out[end++] = c;
  }
  if (end < last) out[end++] = ' ';
  out[end] = '\0';
}

void appendGroupOf(Program& program, SentenceSpace out, CategoryIndex category) {
  const int k = drawGroupIndex(program, category);
  if (k == NoGroup) return;
  appendWithSpace(out, groupText(*program.categoryList.entries[k]));
}

CategoryIndex singularCategoryOf(VerbKind kind) {
  switch (kind) {
    case AttributiveVerb:
      return AttributiveVerbSingular;
    case IntransitiveVerb:
      return IntransitiveVerbSingular;
    default:
      return TransitiveVerbSingular;
  }
}

// A plain transitive verb takes one object, a two-object verb two; after that, complements are
// circumstantial.
bool takesObjectComplement(const AgreementState& agreement) {
  return (agreement.verbKind == TransitiveVerb && agreement.objectCount == 0) ||
         (agreement.verbKind == TwoObjectVerb && agreement.objectCount < 2);
}

void keepSecondPreposition(AgreementState& agreement, std::string_view preposition) {
  // Clears the tail of a longer earlier preposition: "to" copied over "with" would otherwise leave
  // "toth".
  agreement.secondPreposition.fill('\0');
  preposition = preposition.substr(0, MaxPrepositionLength);
  std::copy(preposition.begin(), preposition.end(), agreement.secondPreposition.begin());
}

}  // namespace

void resetAgreement(ProductionState& production) {
  AgreementState& agreement = production.agreement;
  agreement.number = 0;
  agreement.verbKind = NoVerb;
  agreement.objectCount = 0;
  agreement.andPending = false;
}

void addKeyword(Program& program, SentenceSpace out, uint8_t keyword) {
  AgreementState& agreement = program.production.agreement;
  appendWithSpace(out, KeywordTexts[keyword]);
  if (keyword == He || keyword == She) agreement.number = 1;
  if (keyword == They) agreement.number = 2;
  if (keyword == And && agreement.number != 0) agreement.andPending = true;
  // An "and" or a pronoun after an object lets the verb take one more: "eats an apple and a pear".
  if (agreement.objectCount > 0) --agreement.objectCount;
}

void addSubject(Program& program, SentenceSpace out) {
  AgreementState& agreement = program.production.agreement;
  if (agreement.verbKind != NoVerb) {  // a new clause starts
    agreement.number = 0;
    agreement.verbKind = NoVerb;
  }
  const int plural = program.production.random.below(2);
  // Matters after "and" in a new clause, where number was just set to 0: a plural subject gives 2
  // + 1 = 3, still plural, instead of 1. Within one clause, a second singular subject gives 1 + 1
  // = 2.
  if (plural == 1) agreement.number = 2;
  if (agreement.andPending)
    ++agreement.number;
  else
    agreement.number = static_cast<uint8_t>(plural + 1);
  appendGroupOf(program, out, static_cast<CategoryIndex>(SubjectSingular + plural));
}

void addVerb(Program& program, SentenceSpace out, VerbKind kind) {
  AgreementState& agreement = program.production.agreement;
  agreement.objectCount = 0;
  agreement.andPending = false;
  agreement.verbKind = kind;
  // Counts above 2 are plural too, and 0, no subject yet, takes the singular.
  const int plural = agreement.number >= 2 ? 1 : 0;
  const int k = drawGroupIndex(program, static_cast<CategoryIndex>(singularCategoryOf(kind) + plural));
  if (k == NoGroup) return;
  const std::string text = groupText(*program.categoryList.entries[k]);
  const std::size_t star = text.find('*');
  if (kind == TransitiveVerb && star != std::string::npos) {
    agreement.verbKind = TwoObjectVerb;
    appendWithSpace(out, text.substr(0, star));
    keepSecondPreposition(agreement, text.substr(star + 1));
  } else {
    appendWithSpace(out, text);
  }
}

void addAttribute(Program& program, SentenceSpace out) { appendGroupOf(program, out, Attribute); }

void addUncutSentence(Program& program, SentenceSpace out) { appendGroupOf(program, out, UncutSentence); }

void addComplement(Program& program, SentenceSpace out) {
  ProductionState& production = program.production;
  AgreementState& agreement = production.agreement;
  if (!takesObjectComplement(agreement)) {
    appendGroupOf(program, out, CircumstantialComplement);
    return;
  }
  // Counted before the draw, so the test for 2 below means the second object. An "and" after it
  // lowers the count to 1, and the next object then repeats the preposition.
  ++agreement.objectCount;
  int k = drawGroupIndex(program, ObjectComplement);
  if (k == NoGroup) return;
  // With two or more objects the last one is not drawn twice running, even across sentences, since
  // resetAgreement leaves lastObject alone.
  const uint16_t count = program.categoryList.count;
  while (count >= 2 && k == production.lastObject) k = production.random.below(count);
  production.lastObject = k;
  if (agreement.verbKind == TwoObjectVerb && agreement.objectCount == 2)
    appendWithSpace(out, agreement.secondPreposition.data());
  appendWithSpace(out, groupText(*program.categoryList.entries[k]));
}
