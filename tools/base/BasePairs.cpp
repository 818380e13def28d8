/*
 * Sorts a base's groups by category, then lists or counts the pairs the generator can form, each
 * with a short example sentence. The constructor fills categories_ and complete_, and the other
 * methods only read them. forEach chooses the method for a kind; that method hands record numbers
 * and sentence parts to a callback, which builds the sentence and calls the visitor. count reaches
 * the same number by multiplication, without making sentences, so a change to a kind's loops needs
 * the same change there.
 */
#include "base/BasePairs.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/CodePage437.h"
#include "production/ShownSentences.h"
#include "wordbase/WordBase.h"

namespace {

// An empty middle also marks a kind that is never abridged; abridged() relies on it.
struct KindName {
  PairKind kind;
  std::string_view id;
  std::string_view title;
  std::string_view middle = {};  // the group between, for an abridged list
  std::string_view ends = {};
};

// The entries must stand in the order of PairKind, because the functions below use the enum's
// value as the index.
constexpr std::array<KindName, PairKindCount> KindNames = {{
    {PairKind::SubjectVerb, "sujet-verbe", "sujet et verbe"},
    {PairKind::VerbAttribute, "verbe-attribut", "verbe et attribut"},
    {PairKind::AttributeComplement, "attribut-complement", "attribut et complément circonstanciel"},
    {PairKind::VerbObject, "verbe-objet", "verbe et complément d'objet"},
    {PairKind::ObjectComplement, "objet-complement", "complément d'objet et complément circonstanciel"},
    {PairKind::TwoObjects, "deux-objets", "les deux compléments d'objet d'un verbe qui en prend deux"},
    {PairKind::ComplementSubject, "complement-sujet", "complément circonstanciel en tête et sujet"},
    {PairKind::IntransitiveComplement, "intransitif-complement", "verbe intransitif et complément circonstanciel"},
    {PairKind::VerbObjectComplement, "verbe-objet-complement",
     "verbe et complément circonstanciel, avec chaque complément d'objet entre eux", "complément d'objet",
     "chaque verbe et chaque complément circonstanciel"},
    {PairKind::VerbAttributeComplement, "verbe-attribut-complement",
     "verbe et complément circonstanciel, avec chaque attribut entre eux", "attribut",
     "chaque verbe et chaque complément circonstanciel"},
    {PairKind::SubjectObject, "sujet-objet", "sujet et complément d'objet, avec chaque verbe transitif entre eux",
     "verbe", "chaque sujet et chaque complément d'objet"},
    {PairKind::SubjectAttribute, "sujet-attribut", "sujet et attribut, avec chaque verbe avec attribut entre eux",
     "verbe", "chaque sujet et chaque attribut"},
    {PairKind::FormComplement, "forme-complement",
     "forme du verbe (négation, adverbe de fréquence) et complément circonstanciel"},
}};

// The length with one space after each part that is not empty: "I" and "run" give 2 + 4 = 6.
std::size_t lengthOf(const std::vector<std::string_view>& parts) {
  std::size_t length = 0;
  for (const auto part : parts) length += part.empty() ? 0 : part.size() + 1;
  return length;
}

// The shorter of two candidates; the first one when they are as long.
void keepShorter(std::vector<std::string_view>& best, std::vector<std::string_view> candidate) {
  // An empty best means no candidate yet, so callers start from an empty vector and get it back
  // empty when nothing qualifies.
  if (best.empty() || lengthOf(candidate) < lengthOf(best)) best = std::move(candidate);
}

}  // namespace

