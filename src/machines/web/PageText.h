#pragma once
// The program whose state the page may ask for (PageText.cpp): set while it runs.

struct Program;

void showProgramToPage(const Program* program);
// Called as display memory goes to the page: while the screen shows no text, notes the
// text as it stands, so that a text written since counts as held.
void notePageDrawing();
