/*
 * Finds the groups behind a generated sentence by repeating its random draws on a copy of the
 * generator, so the caller's own is not advanced. replaySentence walks the construction while
 * Replay draws and keeps groups through one category list, refilled at each selection. The draws
 * must match the generator's in number and order: one too many or too few shifts those that
 * follow.
 */
#include "base/SentenceRecords.h"

#include <memory>

#include "production/Generator.h"

namespace {

class Replay {
 public:
  Replay(const WordBase& base, Random random) : base_(base), random_(random) {}

  // One group drawn among those of category, as drawGroupIndex draws it.
  int draw(CategoryIndex category) {
    selectCategory(base_, *list_, category);
    // An empty category consumes no random number.
    if (list_->count == 0) return -1;
    return random_.below(list_->count);
  }
  // The group at index in the category last drawn from.
  void keep(int index) {
    out_.records.push_back(recordOf(index));
    out_.parts.push_back(groupText(*list_->entries[index]));
  }
  void keepDrawn(CategoryIndex category) {
    const int index = draw(category);
    if (index >= 0) keep(index);
  }
  // A transitive verb and its objects, as appendTransitive draws them; true for a verb
  // that takes two.
  bool transitive(int verbIndex) {
    // Record and text are read first: selecting the objects refills the list, and verbIndex would
    // then point to another group.
    const int verbRecord = recordOf(verbIndex);
    const std::string verb = groupText(*list_->entries[verbIndex]);
    const std::size_t star = verb.find('*');
    out_.records.push_back(verbRecord);
    if (star == std::string::npos) {
      out_.parts.push_back(verb);
      keepDrawn(ObjectComplement);
      return false;
    }
    // "give*to" yields the parts "give", first object, "to", second object, but only three
    // records.
    out_.parts.push_back(verb.substr(0, star));
    selectCategory(base_, *list_, ObjectComplement);
    if (list_->count == 0) return true;
    const uint16_t first = random_.below(list_->count);
    keep(first);
    out_.parts.push_back(verb.substr(star + 1));
    // The second object must differ from the first, by redrawing; with a single entry the repeat
    // is accepted, as the loop would never end.
    uint16_t second = random_.below(list_->count);
    while (list_->count >= 2 && second == first) second = random_.below(list_->count);
    keep(second);
    return true;
  }
  Random& random() { return random_; }
  SentenceRecords take() { return std::move(out_); }

 private:
  int recordOf(int index) const {
    // Entries point into the base's buffer, so the byte offset divided by the record size gives
    // the record number.
    const auto* start = reinterpret_cast<const uint8_t*>(list_->entries[index]);
    return static_cast<int>((start - base_.buffer.data()) / RecordBytes);
  }

  const WordBase& base_;
  Random random_;
  std::unique_ptr<CategoryList> list_ = std::make_unique<CategoryList>();
  SentenceRecords out_;
};

}  // namespace

SentenceRecords replaySentence(const WordBase& base, Random random, uint8_t construction) {
  Replay replay(base, random);
  uint8_t number = 0;
  bool twoObjects = false;
  for (const uint8_t element : ConstructionTable[construction]) {
    if (element == EndOfConstruction) break;
    if (element == CircumstantialElement && twoObjects) continue;
    // Drawn before the subject's group and kept for the elements that follow.
    if (element == SubjectElement) number = static_cast<uint8_t>(replay.random().below(2));
    const CategoryIndex category = elementCategory(element, number);
    if (element == TransitiveVerbElement) {
      const int index = replay.draw(category);
      if (index >= 0) twoObjects = replay.transitive(index);
      continue;
    }
    const int index = replay.draw(category);
    if (index < 0) continue;
    // The attribute's draw selects another category: the group is kept before it.
    replay.keep(index);
    if (element == AttributiveVerbElement) replay.keepDrawn(Attribute);
  }
  return replay.take();
}
