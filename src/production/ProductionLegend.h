#pragma once
// The legend of the production menus and the labels that carry arrow glyphs.

struct Program;

// Puts the arrow glyphs into the move-key label and the two group-mode field labels.
void setProductionLabels(Program& program);
// The "POUR" / "PRESSER" table of the mode choice, the end-of-text menu and group mode.
void showProductionMenuLegend(Program& program);
