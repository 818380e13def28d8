// The whole program under a long random key stream, over every screen, with the sample
// bases on drive C:. The stream favours the keys the screens use, so that it gets past
// the drive menu into listings, productions, the editor and printing, and comes back.
// After every key the program must wait for the next one (no crash, no hang) with the
// screen in shape: the cursor on the screen, the title bar's "║ VARILEXE" at column 1
// and the borders of the base-name field standing. When the user's keys end the
// program, a fresh one starts.
//
// Replay a failure with the seed and the step it names:
//   VARILEXE_SOAK_SEED=<seed> VARILEXE_SOAK_KEYS=<steps> ./soak_test
// A longer run: VARILEXE_SOAK_KEYS=200000 (keys per seed).

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/CodePage437.h"
#include "support/ScriptedProgram.h"

namespace {

// The kind of screen, from the name on its title bar.
enum ScreenKind { Selection, Production, Editing, ScreenKinds };
const char* const ScreenNames[ScreenKinds] = {"selection", "production", "editing"};

ScreenKind screenKind(const ScriptedProgram& p) {
  const std::string title = p.row(1);
  if (title.find("║ MODIFICATION") != std::string::npos) return Editing;
  if (title.find("║ PRODUCTION") != std::string::npos) return Production;
  return Selection;
}

// A key and how often each kind of screen gets it: the keys a screen uses come often,
// the keys that lead away from it (Escape) seldom enough that the stream gets deep.
struct WeightedKey {
  std::string bytes;
  std::array<int, ScreenKinds> weight;  // on the selection, production and editing screens
};

const std::vector<WeightedKey>& keyTable() {
  static const std::vector<WeightedKey> keys = {
      {KeyBytes::Up, {6, 6, 8}},
      {KeyBytes::Down, {10, 6, 8}},
      {KeyBytes::Left, {4, 4, 8}},
      {KeyBytes::Right, {6, 4, 8}},
      {KeyBytes::Enter, {14, 12, 4}},
      {KeyBytes::Escape, {1, 3, 3}},
      {"A", {1, 8, 2}},
      {"a", {1, 3, 3}},
      {"R", {1, 5, 2}},
      {"S", {1, 3, 2}},
      {"s", {0, 1, 2}},
      {"O", {1, 3, 3}},
      {"o", {0, 1, 1}},
      {"N", {2, 3, 1}},
      {"n", {1, 1, 1}},
      {KeyBytes::ctrl('P'), {0, 1, 4}},
      {KeyBytes::ctrl('D'), {0, 1, 4}},
      {KeyBytes::ctrl('S'), {0, 1, 3}},
      {" ", {3, 4, 5}},
      {KeyBytes::Insert, {1, 1, 3}},
      {KeyBytes::Delete, {1, 1, 4}},
      {KeyBytes::Backspace, {1, 2, 4}},
      {KeyBytes::CtrlLeft, {0, 1, 3}},
      {KeyBytes::CtrlRight, {0, 1, 3}},
      {KeyBytes::F1, {1, 1, 1}},
      {KeyBytes::Home, {1, 1, 1}},
      {KeyBytes::End, {1, 1, 1}},
      {"e", {1, 1, 3}},
      {"1", {1, 1, 1}},
      {"2", {1, 1, 1}},
      {KeyBytes::Tab, {1, 1, 1}},
      {cp437("é"), {1, 1, 2}},
      {KeyBytes::ctrl('C'), {1, 1, 1}},
      {KeyBytes::extended(0x49), {1, 1, 1}},
      {"\x7f", {1, 1, 1}},
  };
  return keys;
}

class KeyStream {
 public:
  explicit KeyStream(uint32_t seed) : random_(seed) {
    for (int kind = 0; kind < ScreenKinds; ++kind) {
      std::vector<int> weights;
      for (const WeightedKey& key : keyTable()) weights.push_back(key.weight[kind]);
      choose_[kind] = std::discrete_distribution<int>(weights.begin(), weights.end());
    }
  }
  const std::string& next(ScreenKind screen) { return keyTable()[choose_[screen](random_)].bytes; }
  uint32_t clock() { return static_cast<uint32_t>(random_()); }

