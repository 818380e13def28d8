#pragma once
// One production run on the chosen base: load and check, then mode choice, a mode,
// and the end-of-text menu, until Escape in the mode choice.

struct Program;

void runProduction(Program& program);
