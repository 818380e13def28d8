#pragma once
// What the text editor shows: its title bar, its legends, the text with the current
// sentence highlighted, the cursor, and its prompts on the message line.

#include <cstdint>
#include <string>

#include "state/Program.h"
#include "ui/Prompts.h"

void drawEditTitleBar(WindowTable& windowTable);
void drawEditLegend(WindowTable& windowTable);
// The short legend shown while a target position is chosen.
void drawPositionLegend(WindowTable& windowTable, const std::string& forwardLabel, const std::string& backwardLabel);

// Draws the whole text with the current sentence highlighted.
void redisplayText(Program& program);
// Puts the hardware cursor on the editor's cursor cell. A text taller than the window
// is first brought into view around the cursor's row (the text is then drawn again
// with the sentence the last drawing highlighted); returns whether that happened.
bool placeCursor(Program& program);
// Writes one cell of the text layout (0-based column and row), if it is in view.
void putTextCell(Program& program, uint8_t character, uint8_t attribute, int column, int row);
// The character a text cell shows for byte offset of a sentence: the first letter in
// upper case, the terminator as a blank.
uint8_t shownCharacter(const Program& program, int sentence, int offset);

// Editor prompts on the first row of the message line, in black on grey.
void showEditorMessage(WindowTable& windowTable, const std::string& message, int column);
void eraseEditorMessage(WindowTable& windowTable, const std::string& message, int column);
// Flashes the message line, asks the (O/N) question there with the cursor hidden, and
// returns askYesNo's answer; the question stays until the caller erases it.
Answer askEditorQuestion(WindowTable& windowTable, const std::string& question, int column);
// The block cursor in insert mode, the underline in overwrite mode.
void showModeCursor(Program& program);
