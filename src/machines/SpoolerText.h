#pragma once
// The printout as the spooler wants it.

#include <string>
#include <string_view>

// Turns the printer device's byte stream (code page 437) into plain UTF-8 text whose
// lines end in one LF, with every other byte as its PC glyph, so that the job holds
// no control byte but the line feeds.
//
// The printout ends each of its lines with CR LF, which the device's text mode writes
// as CR CR LF: that, and only that, is a line end. A CR or LF of the text itself is a
// character like any other (♪, ◙); the device's text mode gave the LF a CR of its own,
// which is dropped again. A text that holds CR followed by LF reaches the device
// exactly as a line end does, and is taken for one.
std::string spoolerText(std::string_view deviceBytes);