 private:
  std::mt19937 random_;
  std::array<std::discrete_distribution<int>, ScreenKinds> choose_;
};

long environmentNumber(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : otherwise;
}

std::filesystem::path sampleData() {
  const char* source = std::getenv("VARILEXE_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / "data";
}

// A program with the sample bases on drive C: (one in a subdirectory too) and the
// incomplete base on drive D:.
std::unique_ptr<ScriptedProgram> startProgram(uint32_t clock) {
  auto p = std::make_unique<ScriptedProgram>();
  const std::filesystem::path data = sampleData();
  for (const auto& entry : std::filesystem::directory_iterator(data))
    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), p->driveC.path() / entry.path().filename());
  std::filesystem::create_directories(p->driveC.path() / "LECONS" / "ANCIENNE.S");
  std::filesystem::copy_file(data / "ANIMAUX.VLX", p->driveC.path() / "LECONS" / "ANIMAUX.VLX");
  std::filesystem::copy_file(data / "INCOMPLE.VLX", p->driveD.path() / "INCOMPLE.VLX");
  p->machine.seconds = clock;
  p->start();
  return p;
}

// What every screen keeps while it waits for a key; empty when it holds.
std::string screenFault(const ScriptedProgram& p) {
  const CursorPosition cursor = p.machine.cursorPosition();
  if (cursor.column < 1 || cursor.column > ScreenColumns || cursor.row < 1 || cursor.row > ScreenRows)
    return "cursor off the screen at column " + std::to_string(cursor.column) + ", row " + std::to_string(cursor.row);
  if (p.utf8(1, 1, 10) != "║ VARILEXE") return "title bar lost its product name";
  if (p.utf8(1, 25, 1) != "║" || p.utf8(14, 25, 1) != "║") return "base-name field lost a border";
  return {};
}

struct SoakResult {
  long keys = 0;
  int programs = 0;
  bool printed = false;
  std::array<long, ScreenKinds> waitsOn{};  // key waits seen on each kind of screen
};

// Types `steps` keys; fails the test (with the seed and the step) at the first fault.
SoakResult soak(uint32_t seed, long steps) {
  SoakResult result;
  KeyStream keys(seed);
  auto p = startProgram(keys.clock());
  result.programs = 1;
  p->type("x");  // past the logo
  for (long step = 1; step <= steps; ++step) {
    const std::string& key = keys.next(screenKind(*p));
    p->type(key);
    if (::testing::Test::HasFatalFailure()) {
      ADD_FAILURE() << "seed " << seed << ", step " << step << ": no key wait after " << ::testing::PrintToString(key);
      return result;
    }
    ++result.keys;
    if (p->ended()) {
      result.printed = result.printed || !p->machine.recordingPrinter().jobs.empty();
      p = startProgram(keys.clock());
      p->type("x");
      ++result.programs;
      continue;
    }
    ++result.waitsOn[screenKind(*p)];
    const std::string fault = screenFault(*p);
    if (!fault.empty()) {
      ADD_FAILURE() << "seed " << seed << ", step " << step << " (" << ::testing::PrintToString(key) << "): " << fault
                    << "\n"
                    << p->screen();
      return result;
    }
  }
  result.printed = result.printed || !p->machine.recordingPrinter().jobs.empty();
  return result;
}

TEST(Soak, LongRandomKeyStreamsOverEveryScreen) {
  const long steps = environmentNumber("VARILEXE_SOAK_KEYS", 20000);
  std::vector<uint32_t> seeds = {1989, 424242, 7};
  if (const long seed = environmentNumber("VARILEXE_SOAK_SEED", -1); seed >= 0) seeds = {static_cast<uint32_t>(seed)};
  for (uint32_t seed : seeds) {
    std::printf("soak: seed %u, %ld keys\n", seed, steps);
    const SoakResult result = soak(seed, steps);
    if (HasFailure()) return;
    EXPECT_EQ(result.keys, steps) << "seed " << seed;
    std::printf("soak: seed %u done, %d program runs, %s;", seed, result.programs,
                result.printed ? "printed" : "nothing printed");
    for (int kind = 0; kind < ScreenKinds; ++kind) std::printf(" %s %ld", ScreenNames[kind], result.waitsOn[kind]);
    std::printf("\n");
    // A stream that never got past the selection would prove little.
    for (int kind = 0; kind < ScreenKinds; ++kind)
      EXPECT_GT(result.waitsOn[kind], steps / 50)
          << "seed " << seed << ": too few keys on the " << ScreenNames[kind] << " screens";
  }
}

}  // namespace
