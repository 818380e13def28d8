#include "production/TextWindow.h"

// Not built yet.
void setProductionWindows(Console&) {}
void drawTextWindow(Console&) {}
void padSentence(Console&, char*, int) {}
void typeText(Console&, const char*, int, int, int, uint8_t, uint8_t) {}
void showCapital(Console&, const char*, int, uint8_t) {}
void showModeTitle(Console&, const std::string&) {}
void showProductionMessage(Console&, const std::string&) {}
void eraseProductionMessage(Console&, const std::string&) {}
