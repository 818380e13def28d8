// The groups two apart in a sentence, through each group that may stand between them:
// the verb and the complement after its object or attribute, the subject and the
// object or attribute after its verb, and each form of the verbs (a negation, an
// adverb of frequency) with each complement.

#include <algorithm>
#include <array>

#include "base/BasePairs.h"
#include "wordbase/WordBase.h"

namespace {

// The number of the verbs of a category: the plural categories follow the singular ones.
int numberOf(int verbCategory) { return (verbCategory - AttributiveVerbSingular) % 2; }

// The adverbs of frequency, and "never" and "not", that give a verb its form.
constexpr std::array<std::string_view, 15> FormWords = {
    "always",       "usually", "normally", "generally", "often", "frequently", "regularly", "sometimes",
    "occasionally", "rarely",  "seldom",   "hardly",    "ever",  "never",      "not"};

bool isFormWord(std::string_view word) {
  return word.ends_with("n't") || std::find(FormWords.begin(), FormWords.end(), word) != FormWords.end();
}

// The form words of a verb in their order ("doesn't often"), empty for a plain verb.
std::string formOf(std::string_view verb) {
  std::string form;
  while (!verb.empty()) {
    const std::size_t end = std::min(verb.find(' '), verb.size());
    const std::string_view word = verb.substr(0, end);
    if (isFormWord(word)) form += (form.empty() ? "" : " ") + std::string(word);
    verb.remove_prefix(std::min(end + 1, verb.size()));
  }
  return form;
}

// In an abridged list, the group between the pair (first, second) of list positions:
// it changes with either, so that the lines of one group meet every group between.
std::size_t between(std::size_t first, std::size_t second, std::size_t middles) { return (first + second) % middles; }

}  // namespace

uint64_t BasePairs::oneObjectVerbs(int number) const {
  const auto& verbs = groups(numbered(TransitiveVerbSingular, number));
  return static_cast<uint64_t>(
      std::count_if(verbs.begin(), verbs.end(), [](const Group& verb) { return !isTwoObjectVerb(verb); }));
}

// The verbs of each form, the forms in the order of the verb categories and of the file.
std::vector<BasePairs::VerbForm> BasePairs::verbForms() const {
  std::vector<VerbForm> forms;
  for (int category = AttributiveVerbSingular; category <= IntransitiveVerbPlural; ++category) {
    for (const auto& verb : groups(category)) {
      const std::string words = formOf(verbCore(verb));
      if (words.empty()) continue;
      auto form = std::find_if(forms.begin(), forms.end(), [&](const VerbForm& f) { return f.words == words; });
      if (form == forms.end()) form = forms.insert(forms.end(), {words, {}});
      form->verbs.push_back({&verb, category});
    }
  }
  return forms;
}

uint64_t BasePairs::distantCount(PairKind kind, bool abridged) const {
  auto size = [this](int category) { return static_cast<uint64_t>(groups(category).size()); };
  const uint64_t complements = size(CircumstantialComplement);
  uint64_t lines = 0;
  for (int n = 0; n < 2; ++n) {
    const uint64_t subjects = size(numbered(SubjectSingular, n));
    const uint64_t attributiveVerbs = size(numbered(AttributiveVerbSingular, n));
    switch (kind) {
      case PairKind::VerbObjectComplement:
        lines += oneObjectVerbs(n) * complements * (abridged ? 1 : size(ObjectComplement));
        break;
      case PairKind::VerbAttributeComplement:
        lines += attributiveVerbs * complements * (abridged ? 1 : size(Attribute));
        break;
      case PairKind::SubjectObject:
        lines += subjects * size(ObjectComplement) * (abridged ? 1 : size(numbered(TransitiveVerbSingular, n)));
        break;
      case PairKind::SubjectAttribute:
        lines += subjects * size(Attribute) * (abridged ? 1 : attributiveVerbs);
        break;
      default:
        break;
    }
  }
  if (kind == PairKind::FormComplement) lines = verbForms().size() * complements;
  return lines;
}

