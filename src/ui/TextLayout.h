#pragma once
// The produced text's layout: 40 columns by 20 rows, the text window's size. The
// composed sentences are laid out for it, the editor shows them in it, group mode
// measures against it and the printout keeps its lines to the same width.

constexpr int TextColumns = 40;
constexpr int TextRows = 20;

// Rows taken by cells laid out 40 to a row from the start of a row (at least one).
constexpr int textRows(int cells) { return (cells - 1) / TextColumns + 1; }
