#pragma once
// The program's top: start-up, the base-selection cycle and shutdown, and the pieces of
// it that tests reach directly.

#include <string>

struct Program;

// Start-up, the selection cycles and shutdown. Returns when the user has quit.
void runVarilexe(Program& program);

void setFrameWindows(Program& program);
void showLogo(Program& program, const std::string& name);
void installDiskErrorHandler(Program& program);
