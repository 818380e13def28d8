#pragma once
// The page's side of the browser machine (web/page.js), reached through the
// functions of PageImports.js. The ones marked "suspends" return to the page's event
// loop until what they wait for has happened: the program is suspended through
// Asyncify in the meantime, so the page stays responsive and no processor time is used.

#include <cstdint>

extern "C" {
// Draws display memory (size bytes, a character and its attribute per cell) and the
// cursor: 1-based column and row, and the scan lines of the cursor in an 8-line cell
// (hidden when first > last or first > 7).
void varilexe_show(const uint8_t* memory, int size, int column, int row, int firstLine, int lastLine);
// The next console byte typed, or -1 when none is waiting.
int varilexe_take_console_byte();
// Suspends until a console byte is waiting.
void varilexe_wait_for_console_byte();
// Suspends until the page has put the site's bases on drive C: (the logo shows while
// they are fetched).
void varilexe_wait_for_site_files();
// Suspends for this many milliseconds; keys typed meanwhile are kept.
void varilexe_pause(int milliseconds);
// Whether the page can print (the browser has a print dialog).
int varilexe_printer_ready();
// Hands the page a printout: UTF-8 text, one LF per line. The page shows it in its
// print view and opens the print dialog on it.
void varilexe_print(const char* text, int length);
// 32 bits from the browser's random source (crypto.getRandomValues).
int varilexe_random_bits();
// Suspends while the page says that the program has ended, until the user starts it again.
void varilexe_wait_for_restart();
}
