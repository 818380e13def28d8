#pragma once
// The names of the eleven windows of the window table. The frame and production give
// some of them other bounds, never another role: the legend, the title bar, the
// message line and the body keep their numbers on every screen.

#include "ui/WindowTable.h"

namespace Windows {
constexpr int MenuBox = 0;      // menu frames of the production driver; no fixed role in the frame
constexpr int TextWindow = 1;   // the 40 x 20 text window of production and of the editor
constexpr int LegendBox = 2;    // the command legend; each screen sets its rows
constexpr int TitleBar = 3;     // row 1
constexpr int MessageLine = 4;  // row 25; from column 15 on, the message area
constexpr int FileList = 5;     // the base file selector's list
constexpr int WorkArea = 6;     // the body, rows 2 to 24
constexpr int SidePanel = 7;    // the right-hand panel (the right half of the body in the frame)
constexpr int LeftHalf = 8;     // the left half of the body in the frame; unused in production
constexpr int ChoiceBox = 9;    // the group-kind menu of group mode
constexpr int ScratchBox = 10;  // a box whose user sets its rows before each use

// The bounds that the frame and production give these windows alike. Each screen gives
// the legend its rows.
constexpr Window TitleBarArea{1, 1, 80, 1};
constexpr Window DefaultLegendArea{46, 0, 79, 0};
constexpr Window BodyArea{1, 2, 80, 24};

// Row 25: the base-name field in columns 1 to 14, the message area from column 15 on,
// where the message line stands while the base's name is not being written.
constexpr uint16_t MessageAreaLeft = 15;
constexpr Window WholeMessageLine{1, 25, 80, 25};
}  // namespace Windows
