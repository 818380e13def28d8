// The sample bases are lessons: each one builds from its source without a warning and
// still gives the sentences that were read and reviewed for it. Those sentences are kept
// in data/samples/NAME.txt, made with the seed that the source's opening comment names,
// so that a change to a base shows its effect on them in a diff; so are, in
// data/review/NAME.txt, the sentences that show every pair of groups the base can give.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int ReviewedSentences = 200;

struct SampleBase {
  std::string name;  // LECON for data/sources/LECON.txt and data/LECON.VLX
  fs::path source;
};

// Every source in data/sources/ but the logo and the base that is incomplete on purpose.
std::vector<SampleBase> sampleBases() {
  std::vector<SampleBase> bases;
  for (const auto& entry : fs::directory_iterator(sourceDir() / "data" / "sources")) {
    const fs::path& path = entry.path();
    const std::string name = path.stem().string();
    if (path.extension() != ".txt" || name == "INCOMPLE" || name == "varilogo") continue;
    bases.push_back({name, path});
  }
  return bases;
}

// The seed of the review, as the source's comment gives it: "... sample NAME.VLX --count 200 --seed 1".
std::string reviewSeed(const fs::path& source) {
  std::istringstream lines(readBytes(source));
  const std::regex seed("--seed ([0-9]+)");
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("#") && std::regex_search(line, match, seed)) return match[1];
  }
  return "";
}

std::string tool() { return toolPath("varilexe-base").string(); }

// The warnings and errors of a tool's output, one per line.
std::string diagnosticsOf(const std::string& output) {
  std::istringstream lines(output);
  std::string found;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" : attention : ") != std::string::npos || line.find(" : erreur : ") != std::string::npos)
      found += line + "\n";
  }
  return found;
}

TEST(SampleBases, AreFoundInTheSources) {
  std::set<std::string> names;
  for (const auto& base : sampleBases()) names.insert(base.name);
  EXPECT_TRUE(names.count("LECON") && names.count("ANIMAUX")) << "the sources' folder was not read";
  EXPECT_FALSE(names.count("INCOMPLE"));
}

// Strict, so that a misspelt word or a stray capital fails here as an error.
TEST(SampleBases, BuildFromTheirSourcesAndPassTheStrictCheck) {
  ScratchDirectory scratch;
  for (const auto& base : sampleBases()) {
    SCOPED_TRACE(base.name);
    const fs::path built = scratch.path() / (base.name + ".VLX");
    const auto compiled =
        runCommand(tool(), {"compile", "--strict", base.source.string(), built.string()}, scratch.path());
    EXPECT_EQ(compiled.status, 0) << compiled.output;
    EXPECT_EQ(diagnosticsOf(compiled.output), "");

    const fs::path committed = sourceDir() / "data" / (base.name + ".VLX");
    EXPECT_EQ(readBytes(committed), readBytes(built)) << "data/" << base.name << ".VLX is not what its source gives";
    const auto checked = runCommand(tool(), {"check", "--strict", committed.string()}, scratch.path());
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_EQ(diagnosticsOf(checked.output), "");
    // Large enough for varied texts, within what the program reads.
    const auto groups = fs::file_size(committed) / 42;
    EXPECT_GE(groups, 250u);
    EXPECT_LE(groups, 700u);
  }
}

TEST(SampleBases, GiveTheReviewedSentencesForTheSeedTheirSourceNames) {
  std::set<std::string> reviewed;
  for (const auto& base : sampleBases()) {
    SCOPED_TRACE(base.name);
    const std::string seed = reviewSeed(base.source);
    ASSERT_FALSE(seed.empty()) << base.source << " does not say which seed its review used";
    const auto sampled = runCommand(tool(),
                                    {"sample", (sourceDir() / "data" / (base.name + ".VLX")).string(), "--count",
                                     std::to_string(ReviewedSentences), "--seed", seed},
                                    ".");
    ASSERT_EQ(sampled.status, 0) << sampled.output;
    const fs::path kept = sourceDir() / "data" / "samples" / (base.name + ".txt");
    EXPECT_EQ(readBytes(kept), sampled.output)
        << "data/samples/" << base.name << ".txt is not what the base gives: review the new sentences and keep them";
    reviewed.insert(base.name + ".txt");
  }
  for (const auto& entry : fs::directory_iterator(sourceDir() / "data" / "samples"))
    EXPECT_TRUE(reviewed.count(entry.path().filename().string())) << entry.path() << " belongs to no base";
}

TEST(SampleBases, GiveTheReviewedPairLists) {
  const fs::path data = sourceDir() / "data";
  std::set<std::string> reviewed;
  for (const auto& base : sampleBases()) {
    SCOPED_TRACE(base.name);
    const auto listed = runCommand(tool(), {"pairs", base.name + ".VLX", "--phrases"}, data);
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_EQ(readBytes(data / "review" / (base.name + ".txt")), listed.output)
        << "data/review/" << base.name << ".txt is not what the base gives: rebuild it with the sample-data target "
        << "and review the pairs that changed";
    reviewed.insert(base.name + ".txt");
  }
  for (const auto& entry : fs::directory_iterator(data / "review"))
    EXPECT_TRUE(reviewed.count(entry.path().filename().string())) << entry.path() << " belongs to no base";
}

}  // namespace
