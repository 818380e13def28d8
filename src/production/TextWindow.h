#pragma once
// The production screen: its windows, the text window with its shadow, sentences laid
// out for 40 columns, typed out, and shown with their capital letter; mode titles and
// production messages.

#include <cstdint>
#include <string>

#include "ui/WindowTable.h"

void setProductionWindows(WindowTable& windowTable);
void drawTextWindow(WindowTable& windowTable);
// Squeezes blanks and inserts filler blanks so that no word crosses a row end of the
// window: character k then stands in row k / width, column k % width. The text grows
// in place by up to width - 1 characters per row, so its storage must have room.
void padSentence(WindowTable& windowTable, char* text, int window);
void typeText(WindowTable& windowTable, const char* text, int x, int y, int window, uint8_t textAttribute,
              uint8_t trailAttribute);
void showCapital(WindowTable& windowTable, const char* text, int row, uint8_t attribute);
// Titles and messages are code page 437 bytes.
// Clears the message line and writes the mode's title after "║ PRODUCTION ".
void showModeTitle(WindowTable& windowTable, const std::string& title);
// Flashes the message line and writes the message centred on it; eraseProductionMessage
// removes it again.
void showProductionMessage(WindowTable& windowTable, const std::string& message);
void eraseProductionMessage(WindowTable& windowTable, const std::string& message);
