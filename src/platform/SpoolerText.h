#pragma once
// The printout as the spooler wants it.

#include <string>
#include <string_view>

// Turns the printer device's byte stream (code page 437, lines ended by the device's
// CR CR LF) into plain UTF-8 text whose lines end in one LF. Carriage returns are
// dropped, and every other control byte becomes its PC glyph, so that the job holds
// no control byte but the line feeds.
std::string spoolerText(std::string_view deviceBytes);
