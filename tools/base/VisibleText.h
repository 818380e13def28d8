#pragma once
// Text from a source or a file name, made safe to show on a terminal.

#include <string>
#include <string_view>

// Control characters become visible escapes, so that a group or a file name cannot
// move the cursor, change the title or switch screens: C0 controls and DEL as \x1B,
// C1 controls and the characters that reorder text on the screen (bidirectional
// marks, embeddings, overrides and isolates, line and paragraph separators) as
// \u202E, bytes that are not UTF-8 as \xE9. Line ends stay line ends.
std::string visibleText(std::string_view text);
