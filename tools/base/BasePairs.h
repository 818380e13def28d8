#pragma once
// Every pair of groups that the sentence generator can put side by side, for the
// teacher who reviews a base pair by pair instead of reading samples: each pair comes
// with the shortest sentence the generator can make around it. Then the groups two
// apart, through each group that may stand between them: a fault between a verb and
// its complement, or a subject and its object, shows only in such a sentence.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PairKind : uint8_t {
  SubjectVerb,
  VerbAttribute,
  AttributeComplement,
  VerbObject,
  ObjectComplement,
  TwoObjects,  // the two objects of a two-object verb, with that verb
  ComplementSubject,
  IntransitiveComplement,
  // Groups two apart: the verb with each complement across each object or attribute,
  // the subject with each object or attribute across each verb.
  VerbObjectComplement,
  VerbAttributeComplement,
  SubjectObject,
  SubjectAttribute,
  FormComplement,  // each negative or frequency form of the verbs with each complement
};
constexpr int PairKindCount = 13;
constexpr int NeighbourKindCount = 8;  // the kinds of groups side by side come first

// A kind of groups two apart whose full list is longer than this is abridged: one line
// for each pair of its two outer groups, the group between them changing from line to
// line.
constexpr uint64_t LongestFullList = 3000;

// The word that --kind takes ("verbe-attribut") and what the pairs hold, in French.
std::string_view pairKindId(PairKind kind);
std::string_view pairKindTitle(PairKind kind);
std::optional<PairKind> pairKindFromId(std::string_view id);
// The kinds' words, "sujet-verbe, verbe-attribut, ... et forme-complement".
std::string pairKindIds();
// What changes from line to line in an abridged list ("complément d'objet"), and the
// two groups that each line pairs; empty for a kind that is never abridged.
std::string_view pairKindMiddle(PairKind kind);
std::string_view pairKindEnds(PairKind kind);

struct GroupPair {
  PairKind kind;
  // Record numbers from 0 in file order: the two groups of the pair, or for two objects
  // the verb and both objects, or for groups two apart the three groups in sentence
  // order (the verb and its complement alone for the verb's form).
  std::vector<int> records;
  std::string sentence;  // UTF-8, with the capital the screen gives it
};

class BasePairs {
 public:
  // The bytes of a .VLX file, read as the program reads them.
  explicit BasePairs(std::string_view baseBytes);

  // False when the program refuses the base (an empty category): it then makes no
  // sentence, so there is no pair.
  bool complete() const { return complete_; }
  // Every sentence of the kind's full list.
  uint64_t count(PairKind kind) const;
  // The pairs of the groups side by side.
  uint64_t total() const;
  // Whether the kind is listed abridged unless every line is asked for, and how many
  // lines the list then has.
  bool abridged(PairKind kind) const;
  uint64_t listed(PairKind kind, bool everyLine) const;
  // Every pair of that kind, in file order of the first group, then of the second;
  // abridged as above unless everyLine.
  void forEach(PairKind kind, const std::function<void(const GroupPair&)>& visit, bool everyLine = false) const;

 private:
  struct Group {
    int record;
    std::string text;  // code page 437
  };
  const std::vector<Group>& groups(int category) const { return categories_[category]; }
  static int numbered(int singular, int number) { return singular + number; }
  static std::vector<std::string_view> joined(std::vector<std::string_view> first,
                                              const std::vector<std::string_view>& then);
  static std::string_view verbCore(const Group& verb);
  static std::string_view secondPreposition(const Group& verb);
  static bool isTwoObjectVerb(const Group& verb);
  std::vector<std::string_view> objectsOf(const Group& verb, const Group* first) const;
  std::vector<std::string_view> predicate(const Group& verb, int verbCategory) const;
  std::vector<std::string_view> shortestClause(bool attributive) const;
  std::vector<std::string_view> shortestAfterSubject(int number) const;
  const Group* shortest(int category, const Group* other = nullptr) const;

  // Each kind's pairs in file order, handed over as their records and the parts of
  // their sentence.
  using Show = std::function<void(std::vector<int> records, const std::vector<std::string_view>& parts)>;
  void subjectVerbPairs(const Show& show) const;
  void verbAttributePairs(const Show& show) const;
  void attributeComplementPairs(const Show& show) const;
  void verbObjectPairs(const Show& show) const;
  void objectComplementPairs(const Show& show) const;
  void twoObjectPairs(const Show& show) const;
  void complementSubjectPairs(const Show& show) const;
  void intransitiveComplementPairs(const Show& show) const;

  // The groups two apart (DistantPairs.cpp).
  struct VerbOfForm {
    const Group* verb;
    int category;
  };
  struct VerbForm {
    std::string words;  // "never", "doesn't", "isn't often"
    std::vector<VerbOfForm> verbs;
  };
  std::vector<VerbForm> verbForms() const;
  uint64_t oneObjectVerbs(int number) const;
  uint64_t distantCount(PairKind kind, bool abridged) const;
  void distantPairs(PairKind kind, bool abridged, const Show& show) const;
  void verbComplementAcross(bool attributive, bool abridged, const Show& show) const;
  void subjectAcross(bool attributive, bool abridged, const Show& show) const;
  void formComplementPairs(const Show& show) const;

  bool complete_ = false;
  std::array<std::vector<Group>, 12> categories_;  // in file order
};

// The sentence made of these parts (code page 437) as the screen shows it, in UTF-8.
std::string sentenceOf(const std::vector<std::string_view>& parts);
