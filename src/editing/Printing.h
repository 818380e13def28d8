#pragma once
// The printout of the current text with its framed header.

#include <cstdint>

class PrinterDevice;
struct Program;

// True when the printout was written and the spooler took it; false when the printer
// was not ready, the user gave up at the sheet prompt, or the job was refused.
bool printTextOnPrinter(Program& program, uint8_t productionMode, bool textModified);

// One device write of one byte to the open printer.
void printerPutByte(PrinterDevice& printer, uint8_t byte);
void printerPutRepeated(PrinterDevice& printer, uint8_t byte, int count);
