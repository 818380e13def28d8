#pragma once
// Checking and compiling word bases as the teachers' tool does it, from bytes to bytes
// and messages: nothing here reads or writes a file or a terminal, so that any front
// (the command line, a web page) gives the same messages beside the same lines.

#include <string>
#include <string_view>
#include <vector>

#include "wordbase/WordBaseCheck.h"

class Speller;

struct CheckSettings {
  bool allowEmpty = false;  // an empty category is a warning, not an error
  bool strict = false;      // every warning is an error
  bool latin1 = false;      // the source is in Latin-1, not UTF-8
  // The dictionary; without one the spelling is not checked, and notes say why.
  Speller* speller = nullptr;
  // Warnings on the files around the check (no dictionary, no word list), each told
  // once for the whole file.
  std::vector<std::string> notes;
  // The teacher's word list and the name it is told by.
  std::string wordListName;
  std::string wordListBytes;
  // compileSource only: the last part of the output's path and the names of the
  // directory it goes into, for the name the program will list it under.
  std::string outputName;
  std::vector<std::string> outputDirectoryNames;
};

struct CheckReport {
  std::vector<Diagnostic> messages;  // places are source lines, or records of a base
  int errors = 0;                    // every message counted, shown or not
  int warnings = 0;
  bool unknownWords = false;  // a word list can accept them
};

struct CompiledBase {
  std::string records;  // the .VLX file; empty when there are errors
  int groupCount = 0;
  CheckReport report;
};

CompiledBase compileSource(std::string_view sourceBytes, const CheckSettings& settings);

// The rules, capitals and spelling on the records of a .VLX file.
CheckReport checkBase(std::string_view baseBytes, const CheckSettings& settings);

// A .VLX file always holds zero bytes (each group's end); text never does, except text
// in UTF-16, which some editors write and which starts with its byte-order mark.
bool looksLikeText(std::string_view bytes);
bool isUtf16Text(std::string_view bytes);

// The messages as the teacher reads them, one a line, with control characters made
// visible: "LECON.txt, ligne 12 : attention : ..." for a source, and for a base the
// record's number and text, since a base has no lines.
std::string sourceMessages(std::string_view fileName, const CheckReport& report);
std::string baseMessages(std::string_view fileName, const CheckReport& report, std::string_view baseBytes);

// Why a base may not be named after a DOS device ("CON.VLX"), for the command and the page.
std::string deviceNameMessage(std::string_view name);

// "aucune erreur, 2 avertissements".
std::string countsText(const CheckReport& report);
