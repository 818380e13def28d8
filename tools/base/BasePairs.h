#pragma once
// Every pair of groups that the sentence generator can put side by side, for the
// teacher who reviews a base pair by pair instead of reading samples: each pair comes
// with the shortest sentence the generator can make around it.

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
};
constexpr int PairKindCount = 8;

// The word that --kind takes ("verbe-attribut") and what the pairs hold, in French.
std::string_view pairKindId(PairKind kind);
std::string_view pairKindTitle(PairKind kind);
std::optional<PairKind> pairKindFromId(std::string_view id);

struct GroupPair {
  PairKind kind;
  // Record numbers from 0 in file order: the two groups of the pair, or for two objects
  // the verb and both objects.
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
  uint64_t count(PairKind kind) const;
  uint64_t total() const;
  // Every pair of that kind, in file order of the first group, then of the second.
  void forEach(PairKind kind, const std::function<void(const GroupPair&)>& visit) const;

 private:
  struct Group {
    int record;
    std::string text;  // code page 437
  };
  const std::vector<Group>& groups(int category) const { return categories_[category]; }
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

  bool complete_ = false;
  std::array<std::vector<Group>, 12> categories_;  // in file order
};

// The sentence made of these parts as the screen shows it: one space between the parts,
// the empty ones left out, the first letter in capital, code page 437 made UTF-8.
std::string sentenceOf(const std::vector<std::string_view>& parts);
