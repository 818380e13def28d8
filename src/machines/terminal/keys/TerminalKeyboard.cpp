/*
 * Blocks in ppoll for input, a deadline or a signal, then runs what was read through the decoder
 * into a queue of console bytes. One wait reads at most once and may queue nothing, so
 * hasConsoleByte must be checked before a byte is taken. End of input or a hard error sets gone_
 * for good, and later waits return at once.
 */
#include "machines/terminal/keys/TerminalKeyboard.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

std::optional<TerminalKeyboard::Clock::time_point> earliest(std::optional<TerminalKeyboard::Clock::time_point> a,
                                                            std::optional<TerminalKeyboard::Clock::time_point> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

timespec timeLeftUntil(TerminalKeyboard::Clock::time_point deadline) {
  // A deadline already past counts as zero: ppoll rejects a negative timeout with EINVAL, which
  // wait would take for a lost terminal.
  const auto left = std::max(deadline - TerminalKeyboard::Clock::now(), TerminalKeyboard::Clock::duration::zero());
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
}

}  // namespace

// The queue must not be empty: front and pop_front are undefined on an empty deque.
uint8_t TerminalKeyboard::takeConsoleByte() {
  const uint8_t byte = consoleBytes_.front();
  consoleBytes_.pop_front();
  return byte;
}

void TerminalKeyboard::wait(std::optional<Clock::time_point> until, const sigset_t* waitMask) {
  if (gone_) return;
  const auto deadline = earliest(until, decoder_.deadline());
  timespec timeout{};
  if (deadline) timeout = timeLeftUntil(*deadline);
  pollfd input{STDIN_FILENO, POLLIN, 0};
  // With no deadline, the null timeout blocks indefinitely.
  const int ready = ppoll(&input, 1, deadline ? &timeout : nullptr, waitMask);
  const auto now = Clock::now();
  if (ready > 0) {
    // POLLIN is tested first because a hangup can be reported while input is still unread.
    if (input.revents & POLLIN)
      readAvailable(now);
    else
      gone_ = true;  // POLLHUP, POLLERR or POLLNVAL without anything left to read
  } else if (ready < 0 && errno != EINTR) {
    gone_ = true;
  }
  std::string keys;
  // Runs after a timeout or signal too, since pending bytes may have expired without new input.
  decoder_.flushExpired(now, keys);
  queue(keys);
}

void TerminalKeyboard::readAvailable(Clock::time_point now) {
  char buffer[256];
  const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
  if (count > 0) {
    bytesRead_ += static_cast<std::uint64_t>(count);
    std::string keys;
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(count)), now, keys);
    queue(keys);
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    gone_ = true;  // end of file on a terminal in raw mode: the other side closed
  }
}

void TerminalKeyboard::queue(const std::string& bytes) {
  for (char byte : bytes) consoleBytes_.push_back(static_cast<uint8_t>(byte));
}
