#pragma once
// The printer's name as the user gives it: the --imprimante option, or the LPDEST and
// PRINTER variables that lp honours.

#include <string>
#include <string_view>

// Whether the text holds a control character: C0, DEL, or C1 written in UTF-8.
bool hasControlCharacter(std::string_view text);

// The text with every control character shown as "?", for a message.
std::string withControlsShown(std::string_view text);

// Removes LPDEST and PRINTER from the environment when they are empty or hold a control
// character, so that the spooler's library takes them as unset and goes on to the
// user's default and then the server's. To be called at start, before any thread.
void forgetUnusablePrinterVariables();
