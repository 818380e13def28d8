#pragma once
// One printer operation in a helper process of its own, so that nothing the print
// server does or withholds can hold the program: the spooler's library waits inside
// calls that take no time limit and look at no signal (the connection, its encryption,
// a server that answers a byte at a time). The program waits for the helper's answer
// until the budget is spent, and not at all once a stop signal (SIGTERM, SIGHUP, SIGINT)
// is pending; then the helper is killed.
//
// The helper is a copy of the program made by fork, without exec: it loads the library
// itself, never touches the terminal (its own session, standard input and output on
// /dev/null, every signal back to its default action) and dies with the program. Its
// standard error is the program's.

#include <chrono>
#include <functional>
#include <string>

struct SpoolerOutcome {
  bool succeeded = false;
  std::string failure;  // why not, for the user
};

// Tells the program the print server's name once the helper knows it, for the message
// of a helper that ran out of time.
using ServerNamed = std::function<void(const std::string& server)>;

// Runs the operation in a helper process and returns its outcome; within `budget`, or at
// once after a stop signal.
SpoolerOutcome runInSpoolerHelper(const std::function<SpoolerOutcome(const ServerNamed&)>& operation,
                                  std::chrono::milliseconds budget);
