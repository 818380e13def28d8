#include "ui/Menu.h"

// Not built yet.
uint8_t chooseFromMenu(Console&, const char*, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) {
  return 255;
}
