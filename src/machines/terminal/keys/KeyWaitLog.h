#pragma once
// Tells a test that drives the program on a real terminal when the program waits for a
// key: when VARILEXE_KEY_WAIT_LOG names a file, a line with the number of bytes read
// from the terminal so far is appended to it each time the program is about to block
// for a key with nothing left to decode, after its screen has reached the terminal. A
// test that knows how many bytes it typed then knows the program has acted on all of
// them. The file is created when it does not exist; a link, or anything but a regular
// file of the user's own, is left alone and the variable ignored, with a line on
// standard error. Without the variable nothing is written.

#include <cstdint>

class KeyWaitLog {
 public:
  KeyWaitLog();
  ~KeyWaitLog();
  KeyWaitLog(const KeyWaitLog&) = delete;
  KeyWaitLog& operator=(const KeyWaitLog&) = delete;

  void waitingForAKey(std::uint64_t bytesRead) const;

 private:
  int fd_ = -1;
};
