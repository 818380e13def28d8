#pragma once
// The window table every screen draws through (a program's `windowTable`): the eleven
// windows and the current one, the end position of the last print, the saved screens
// and what is known of the display, over the machine they draw on.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/Machine.h"

struct Window {
  uint16_t left = 0;  // 1-based screen coordinates, bounds included
  uint16_t top = 0;
  uint16_t right = 0;
  uint16_t bottom = 0;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

constexpr int WindowCount = 11;
using WindowArray = std::array<Window, WindowCount>;
using ScreenImage = std::array<uint8_t, DisplayBytes>;

// Colour attributes: background in the high nibble, foreground in the low one.
namespace Colour {
constexpr uint8_t BlackOnGrey = 0x70;
constexpr uint8_t WhiteOnBlack = 0x0F;
constexpr uint8_t CyanOnBlack = 0x03;
constexpr uint8_t WhiteOnBlue = 0x1F;
constexpr uint8_t WhiteOnMagenta = 0x5F;
}  // namespace Colour

struct WindowTable {
  explicit WindowTable(Machine& m) : machine(m) {}

  Machine& machine;
  WindowArray windows{};
  uint8_t currentWindow = 0;
  uint8_t printEndRow = 1;  // window-relative, 1-based
  uint8_t printEndColumn = 1;
  std::array<std::unique_ptr<ScreenImage>, 3> savedScreens;
  bool displayKnown = false;
  bool colourDisplay = true;
};

// Gives a window other bounds for as long as it lives, then gives it back the bounds it
// had: a screen that draws in a window of its own for a while cannot leave it changed.
class WindowBoundsScope {
 public:
  WindowBoundsScope(WindowTable& table, int window, Window bounds)
      : table_(table), window_(window), saved_(table.windows[window]) {
    table.windows[window] = bounds;
  }
  ~WindowBoundsScope() { table_.windows[window_] = saved_; }
  WindowBoundsScope(const WindowBoundsScope&) = delete;
  WindowBoundsScope& operator=(const WindowBoundsScope&) = delete;

 private:
  WindowTable& table_;
  int window_;
  Window saved_;
};

// Makes a window the current one for as long as it lives, then makes the one before
// current again.
class WindowScope {
 public:
  WindowScope(WindowTable& table, int window) : table_(table), saved_(table.currentWindow) {
    table.currentWindow = static_cast<uint8_t>(window);
  }
  ~WindowScope() { table_.currentWindow = saved_; }
  WindowScope(const WindowScope&) = delete;
  WindowScope& operator=(const WindowScope&) = delete;

 private:
  WindowTable& table_;
  uint8_t saved_;
};
