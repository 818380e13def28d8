#include "selector/GridMoves.h"

#include "ui/KeyReader.h"

namespace {

constexpr int Columns = 4;

int rowDown(int selection, int count) {
  if (selection + Columns < count) return selection + Columns;
  return selection % Columns;  // the same column of the first row
}

int rowUp(int selection, int count) {
  if (selection >= Columns) return selection - Columns;
  // From the first row to the same column of the last full row, when it exists there.
  const int below = selection + Columns * (count / Columns);
  return below < count ? below : 0;
}

}  // namespace

int moveInGrid(Key key, int selection, int count) {
  if (count <= 0) return 0;
  if (key == Key::Right || key == Key::character(' ')) return (selection + 1) % count;
  if (key == Key::Left) return (selection + count - 1) % count;
  // A single row has no row to go to.
  if (count <= Columns) return selection;
  if (key == Key::Down) return rowDown(selection, count);
  if (key == Key::Up) return rowUp(selection, count);
  return selection;
}
