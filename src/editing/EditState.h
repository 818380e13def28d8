#pragma once
// The cursor record of the text editor.

#include <cstdint>

struct EditState {};
