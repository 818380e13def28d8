#pragma once
// Pieces of the program frame that tests reach directly.

#include <string>

struct Program;

void setFrameWindows(Program& program);
void showLogo(Program& program, const std::string& name);
void installDiskErrorHandler(Program& program);
