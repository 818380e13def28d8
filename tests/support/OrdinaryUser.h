#pragma once
// Runs a check as an ordinary user. The tests run as root, who may read anything, so a
// check of what a user may not read runs in a child process that has given up root's
// privileges first. The check reports its failures on standard error and returns
// whether it passed; the test then passes, fails or is skipped (where the privileges
// cannot be given up).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline void expectAsOrdinaryUser(const std::function<bool()>& check) {
  constexpr int CannotDrop = 77;
  constexpr uid_t Nobody = 65534;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(CannotDrop);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == CannotDrop) GTEST_SKIP() << "cannot become an ordinary user here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's report above";
}