std::vector<std::string_view> BasePairs::joined(std::vector<std::string_view> first,
                                                const std::vector<std::string_view>& then) {
  // Only views are copied; the characters stay where they were, in the groups' texts. Taking first
  // by value lets callers reuse one clause for many sentences.
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

std::string_view pairKindId(PairKind kind) { return KindNames[static_cast<int>(kind)].id; }
std::string_view pairKindTitle(PairKind kind) { return KindNames[static_cast<int>(kind)].title; }

std::string_view pairKindMiddle(PairKind kind) { return KindNames[static_cast<int>(kind)].middle; }
std::string_view pairKindEnds(PairKind kind) { return KindNames[static_cast<int>(kind)].ends; }

std::string pairKindIds() {
  std::string ids;
  for (std::size_t k = 0; k < KindNames.size(); ++k) {
    // " et " goes before the last word only, a comma before the others.
    if (k > 0) ids += k + 1 == KindNames.size() ? " et " : ", ";
    ids += KindNames[k].id;
  }
  return ids;
}

// The match is exact, capitals included; an unknown word gives nothing.
std::optional<PairKind> pairKindFromId(std::string_view id) {
  for (const auto& name : KindNames) {
    if (name.id == id) return name.kind;
  }
  return std::nullopt;
}

std::string sentenceOf(const std::vector<std::string_view>& parts) {
  std::string line;
  // Each part is followed by a space, the last one too. The text stays in code page 437 until
  // sentenceAsShown has worked on it, and is converted last.
  for (const auto part : parts) line.append(part).push_back(' ');
  return cp437ToUtf8(sentenceAsShown(line));
}

// The base and the category list serve only during construction, as each group keeps its own copy
// of its text. The categories are filled even when the base is refused; it is complete_ that then
// stops count and forEach.
BasePairs::BasePairs(std::string_view baseBytes) {
  auto base = std::make_unique<WordBase>();
  // Bytes beyond the program's buffer are left out, and the division below drops an unfinished
  // last record.
  const std::size_t size = std::min<std::size_t>(baseBytes.size(), base->buffer.size());
  std::memcpy(base->buffer.data(), baseBytes.data(), size);
  base->byteCount = static_cast<uint16_t>(size);
  base->groupCount = static_cast<uint16_t>(size / RecordBytes);
  auto list = std::make_unique<CategoryList>();
  bool noUncutSentences = false;
  complete_ = checkCategories(*base, *list, noUncutSentences);
  for (int category = 0; category < CategoryCount; ++category) {
    // The same list is filled again for each category, so its entries must be copied before the
    // next turn.
    selectCategory(*base, *list, static_cast<CategoryIndex>(category));
    for (int i = 0; i < list->count; ++i) {
      const auto* start = reinterpret_cast<const uint8_t*>(list->entries[i]);
      // The entry's distance from the start of the buffer gives its record: an entry at 3 *
      // RecordBytes is record 3. These numbers start at 0, unlike the places in a CheckReport.
      const int record = static_cast<int>((start - base->buffer.data()) / RecordBytes);
      categories_[category].push_back({record, groupText(*list->entries[i])});
    }
  }
}

// The star separates the verb from its second preposition: "give*to" has the core "give" and the
// preposition "to".
bool BasePairs::isTwoObjectVerb(const Group& verb) { return verb.text.find('*') != std::string::npos; }

std::string_view BasePairs::verbCore(const Group& verb) {
  // Without a star, find gives npos and the whole text is returned.
  return std::string_view(verb.text).substr(0, verb.text.find('*'));
}

std::string_view BasePairs::secondPreposition(const Group& verb) {
  // Only for a verb with a star: without one, npos + 1 wraps to 0 and the whole verb would come
  // back as its preposition.
  return std::string_view(verb.text).substr(verb.text.find('*') + 1);
}

// The first in file order wins a tie. An empty category gives null, which callers do not test:
// they run only for a complete base.
const BasePairs::Group* BasePairs::shortest(int category, const Group* other) const {
  const Group* best = nullptr;
  for (const auto& group : groups(category)) {
    // other is recognised by its address, so it must point into this category, and another record
    // with the same text still qualifies. When it is the only group it is not skipped, so there is
    // still a result.
    if (&group == other && groups(category).size() >= 2) continue;
    if (best == nullptr || group.text.size() < best->text.size()) best = &group;
  }
  return best;
}

// A transitive verb with its object: the first object given, and for a two-object verb
// the shortest other object after the verb's second preposition.
std::vector<std::string_view> BasePairs::objectsOf(const Group& verb, const Group* first) const {
  if (!isTwoObjectVerb(verb)) return {verb.text, first->text};
  // With "give*to" and "a book" this gives "give", "a book", "to" and the shortest other object.
  return {verbCore(verb), first->text, secondPreposition(verb), shortest(ObjectComplement, first)->text};
}

// What the generator puts after the subject with this verb, as short as it can be.
std::vector<std::string_view> BasePairs::predicate(const Group& verb, int verbCategory) const {
  // Attributive and transitive verbs need something after them to end a sentence; the default, an
  // intransitive verb, stands alone.
  switch (verbCategory) {
    case AttributiveVerbSingular:
    case AttributiveVerbPlural:
      return {verb.text, shortest(Attribute)->text};
    case TransitiveVerbSingular:
    case TransitiveVerbPlural:
      return objectsOf(verb, shortest(ObjectComplement));
    default:
      return {verb.text};
  }
}

// The shortest subject and verb of either number that an attribute (attributive) or an
// object of a one-object verb may follow; empty when no verb of the base allows it.
std::vector<std::string_view> BasePairs::shortestClause(bool attributive) const {
  std::vector<std::string_view> best;
  for (int number = 0; number < 2; ++number) {
    // number is 0 for the singular and 1 for the plural, and numbered() adds it to the singular
    // category, so each plural must directly follow its singular in the enum.
    const int verbs = numbered(attributive ? AttributiveVerbSingular : TransitiveVerbSingular, number);
    const Group* subject = shortest(numbered(SubjectSingular, number));
    for (const auto& verb : groups(verbs)) {
      // Callers add a single object after this clause, and a two-object verb would need a second
      // one. If every transitive verb takes two, the result is empty.
      if (!attributive && isTwoObjectVerb(verb)) continue;
      keepShorter(best, {subject->text, verb.text});
    }
  }
  return best;
}

// After a complement and a subject the generator puts a transitive or an intransitive verb.
std::vector<std::string_view> BasePairs::shortestAfterSubject(int number) const {
  std::vector<std::string_view> best;
  for (const int category : {numbered(TransitiveVerbSingular, number), numbered(IntransitiveVerbSingular, number)}) {
    // Whole predicates are compared, not verbs: "see it" counts 4 + 3 = 7 and loses to "sleep"
    // with 6. A tie goes to the transitive verb, which is tried first.
    for (const auto& verb : groups(category)) keepShorter(best, predicate(verb, category));
  }
  return best;
}

uint64_t BasePairs::count(PairKind kind) const {
  if (!complete_) return 0;
  // Sizes are widened to 64 bits before they are multiplied, so that the products do not overflow
  // a 32-bit size_t.
  auto size = [this](int category) { return static_cast<uint64_t>(groups(category).size()); };
  const uint64_t objects = size(ObjectComplement);
  const uint64_t complements = size(CircumstantialComplement);
  switch (kind) {
    // Subjects meet only verbs of their own number: 3 singular subjects with 5 singular verbs and
    // 2 plural subjects with 4 plural verbs make 15 + 8 = 23 pairs.
    case PairKind::SubjectVerb: {
      uint64_t pairs = 0;
      for (int n = 0; n < 2; ++n) {
        pairs += size(numbered(SubjectSingular, n)) *
                 (size(numbered(AttributiveVerbSingular, n)) + size(numbered(TransitiveVerbSingular, n)) +
                  size(numbered(IntransitiveVerbSingular, n)));
      }
      return pairs;
    }
    case PairKind::VerbAttribute:
      return (size(AttributiveVerbSingular) + size(AttributiveVerbPlural)) * size(Attribute);
    case PairKind::AttributeComplement:
      return size(Attribute) * complements;
    case PairKind::VerbObject:
      return (size(TransitiveVerbSingular) + size(TransitiveVerbPlural)) * objects;
    case PairKind::ObjectComplement:
      // Without a one-object verb no sentence can hold this pair; objectComplementPairs stops on
      // the same condition.
      return shortestClause(false).empty() ? 0 : objects * complements;
    case PairKind::TwoObjects: {
      uint64_t verbs = 0;
      for (const int category : {TransitiveVerbSingular, TransitiveVerbPlural}) {
        verbs += std::count_if(groups(category).begin(), groups(category).end(), isTwoObjectVerb);
      }
      // The order of the two objects matters and an object does not meet itself: 2 verbs and 3
      // objects make 2 * 3 * 2 = 12. A sole object is used twice, which makes one line for each
      // verb.
      return verbs * (objects >= 2 ? objects * (objects - 1) : 1);
    }
    case PairKind::ComplementSubject:
      return complements * (size(SubjectSingular) + size(SubjectPlural));
    case PairKind::IntransitiveComplement:
      return (size(IntransitiveVerbSingular) + size(IntransitiveVerbPlural)) * complements;
    default:
      return distantCount(kind, false);
  }
}

uint64_t BasePairs::total() const {
  uint64_t pairs = 0;
  // Relies on the neighbour kinds holding the first values of PairKind.
  for (int k = 0; k < NeighbourKindCount; ++k) pairs += count(static_cast<PairKind>(k));
  return pairs;
}

// A list of exactly LongestFullList lines is still given in full; one line more and it is
// abridged.
bool BasePairs::abridged(PairKind kind) const { return !pairKindMiddle(kind).empty() && count(kind) > LongestFullList; }

uint64_t BasePairs::listed(PairKind kind, bool everyLine) const {
  if (everyLine || !abridged(kind)) return count(kind);
  return complete_ ? distantCount(kind, true) : 0;
}

void BasePairs::forEach(PairKind kind, const std::function<void(const GroupPair&)>& visit, bool everyLine) const {
  if (!complete_) return;
  // One pair is reused for the whole list, so a visitor must copy what it wants to keep after it
  // returns.
  GroupPair pair{kind, {}, {}};
  const Show show = [&](std::vector<int> records, const std::vector<std::string_view>& parts) {
    pair.records = std::move(records);
    pair.sentence = sentenceOf(parts);
    visit(pair);
  };
  switch (kind) {
    case PairKind::SubjectVerb:
      return subjectVerbPairs(show);
    case PairKind::VerbAttribute:
      return verbAttributePairs(show);
    case PairKind::AttributeComplement:
      return attributeComplementPairs(show);
    case PairKind::VerbObject:
      return verbObjectPairs(show);
    case PairKind::ObjectComplement:
      return objectComplementPairs(show);
    case PairKind::TwoObjects:
      return twoObjectPairs(show);
    case PairKind::ComplementSubject:
      return complementSubjectPairs(show);
    case PairKind::IntransitiveComplement:
      return intransitiveComplementPairs(show);
    default:
      // The same choice as in listed(), so that the number of lines announced matches the lines
      // visited.
      return distantPairs(kind, !everyLine && abridged(kind), show);
  }
}

void BasePairs::subjectVerbPairs(const Show& show) const {
  for (int n = 0; n < 2; ++n) {
    for (const auto& subject : groups(numbered(SubjectSingular, n))) {
      for (const int category : {numbered(AttributiveVerbSingular, n), numbered(TransitiveVerbSingular, n),
                                 numbered(IntransitiveVerbSingular, n)}) {
        for (const auto& verb : groups(category)) {
          // Only the subject and the verb are recorded as the pair; an object or attribute added
          // by predicate just completes the sentence.
          show({subject.record, verb.record}, joined({subject.text}, predicate(verb, category)));
        }
      }
    }
  }
}

void BasePairs::verbAttributePairs(const Show& show) const {
  for (int n = 0; n < 2; ++n) {
    // The subject must have the verb's number, so it is chosen once for each number. Attributes
    // are one category shared by both.
    const Group* subject = shortest(numbered(SubjectSingular, n));
    for (const auto& verb : groups(numbered(AttributiveVerbSingular, n))) {
      for (const auto& attribute : groups(Attribute)) {
        show({verb.record, attribute.record}, {subject->text, verb.text, attribute.text});
      }
    }
  }
}

void BasePairs::attributeComplementPairs(const Show& show) const {
  // The clause does not depend on the pair, so one serves for the whole list.
  const auto clause = shortestClause(true);
  for (const auto& attribute : groups(Attribute)) {
    for (const auto& complement : groups(CircumstantialComplement)) {
      show({attribute.record, complement.record}, joined(clause, {attribute.text, complement.text}));
    }
  }
}

void BasePairs::verbObjectPairs(const Show& show) const {
  for (int n = 0; n < 2; ++n) {
    const Group* subject = shortest(numbered(SubjectSingular, n));
    for (const auto& verb : groups(numbered(TransitiveVerbSingular, n))) {
      for (const auto& object : groups(ObjectComplement)) {
        // For a two-object verb, objectsOf adds the second object, which is not in the records;
        // twoObjectPairs goes through the second objects.
        show({verb.record, object.record}, joined({subject->text}, objectsOf(verb, &object)));
      }
    }
  }
}

void BasePairs::objectComplementPairs(const Show& show) const {
  const auto clause = shortestClause(false);
  // Without this test the sentences would be an object and a complement with no subject or verb.
  if (clause.empty()) return;
  for (const auto& object : groups(ObjectComplement)) {
    for (const auto& complement : groups(CircumstantialComplement)) {
      show({object.record, complement.record}, joined(clause, {object.text, complement.text}));
    }
  }
}

void BasePairs::twoObjectPairs(const Show& show) const {
  const auto& objects = groups(ObjectComplement);
  for (int n = 0; n < 2; ++n) {
    const Group* subject = shortest(numbered(SubjectSingular, n));
    for (const auto& verb : groups(numbered(TransitiveVerbSingular, n))) {
      if (!isTwoObjectVerb(verb)) continue;
      for (const auto& first : objects) {
        for (const auto& second : objects) {
          // Compared by address, so two records with the same text still pair. Objects A and B
          // give A-B and B-A; a lone A gives A-A.
          if (&first == &second && objects.size() >= 2) continue;
          show({verb.record, first.record, second.record},
               {subject->text, verbCore(verb), first.text, secondPreposition(verb), second.text});
        }
      }
    }
  }
}

void BasePairs::complementSubjectPairs(const Show& show) const {
  for (const auto& complement : groups(CircumstantialComplement)) {
    for (int n = 0; n < 2; ++n) {
      // Depends only on the number, so the same words end every sentence of that number. The local
      // name hides the member function predicate in this block.
      const auto predicate = shortestAfterSubject(n);
      for (const auto& subject : groups(numbered(SubjectSingular, n))) {
        show({complement.record, subject.record}, joined({complement.text, subject.text}, predicate));
      }
    }
  }
}

void BasePairs::intransitiveComplementPairs(const Show& show) const {
  for (int n = 0; n < 2; ++n) {
    const Group* subject = shortest(numbered(SubjectSingular, n));
    for (const auto& verb : groups(numbered(IntransitiveVerbSingular, n))) {
      for (const auto& complement : groups(CircumstantialComplement)) {
        // Nothing may stand between an intransitive verb and its complement here, so the shortest
        // subject is all the sentence needs besides the pair.
        show({verb.record, complement.record}, {subject->text, verb.text, complement.text});
      }
    }
  }
}
