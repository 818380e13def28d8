#pragma once
// The sentences that the screen shows, as the program holds them: what a machine hands
// on when it is asked for the text (the browser edition reads it aloud).

#include <string>
#include <string_view>
#include <vector>

#include "state/Text.h"

// A sentence as the screen shows it, from its stored text (code page 437): the words
// separated by single spaces, without the filler spaces of the text window's layout,
// the first letter a to z in upper case as every display shows it.
std::string sentenceAsShown(std::string_view stored);

// In reading order, in code page 437, each with the capital that the screen gives its
// first letter and its words separated by single spaces, without the filler spaces of
// the text window's layout. Empty sentences are left out.
std::vector<std::string> shownSentences(const Text& text, const TextShown& shown);

// The text that production and the editor hold, whole, as above: during production the
// sentences written so far (not a proposal nor a sentence still being built), in the
// editor every sentence as corrected so far; none elsewhere.
std::vector<std::string> heldSentences(const Text& text, const TextShown& shown);
