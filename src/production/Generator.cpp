/*
 * Composes a random sentence by walking one row of ConstructionTable: an element gives a category,
 * a group is drawn from it, and its text goes into the draft. All draws share the program's one
 * category list, so an index is good only until the next category is selected. Transitive verbs
 * take a separate path that fetches their objects too. The finished draft is then laid out in
 * place.
 */
#include "production/Generator.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "production/GroupDraw.h"
#include "production/TextWindow.h"
#include "state/Program.h"
#include "ui/WindowNames.h"

namespace {

const WordGroup* drawGroup(Program& program, CategoryIndex category) {
  const int index = drawGroupIndex(program, category);
  return index == NoGroup ? nullptr : program.categoryList.entries[index];
}

void appendGroup(SentenceDraft& out, const WordGroup* group) {
  if (group == nullptr) return;
  out.appendWord(groupText(*group));
  out.noteGroup(group);
}

}  // namespace

// The additions rely on each plural category directly following its singular in CategoryIndex.
CategoryIndex elementCategory(uint8_t element, uint8_t number) {
  switch (element) {
    case SubjectElement:
      return static_cast<CategoryIndex>(SubjectSingular + number);
    case AttributiveVerbElement:
      return static_cast<CategoryIndex>(AttributiveVerbSingular + number);
    case TransitiveVerbElement:
      return static_cast<CategoryIndex>(TransitiveVerbSingular + number);
    case IntransitiveVerbElement:
      return static_cast<CategoryIndex>(IntransitiveVerbSingular + number);
    case AttributeElement:
      return Attribute;
    case ObjectElement:
      return ObjectComplement;
    case CircumstantialElement:
      return CircumstantialComplement;
    default:
      return UncutSentence;
  }
}

void SentenceDraft::append(std::string_view part) {
  // Group texts are bounded, so a composed sentence never reaches this limit; it keeps
  // the room that layout needs all the same.
  const std::size_t room = static_cast<std::size_t>(MaxComposedText - length);
  // length must not exceed MaxComposedText here, or room would wrap to a huge value; clear()
  // restores this before a laid-out draft is reused.
  const std::size_t n = std::min(part.size(), room);
  std::memcpy(text.data() + length, part.data(), n);
  length = static_cast<uint16_t>(length + n);
  text[length] = '\0';
}

bool constructionAllowed(const Program& program, uint8_t c, uint8_t previous) {
  if (c == UncutConstruction && program.noUncutSentences) return false;
  // NoConstruction is 255, outside the table's 0 to 8, so it blocks no first choice.
  return c != previous;
}

uint8_t chooseConstruction(Program& program, uint8_t previous) {
  for (;;) {
    const auto c = static_cast<uint8_t>(program.production.random.below(ConstructionCount));
    if (constructionAllowed(program, c, previous)) return c;
  }
}

bool appendTransitive(Program& program, uint16_t verbIndex, SentenceDraft& out) {
  // Fetched before any object is drawn: selecting the objects refills the list, and verbIndex
  // would then pick an object.
  const WordGroup* verbGroup = program.categoryList.entries[verbIndex];
  const std::string verb = groupText(*verbGroup);
  const std::size_t star = verb.find('*');
  if (star == std::string::npos) {
    appendGroup(out, verbGroup);
    appendGroup(out, drawGroup(program, ObjectComplement));
    return false;
  }
  // The preposition is kept whole, however long the record's text allows it to be.
  const std::string preposition = verb.substr(star + 1);
  // A text "A*B" gives "A", first object, "B", second object.
  out.appendWord(std::string_view(verb).substr(0, star));
  out.noteGroup(verbGroup);
  CategoryList& objects = program.categoryList;
  selectCategory(program.wordBase, objects, ObjectComplement);
  // Still counts as a two-object verb, so composeSentence skips a later circumstantial complement.
  if (objects.count == 0) return true;
  Random& random = program.production.random;
  const uint16_t first = random.below(objects.count);
  appendGroup(out, objects.entries[first]);
  out.appendWord(preposition);
  // Redrawn until it differs from the first; a lone object is used twice.
  uint16_t second = random.below(objects.count);
  while (objects.count >= 2 && second == first) second = random.below(objects.count);
  appendGroup(out, objects.entries[second]);
  return true;
}

void composeSentence(Program& program, uint8_t construction, SentenceDraft& out) {
  out.clear();
  uint8_t number = 0;
  bool twoObjects = false;
  for (uint8_t element : ConstructionTable[construction]) {
    if (element == EndOfConstruction) break;
    // A two-object verb takes no circumstantial complement after it.
    if (element == CircumstantialElement && twoObjects) continue;
    // Drawn once at the subject and kept, so the verb after it agrees.
    if (element == SubjectElement) number = static_cast<uint8_t>(program.production.random.below(2));
    const int index = drawGroupIndex(program, elementCategory(element, number));
    // An empty category drops its element and the sentence goes on without it.
    if (index == NoGroup) continue;
    if (element == TransitiveVerbElement) {
      twoObjects = appendTransitive(program, static_cast<uint16_t>(index), out);
      continue;
    }
    appendGroup(out, program.categoryList.entries[index]);
    if (element == AttributiveVerbElement) appendGroup(out, drawGroup(program, Attribute));
  }
  // Layout changes the text but not length, hence the new count.
  padSentence(program.windowTable, out.text.data(), Windows::TextWindow);
  out.length = static_cast<uint16_t>(std::strlen(out.c_str()));
}
