#pragma once
// The system's errors in French, for the tools' messages: the C library gives them in
// English unless a French locale is installed, which a teacher's machine may lack.

#include <string>

std::string systemErrorText(int error);
