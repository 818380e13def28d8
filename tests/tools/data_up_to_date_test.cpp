// The sample data committed in data/ is exactly what the tools make of data/sources/,
// so that a change to a source never ships without its .VLX file, nor the reverse.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> filesIn(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && !name.starts_with(".")) names.insert(name);
  }
  return names;
}

TEST(SampleData, CommittedFilesEqualWhatTheToolsMakeOfTheSources) {
  ScratchDirectory scratch;
  const auto made = runCommand("bash",
                               {(sourceDir() / "tools" / "make-sample-data.sh").string(),
                                (buildDir() / "tools").string(), scratch.path().string()},
                               scratch.path());
  ASSERT_EQ(made.status, 0) << made.output;

  const fs::path data = sourceDir() / "data";
  const auto madeNames = filesIn(scratch.path());
  EXPECT_EQ(filesIn(data), madeNames) << "data/ holds a file that no source makes, or lacks one";
  for (const auto& name : madeNames) {
    EXPECT_EQ(readBytes(data / name), readBytes(scratch.path() / name))
        << "data/" << name << " is out of date: rebuild it with the sample-data target";
  }
  // Every source is built: a source that the script forgets would silently drift.
  for (const auto& source : filesIn(data / "sources")) {
    const std::string stem = fs::path(source).stem().string();
    EXPECT_TRUE(madeNames.count(stem + ".VLX") || madeNames.count(stem)) << source << " is never built";
  }
}

// What the build installs is built from the same sources, never copied from data/: the
// logo and every base of data/ but the incomplete demonstration base, byte for byte.
TEST(SampleData, InstalledDataIsTheCommittedDataWithoutTheIncompleteBase) {
  const fs::path data = sourceDir() / "data";
  const fs::path installed = buildDir() / "installed-data";
  auto expected = filesIn(data);
  ASSERT_EQ(expected.erase("INCOMPLE.VLX"), 1u);
  EXPECT_EQ(filesIn(installed), expected);
  for (const auto& name : expected) EXPECT_EQ(readBytes(installed / name), readBytes(data / name)) << name;
}

TEST(SampleData, LessonBaseIsCompleteAndWithinTheProgramsLimits) {
  const auto checked =
      runCommand(toolPath("varilexe-base").string(), {"check", (sourceDir() / "data" / "LECON.VLX").string()}, ".");
  EXPECT_EQ(checked.status, 0) << checked.output;
  const auto size = fs::file_size(sourceDir() / "data" / "LECON.VLX");
  EXPECT_GE(size / 42, 250u);
  EXPECT_LE(size / 42, 700u);
  EXPECT_EQ(fs::file_size(sourceDir() / "data" / "varilogo"), 4000u);
}

}  // namespace
