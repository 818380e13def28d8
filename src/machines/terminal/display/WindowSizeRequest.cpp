#include "machines/terminal/display/WindowSizeRequest.h"

#include "platform/Machine.h"

namespace {

std::string request(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

bool fits(int rows, int columns) { return rows >= ScreenRows && columns >= ScreenColumns; }

}  // namespace

bool WindowSizeRequest::canAsk(std::string_view term) { return term.starts_with("xterm"); }

std::string WindowSizeRequest::sizeIs(int rows, int columns, Clock::time_point now) {
  const bool madeTooSmall = !last_ || fits(last_->rows, last_->columns);
  last_ = Size{rows, columns};
  if (!canAsk_ || fits(rows, columns) || !madeTooSmall) return {};
  if (askedAt_ && now - *askedAt_ < RequestInterval) return {};
  askedAt_ = now;
  if (!original_) original_ = Size{rows, columns};
  return request(ScreenRows, ScreenColumns);
}

// Only a terminal that is still the size asked for: one that the user has resized since
// keeps the size the user chose.
std::string WindowSizeRequest::sizeBack() const {
  if (!original_ || !last_) return {};
  if (last_->rows != ScreenRows || last_->columns != ScreenColumns) return {};
  return request(original_->rows, original_->columns);
}
