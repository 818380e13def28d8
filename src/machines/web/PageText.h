#pragma once
// The program whose text the page may ask for (PageText.cpp): set while it runs.

#include "state/Text.h"

void showTextToPage(const Text* text, const TextShown* shown);
