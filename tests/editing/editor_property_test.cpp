// Long random key sequences through the editor on random texts. After every command
// the editor's state must describe the text, no byte beyond the stored text may have
// changed, and the window must show the text as laid out. A failure names its seed and
// step; run again with VARILEXE_EDITOR_SEED=<seed> to replay that sequence alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "editing/EditorLayout.h"
#include "editor_fixture.h"
#include "platform/CodePage437.h"

namespace editor_test {
namespace {

using Random = std::mt19937;

int draw(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
bool chance(Random& random, int percent) { return draw(random, 1, 100) <= percent; }

std::string randomWord(Random& random) {
  const int length = chance(random, 3) ? draw(random, 33, 38) : draw(random, 1, 9);
  std::string word;
  for (int i = 0; i < length; ++i) word += static_cast<char>('a' + draw(random, 0, 25));
  return word;
}

std::string randomSentence(Random& random) {
  std::string sentence;
  const int words = draw(random, 1, 9);
  for (int i = 0; i < words; ++i) sentence += randomWord(random) + (chance(random, 10) ? "  " : " ");
  if (chance(random, 15)) sentence.pop_back();                                    // final blank deleted
  if (chance(random, 15)) sentence.resize((sentence.size() / 40 + 1) * 40, 'z');  // a multiple of 40
  return sentence.substr(0, 200);
}

struct RandomText {
  std::vector<std::string> sentences;
  std::vector<int> storageOrder;
};

RandomText randomText(Random& random) {
  RandomText text;
  const int count = chance(random, 20) ? 1 : draw(random, 2, 14);
  int size = 0;
  for (int i = 0; i < count; ++i) {
    std::string sentence = randomSentence(random);
    if (size + static_cast<int>(sentence.size()) + 1 > 880) break;
    size += static_cast<int>(sentence.size()) + 1;
    text.sentences.push_back(sentence);
  }
  if (chance(random, 10)) text.sentences.push_back("");  // an empty last sentence, as group mode leaves it
  for (int i = 0; i < static_cast<int>(text.sentences.size()); ++i) text.storageOrder.push_back(i);
  std::shuffle(text.storageOrder.begin(), text.storageOrder.end(), random);
  return text;
}

std::string randomArrow(Random& random) {
  static const std::string arrows[] = {KeyBytes::Left, KeyBytes::Right, KeyBytes::Up, KeyBytes::Down};
  return arrows[draw(random, 0, 3)];
}

// Keys of a positioning loop: jumps both ways, some ignored keys, then Enter.
std::string positioningKeys(Random& random) {
  static const std::string keys[] = {
      KeyBytes::Left, KeyBytes::Right, KeyBytes::CtrlLeft, KeyBytes::CtrlRight, KeyBytes::Up, "x", KeyBytes::Escape};
  std::string out;
  const int count = draw(random, 0, 7);
  for (int i = 0; i < count; ++i) out += keys[draw(random, 0, chance(random, 85) ? 3 : 6)];
  return out + KeyBytes::Enter;
}

class RandomSession {
 public:
  RandomSession(unsigned seed, const RandomText& text)
      : seed_(seed), random_(seed), editor_(text.sentences, text.storageOrder, [seed](ScriptedProgram& p) {
          fillFreeBytes(p.program->text, seed);
        }) {
    before_ = editor_.p.program->text.buffer;
    textEnd_ = editor_.p.program->edit.textSize;
  }

  // One command, with whatever keys its own loop waits for.
  void command(int step) {
    step_ = step;
    const int kind = draw(random_, 1, 100);
    if (kind <= 30) {
      send(randomArrow(random_));
    } else if (kind <= 40) {
      static const std::string jumps[] = {KeyBytes::CtrlLeft, KeyBytes::CtrlRight, KeyBytes::Enter};
      send(jumps[draw(random_, 0, 2)]);
    } else if (kind <= 60) {
      static const std::string letters[] = {"a", "e", " ", "Z", "7", cp437("é")};
      send(letters[draw(random_, 0, 5)]);
    } else if (kind <= 63) {
      send(KeyBytes::Insert);
    } else if (kind <= 78) {
      send(chance(random_, 50) ? KeyBytes::Delete : KeyBytes::Backspace);
    } else if (kind <= 82) {
      static const std::string answers[] = {"O", "n", KeyBytes::Escape};
      send(CtrlS + answers[draw(random_, 0, 2)]);
    } else if (kind <= 88) {
      moveSentence();
    } else if (kind <= 96) {
      moveWord();
    } else if (kind <= 98) {
      static const std::string answers[] = {"N", KeyBytes::Escape};
      send(KeyBytes::Escape + answers[draw(random_, 0, 1)]);
    } else {
      static const std::string others[] = {KeyBytes::F1, KeyBytes::Home, KeyBytes::Tab, KeyBytes::ctrl('A'),
                                           std::string()};
      send(others[draw(random_, 0, 3)]);
    }
    check();
  }

  bool failed() const { return ::testing::Test::HasFailure(); }
  ScriptedProgram& program() { return editor_.p; }

 private:
  // Bytes beyond the text that no command may touch: blanks, zeros and letters, as
  // earlier texts and drafts leave them.
  static void fillFreeBytes(Text& text, unsigned seed) {
    int end = 0;
    for (int i = 0; i < text.sentenceCount; ++i) end += text.table[i].size;
    Random random(seed + 1);
    static const char bytes[] = {' ', ' ', '\0', 'q', 'r', 's'};
    for (int i = end; i < TextBufferSize; ++i) text.buffer[i] = bytes[draw(random, 0, 5)];
  }

  void send(const std::string& keys) {
    editor_.p.type(keys);
    history_ += ::testing::PrintToString(keys) + " ";
  }

  bool messageShows(const std::string& prompt) const { return editor_.messageLine().find(prompt) != std::string::npos; }

  void moveSentence() {
    send(CtrlP);
    if (messageShows("placer avant quelle phrase ?")) send(positioningKeys(random_));
  }

  void moveWord() {
    send(CtrlD);
    if (messageShows("Positionner le curseur sur un mot (ESC)"))
      send(chance(random_, 50) ? KeyBytes::Up : "q");
    else if (messageShows("placer avant quel mot ?"))
      send(positioningKeys(random_));
  }

  std::string where() const {
    return "seed " + std::to_string(seed_) + ", step " + std::to_string(step_) +
           ", last keys: " + history_.substr(history_.size() > 300 ? history_.size() - 300 : 0);
  }

  void check() {
    const Program& program = *editor_.p.program;
    ASSERT_FALSE(editor_.p.ended()) << where();
    const std::string fault = editStateFault(program);
    ASSERT_EQ(fault, "") << where();
    // Shifts inside the text may leave stale copies just past a shortened text; what
    // lay beyond the text's extent before and after the command must stay as it was.
    const int end = std::max<int>(program.edit.textSize, textEnd_);
    for (int i = end; i < TextBufferSize; ++i)
      ASSERT_EQ(program.text.buffer[i], before_[i]) << "byte " << i << " beyond the text changed, " << where();
    checkWindow(program);
    before_ = program.text.buffer;
    textEnd_ = program.edit.textSize;
  }

  // The window shows the layout rows firstRowShown + 1 to firstRowShown + 20, the
  // current sentence in bright white, and the cursor on its cell.
  void checkWindow(const Program& program) {
    const EditState& e = program.edit;
    std::vector<std::string> rows;
    std::vector<int> sentenceOfRow;
    for (int i = 0; i < program.text.sentenceCount; ++i) {
      const SentenceEntry& entry = program.text.table[i];
      std::string cells(program.text.at(entry.start), entry.size - 1);
      if (!cells.empty() && cells[0] >= 'a' && cells[0] <= 'z') cells[0] = static_cast<char>(cells[0] - 32);
      cells += ' ';
      for (std::size_t k = 0; k < cells.size(); k += 40) {
        rows.push_back(shown(cells.substr(k, 40)));
        sentenceOfRow.push_back(i);
      }
    }
    for (int r = 1; r <= 20; ++r) {
      const int layoutRow = e.firstRowShown + r - 1;
      const std::string expected = layoutRow < static_cast<int>(rows.size()) ? rows[layoutRow] : blanks(40);
      ASSERT_EQ(editor_.windowRow(r), expected) << "window row " << r << ", " << where();
      const bool current = layoutRow < static_cast<int>(rows.size()) && sentenceOfRow[layoutRow] == e.curSentence;
      ASSERT_EQ(editor_.windowAttribute(1, r), current ? 0x0F : 0x70) << "window row " << r << ", " << where();
    }
    ASSERT_EQ(editor_.cursorColumn(), editColumn(*editor_.p.program)) << where();
    ASSERT_EQ(editor_.cursorRow(), editRow(*editor_.p.program) - e.firstRowShown) << where();
    ASSERT_GE(editor_.cursorRow(), 1) << where();
    ASSERT_LE(editor_.cursorRow(), 20) << where();
  }

  unsigned seed_;
  Random random_;
  Editor editor_;
  std::array<char, TextBufferSize> before_{};
  int textEnd_ = 0;
  std::string history_;
  int step_ = 0;
};

std::vector<unsigned> seeds() {
  if (const char* chosen = std::getenv("VARILEXE_EDITOR_SEED")) return {static_cast<unsigned>(std::atol(chosen))};
  return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

TEST(EditorProperty, RandomCommandsKeepStateTextAndWindowConsistent) {
  for (unsigned seed : seeds()) {
    Random textRandom(Random::result_type{seed} * 7919u);
    const RandomText text = randomText(textRandom);
    RandomSession run(seed, text);
    for (int step = 0; step < 2000 && !run.failed(); ++step) run.command(step);
    if (run.failed()) return;
    run.program().type(KeyBytes::Escape + "O");
    EXPECT_TRUE(run.program().ended()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace editor_test
