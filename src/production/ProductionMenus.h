#pragma once
// The two menus of the production driver: the choice of mode and the end-of-text menu.

#include <cstdint>

struct Program;

enum ProductionMode : uint8_t { GroupByGroup = 0, SentenceBySentence = 1, AutomaticText = 2 };
enum EndChoice : uint8_t { ModifyText = 0, PrintOut = 1, NewText = 2 };
constexpr uint8_t MenuEscape = 0xFF;

// Both return the chosen item 0 to 2, or MenuEscape; initial is the item highlighted first.
uint8_t chooseProductionMode(Program& program, uint8_t initial);
uint8_t endOfTextMenu(Program& program, uint8_t initial);

// The row on which the last character of the last print stands (printEndRow names the
// cell after it, which is on the next row when the print ended in the last column).
int lastPrintedRow(const Program& program);
