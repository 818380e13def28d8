// The key-wait log is written only to a file the program creates or to a regular file of
// the user's own: a link, another user's file or a pipe is left alone, the program says
// so on standard error once the terminal is given back, and runs as usual.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "terminal/PtyTerminal.h"
#include "terminal/SampleDriveC.h"

namespace {

using pty_test::PtyTerminal;

const std::string Refusal = "VARILEXE_KEY_WAIT_LOG";

// The program with its key-wait log at `log`; it shows the logo, then is told to end.
std::string runWithLog(const TemporaryDirectory& dir, const std::filesystem::path& log) {
  PtyTerminal terminal(
      PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(),
                           {{"LANG", "C.UTF-8"}, {"TERM", "xterm-256color"}, {key_wait::Variable, log}}));
  EXPECT_TRUE(terminal.waitFor("VARILEXE")) << "the program did not start";
  ::kill(terminal.pid(), SIGTERM);
  EXPECT_EQ(terminal.exitStatus(), 128 + SIGTERM);
  return terminal.output();
}

TEST(KeyWaitLog, ALinkAnotherUsersFileOrAPipeIsLeftAloneWithALineOnStandardError) {
  TemporaryDirectory dir;
  tmux_test::writeSampleDriveC(dir);
  const auto mine = dir.write("mine", "");
  const auto link = dir.path() / "link";
  std::filesystem::create_symlink(mine, link);
  const auto pipe = dir.path() / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::vector<std::filesystem::path> refused = {link, pipe};
  const auto theirs = dir.write("theirs", "");
  if (geteuid() == 0 && chown(theirs.c_str(), 65534, 65534) == 0) refused.push_back(theirs);
  for (const auto& log : refused) {
    SCOPED_TRACE(log.filename().string());
    const std::string output = runWithLog(dir, log);
    EXPECT_NE(output.find(Refusal), std::string::npos) << "no word of the log left alone";
  }
  EXPECT_EQ(std::filesystem::file_size(mine), 0u) << "written through the link";
  EXPECT_EQ(std::filesystem::file_size(theirs), 0u) << "another user's file written";
  if (refused.size() < 3) GTEST_SKIP() << "another user's file needs root to make";
}

TEST(KeyWaitLog, AMissingLogIsCreatedForTheUserAlone) {
  TemporaryDirectory dir;
  tmux_test::writeSampleDriveC(dir);
  const auto log = dir.path() / "new-log";
  PtyTerminal terminal(
      PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(),
                           {{"LANG", "C.UTF-8"}, {"TERM", "xterm-256color"}, {key_wait::Variable, log}}));
  ASSERT_TRUE(terminal.waitFor("VARILEXE"));
  EXPECT_TRUE(
      tmux_test::eventually([&] { return std::filesystem::exists(log) && std::filesystem::file_size(log) > 0; }));
  ::kill(terminal.pid(), SIGTERM);
  EXPECT_EQ(terminal.exitStatus(), 128 + SIGTERM);
  EXPECT_EQ(terminal.output().find(Refusal), std::string::npos);
  EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
