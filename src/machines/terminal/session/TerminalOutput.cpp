/*
 * Reads capabilities as plain bytes and writes bytes straight to the descriptor, under a guard
 * that lets a stop signal end a blocked write.
 */
#include "machines/terminal/session/TerminalOutput.h"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machines/terminal/session/TerminalSignals.h"

std::string terminfoString(const char* name) {
  const char* value = tigetstr(name);
  // Null means the capability is absent, -1 that the name is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        // Stops on the '>', which the loop's ++p then passes: "ab$<5>c" gives "abc".
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

void sendToTerminal(std::string_view bytes) {
  TerminalSignals::OutputInProgress sending;
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal went away; the key wait will tell
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool terminalTakesOutput() {
  // The zero timeout makes poll answer at once instead of waiting for room.
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  return poll(&output, 1, 0) == 1 && (output.revents & POLLOUT);
}
