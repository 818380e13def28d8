#pragma once
// Asking a terminal that is too small to become 80 x 25. xterm-like terminals honour
// the window-size request (CSI 8 ; rows ; columns t) unless their user forbids it; tmux
// and the Linux console cannot be asked. Whether the request was honoured shows only
// in the next size the terminal reports: the program never waits for an answer, and
// shows its notice meanwhile.
//
// The terminal is asked at start-up and when a resize makes it too small, never more
// than once in RequestInterval (a storm of resizes, or a user who keeps shrinking the
// window, is not fought). At the end a terminal that is still 80 x 25 is asked for its
// size before the first request.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class WindowSizeRequest {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds RequestInterval{2};

  // Whether a terminal of this $TERM can be asked.
  static bool canAsk(std::string_view term);

  explicit WindowSizeRequest(bool canAsk) : canAsk_(canAsk) {}

  // The terminal's size at start-up or after a resize; returns the request to send, if any.
  std::string sizeIs(int rows, int columns, Clock::time_point now);
  // What to send at the end: the size from before the first request, when the terminal
  // is still the size the program asked for.
  std::string sizeBack() const;

 private:
  struct Size {
    int rows = 0;
    int columns = 0;
  };

  bool canAsk_;
  std::optional<Size> last_;      // the size last reported
  std::optional<Size> original_;  // the size before the first request
  std::optional<Clock::time_point> askedAt_;
};
