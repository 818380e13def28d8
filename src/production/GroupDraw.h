#pragma once
// The one draw of a word group, shared by sentence composition and group mode.

#include "wordbase/WordBase.h"

struct Program;

constexpr int NoGroup = -1;

// Selects the category into the one category list and draws the index of one of its
// groups there. An empty category (which the production driver's check leaves only to
// the uncut sentences) gives NoGroup and takes no draw.
int drawGroupIndex(Program& program, CategoryIndex category);