void BasePairs::distantPairs(PairKind kind, bool abridged, const Show& show) const {
  switch (kind) {
    case PairKind::VerbObjectComplement:
      return verbComplementAcross(false, abridged, show);
    case PairKind::VerbAttributeComplement:
      return verbComplementAcross(true, abridged, show);
    case PairKind::SubjectObject:
      return subjectAcross(false, abridged, show);
    case PairKind::SubjectAttribute:
      return subjectAcross(true, abridged, show);
    case PairKind::FormComplement:
      return formComplementPairs(show);
    default:
      return;
  }
}

// Each verb with each complement after each of its objects (one-object verbs only: a
// two-object verb takes no complement after them) or attributes.
void BasePairs::verbComplementAcross(bool attributive, bool abridged, const Show& show) const {
  const auto& middles = groups(attributive ? Attribute : ObjectComplement);
  const auto& complements = groups(CircumstantialComplement);
  for (int n = 0; n < 2; ++n) {
    const Group* subject = shortest(numbered(SubjectSingular, n));
    std::size_t v = 0;
    for (const auto& verb : groups(numbered(attributive ? AttributiveVerbSingular : TransitiveVerbSingular, n))) {
      if (isTwoObjectVerb(verb)) continue;
      auto showOne = [&](const Group& middle, const Group& complement) {
        show({verb.record, middle.record, complement.record}, {subject->text, verb.text, middle.text, complement.text});
      };
      for (std::size_t m = 0; m < middles.size() && !abridged; ++m) {
        for (const auto& complement : complements) showOne(middles[m], complement);
      }
      for (std::size_t c = 0; c < complements.size() && abridged; ++c) {
        showOne(middles[between(v, c, middles.size())], complements[c]);
      }
      ++v;
    }
  }
}

// Each subject with each object or attribute after each verb of its number.
void BasePairs::subjectAcross(bool attributive, bool abridged, const Show& show) const {
  const auto& middles = groups(attributive ? Attribute : ObjectComplement);
  for (int n = 0; n < 2; ++n) {
    const auto& verbs = groups(numbered(attributive ? AttributiveVerbSingular : TransitiveVerbSingular, n));
    const auto& subjects = groups(numbered(SubjectSingular, n));
    auto showOne = [&](const Group& subject, const Group& verb, const Group& middle) {
      const auto predicate =
          attributive ? std::vector<std::string_view>{verb.text, middle.text} : objectsOf(verb, &middle);
      show({subject.record, verb.record, middle.record}, joined({subject.text}, predicate));
    };
    for (std::size_t s = 0; s < subjects.size(); ++s) {
      for (std::size_t m = 0; m < middles.size(); ++m) {
        if (abridged) {
          showOne(subjects[s], verbs[between(s, m, verbs.size())], middles[m]);
          continue;
        }
        for (const auto& verb : verbs) showOne(subjects[s], verb, middles[m]);
      }
    }
  }
}

// Each form with each complement, the verbs of the form taking turns; a two-object verb
// takes its complement in front.
void BasePairs::formComplementPairs(const Show& show) const {
  const auto& complements = groups(CircumstantialComplement);
  for (const auto& form : verbForms()) {
    for (std::size_t c = 0; c < complements.size(); ++c) {
      const VerbOfForm& verb = form.verbs[c % form.verbs.size()];
      const Group& complement = complements[c];
      const auto clause = joined({shortest(numbered(SubjectSingular, numberOf(verb.category)))->text},
                                 predicate(*verb.verb, verb.category));
      if (isTwoObjectVerb(*verb.verb)) {
        show({complement.record, verb.verb->record}, joined({complement.text}, clause));
      } else {
        show({verb.verb->record, complement.record}, joined(clause, {complement.text}));
      }
    }
  }
}
