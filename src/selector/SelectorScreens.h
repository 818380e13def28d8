#pragma once
// What the base file selector draws: the drive screen, the file screen, the listing
// in its grid, the new-name box and its messages.

#include <string>

#include "selector/FileList.h"
#include "ui/WindowTable.h"

namespace SelectorText {
extern const std::string InvalidDrive;
extern const std::string ExistingBase;
extern const std::string ChooseFile;
}  // namespace SelectorText

namespace MessageColumn {
constexpr int InvalidDrive = 15;
constexpr int ExistingBase = 15;
constexpr int ChooseFileOnEntry = 3;
constexpr int ChooseFileAfterMessage = 4;
}  // namespace MessageColumn

// Clears the body, draws the legend, the question and the drive box, and leaves
// window 2 on the inside of the drive box for the drive menu.
void drawDriveScreen(WindowTable& windowTable);
void drawFileScreen(WindowTable& windowTable, int listWindow);

// Clears the list window and writes or erases the notice of a list without bases.
void clearListing(WindowTable& windowTable, const FileList& list, int listWindow);
// The box, the current path on its bottom edge and every entry in its cell.
void drawListing(WindowTable& windowTable, const FileList& list, int selection, int listWindow);

void drawNewNameBox(WindowTable& windowTable);
void writeMessage(WindowTable& windowTable, const std::string& text, int column);
