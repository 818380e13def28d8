#pragma once
// The on-screen editor of the finished text.

struct Program;

// Returns when the user has confirmed leaving.
void editText(Program& program);
