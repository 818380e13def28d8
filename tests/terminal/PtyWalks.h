#pragma once
// What several tests on a pseudo-terminal of their own do alike: start the program on
// the sample drive C: under a given terminal type, and walk to one accepted sentence.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TemporaryDirectory.h"
#include "terminal/PtyTerminal.h"

namespace pty_test {

// The program on drive C: (dir), its size taken from the terminal alone.
inline std::unique_ptr<PtyTerminal> startOnDriveC(const TemporaryDirectory& dir, const std::string& term, int rows,
                                                  int columns) {
  return std::make_unique<PtyTerminal>(
      PtyTerminal::program(VARILEXE_PROGRAM, dir.path().string(),
                           {{"LANG", "C.UTF-8"}, {"TERM", term}, {"LINES", ""}, {"COLUMNS", ""}}),
      rows, columns);
}

// From the logo to LECON sentence by sentence, its first sentence accepted and the
// program waiting for the next choice. The caller checks HasFatalFailure() after.
inline void acceptOneSentence(PtyTerminal& terminal) {
  const std::string down = "\x1b[B", right = "\x1b[C";
  ASSERT_TRUE(terminal.waitFor("VARILEXE"));
  ASSERT_TRUE(terminal.typeAndWaitFor("x", "lecteur C"));
  ASSERT_TRUE(terminal.typeAndWaitFor(down + down + "\r", "LECON"));
  ASSERT_TRUE(terminal.typeAndWaitFor(right + "\r", "Choix du mode"));
  ASSERT_TRUE(terminal.typeAndWaitFor(down + "\r", "Accepter la phrase"));
  ASSERT_TRUE(terminal.waitUntilWaiting()) << "the sentence is typed out";
  terminal.type("A");
  ASSERT_TRUE(terminal.waitUntilWaiting());
}

}  // namespace pty_test
