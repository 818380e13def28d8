// The sentence generator and the group operations on arbitrary complete bases: the
// input's records make the base (a category left empty gets one group, as the
// production driver would refuse the base otherwise), the next bytes seed the
// generator and choose the group operations. Every sentence must be made of the
// base's group texts only, laid out for the 40-column window, and no group operation
// may write past the end of TextBuffer, which here is a heap block of exactly its size.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "FuzzMachine.h"
#include "production/Generator.h"
#include "production/GroupOperations.h"
#include "production/TextWindow.h"
#include "state/Program.h"
#include "state/Text.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  uint32_t word() { return byte() | byte() << 8 | byte() << 16 | static_cast<uint32_t>(byte()) << 24; }
  std::string_view take(std::size_t n) {
    n = std::min(n, size_ - std::min(at_, size_));
    std::string_view out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::string withoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// Everything a sentence may be made of, blanks left out (layout moves and squeezes them):
// group texts, and the two halves of a text around its '*'.
struct Pieces {
  std::unordered_set<std::string> texts;
  std::size_t longest = 0;

  void add(std::string_view text) {
    std::string piece = withoutBlanks(text);
    longest = std::max(longest, piece.size());
    texts.insert(std::move(piece));
  }
};

Pieces piecesOf(const WordBase& base) {
  Pieces pieces;
  for (int i = 0; i < base.groupCount; ++i) {
    const std::string text = groupText(base.group(i));
    pieces.add(text);
    if (const std::size_t star = text.find('*'); star != std::string::npos) {
      pieces.add(std::string_view(text).substr(0, star));
      pieces.add(std::string_view(text).substr(star + 1));
    }
  }
  for (const char* keyword : KeywordTexts) pieces.add(keyword);
  return pieces;
}

// Whether the text, blanks left out, is a run of pieces; with cutShort the last piece
// may be only the start of one (a group operation that met the end of the space).
bool madeOfPieces(const Pieces& pieces, std::string_view text, bool cutShort) {
  const std::string bare = withoutBlanks(text);
  std::vector<bool> reachable(bare.size() + 1, false);
  reachable[0] = true;
  for (std::size_t i = 0; i < bare.size(); ++i) {
    if (!reachable[i]) continue;
    for (std::size_t n = 1; n <= pieces.longest && i + n <= bare.size(); ++n)
      if (pieces.texts.count(bare.substr(i, n))) reachable[i + n] = true;
    if (cutShort) {
      const std::string_view rest = std::string_view(bare).substr(i);
      for (const std::string& piece : pieces.texts)
        if (piece.size() >= rest.size() && piece.compare(0, rest.size(), rest) == 0) return true;
    }
  }
  return reachable[bare.size()];
}

void fillBase(Input& input, WordBase& base) {
  std::array<bool, CategoryCount> present{};
  int groups = std::min<int>(input.byte(), MaxGroups - CategoryCount);
  base.byteCount = 0;
  for (int i = 0; i < groups && !input.empty(); ++i) {
    WordGroup record{};
    const std::string_view bytes = input.take(sizeof record);
    std::memcpy(&record, bytes.data(), bytes.size());
    // Most records go to one of the twelve categories; a code byte with its high bit set
    // stays as it is, a record that no category takes.
    if (record.categoryCode < 0x80) {
      const int category = record.categoryCode % CategoryCount;
      record.categoryCode = CategoryCodeTable[category];
      present[category] = true;
    }
    std::memcpy(base.buffer.data() + base.byteCount, &record, sizeof record);
    base.byteCount += RecordBytes;
  }
  for (int c = 0; c < UncutSentence; ++c) {
    if (present[c]) continue;
    WordGroup record{};
    record.text[0] = static_cast<char>('a' + c);
    record.categoryCode = CategoryCodeTable[c];
    std::memcpy(base.buffer.data() + base.byteCount, &record, sizeof record);
    base.byteCount += RecordBytes;
  }
  base.groupCount = static_cast<uint16_t>(base.byteCount / RecordBytes);
}

void checkLayout(std::string_view sentence) {
  for (std::size_t i = 0; i < sentence.size(); ++i) {
    if (sentence[i] == ' ' || (i > 0 && sentence[i - 1] != ' ')) continue;
    const std::size_t end = std::min(sentence.find(' ', i), sentence.size());
    const std::size_t length = end - i;
    if (length <= TextColumns) fuzzCheck(i % TextColumns + length <= TextColumns, "no word crosses the end of a row");
  }
}

void generateSentences(Program& program, Input& input, const Pieces& pieces) {
  auto draft = std::make_unique<SentenceDraft>();
  uint8_t previous = NoConstruction;
  const int sentences = 1 + input.byte() % 16;
  for (int s = 0; s < sentences; ++s) {
    const uint8_t construction = chooseConstruction(program, previous);
    fuzzCheck(construction < ConstructionCount && construction != previous, "an allowed construction");
    fuzzCheck(!(construction == UncutConstruction && program.noUncutSentences), "no uncut sentence without any");
    composeSentence(program, construction, *draft);
    const std::string_view sentence(draft->c_str());
    fuzzCheck(sentence.size() == draft->length, "the draft's length is its text's");
    fuzzCheck(sentence.size() < SentenceDraftSize, "the sentence fits its draft");
    fuzzCheck(madeOfPieces(pieces, sentence, false), "a sentence is made of the base's groups");
    checkLayout(sentence);
    previous = construction;
  }
}

void runGroupOperations(Program& program, Input& input, const Pieces& pieces) {
  // TextBuffer alone on the heap: a write past its end is an overflow report.
  const auto buffer = std::make_unique<std::array<char, TextBufferSize>>();
  buffer->fill('#');
  const int start = input.byte() | (input.byte() & 0x03) << 8;
  const int offset = std::min(start, TextBufferSize - 1);
  const SentenceSpace out(buffer->data() + offset, TextBufferSize - offset);
  out[0] = '\0';
  resetAgreement(program.production);
  while (!input.empty()) {
    const uint8_t op = input.byte();
    switch (op % 9) {
      case 0:
        addSubject(program, out);
        break;
      case 1:
        addVerb(program, out, AttributiveVerb);
        break;
      case 2:
        addVerb(program, out, IntransitiveVerb);
        break;
      case 3:
        addVerb(program, out, TransitiveVerb);
        break;
      case 4:
        addAttribute(program, out);
        break;
      case 5:
        addComplement(program, out);
        break;
      case 6:
        if (!program.noUncutSentences) addUncutSentence(program, out);
        break;
      case 7:
        addKeyword(program, out, static_cast<uint8_t>((op >> 4) % KeywordCount));
        break;
      default:
        resetAgreement(program.production);
        break;
    }
    const AgreementState& agreement = program.production.agreement;
    fuzzCheck(agreement.verbKind <= TwoObjectVerb, "a known verb kind");
    fuzzCheck(agreement.secondPreposition.back() == '\0', "the second preposition keeps its terminator");
  }
  const std::size_t length = strnlen(out.data(), out.size());
  fuzzCheck(length < out.size(), "the sentence stays terminated inside the free part of TextBuffer");
  fuzzCheck(std::all_of(buffer->begin(), buffer->begin() + offset, [](char c) { return c == '#'; }),
            "the text before the free part is left alone");
  fuzzCheck(madeOfPieces(pieces, std::string_view(out.data(), length), length + 1 == out.size()),
            "a group-mode sentence is made of the base's groups and keywords");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzMachine machine;
  Input input(data, size);
  auto program = std::make_unique<Program>(machine);
  fillBase(input, program->wordBase);
  fuzzCheck(checkCategories(program->wordBase, program->categoryList, program->noUncutSentences),
            "the completed base passes the production check");
  setProductionWindows(program->windowTable);
  program->production.random.seed(input.word());
  const Pieces pieces = piecesOf(program->wordBase);
  generateSentences(*program, input, pieces);
  runGroupOperations(*program, input, pieces);
  return 0;
}
