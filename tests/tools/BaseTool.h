/*
 * Builds input for the word-base tool in two forms, source text and 42-byte records, and runs the
 * tool on it. sourceWith changes one line of the valid source, while records makes the binary form
 * without the tool. The fixture writes a source into its scratch directory and compiles it there,
 * and linesOf cuts text into lines to compare.
 */
#pragma once
// A word-base source with one group in every category, and the tool run on it in a
// scratch directory, for the tests of varilexe-base.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRun.h"

// One group in every category; line numbers below refer to this text.
inline const std::vector<std::string> ValidLines = {
    "[SUJETS (singulier)]",                // 1
    "the boy",                             // 2
    "[SUJETS (pluriel)]",                  // 3
    "the girls",                           // 4
    "[VERBES AVEC ATTRIBUT (singulier)]",  // 5
    "is",                                  // 6
    "[VERBES AVEC ATTRIBUT (pluriel)]",    // 7
    "are",                                 // 8
    "[VERBES TRANSITIFS (singulier)]",     // 9
    "gives*to",                            // 10
    "[VERBES TRANSITIFS (pluriel)]",       // 11
    "see",                                 // 12
    "[VERBES INTRANSITIFS (singulier)]",   // 13
    "sleeps",                              // 14
    "[VERBES INTRANSITIFS (pluriel)]",     // 15
    "sleep",                               // 16
    "[ATTRIBUTS]",                         // 17
    "happy",                               // 18
    "[COMPLEMENTS D'OBJET]",               // 19
    "a cake",                              // 20
    "[COMPLEMENTS CIRCONSTANCIELS]",       // 21
    "at school",                           // 22
    "[PHRASES NON DECOUPEES]",             // 23
    "what a life!",                        // 24
};

// Lines count from 1, so 2 replaces "the boy"; 0 replaces nothing. A replacement with line breaks
// inside adds lines and shifts the numbers after it.
inline std::string sourceWith(int line, const std::string& replacement) {
  std::string text;
  for (std::size_t i = 0; i < ValidLines.size(); ++i) {
    text += (static_cast<int>(i) + 1 == line ? replacement : ValidLines[i]) + "\n";
  }
  return text;
}

// The text starts at byte 0, zeros fill up to byte 40, and the code is byte 41. Text must be 41
// bytes at most: a 42nd would be overwritten by the code, and more would lengthen the record.
inline std::string recordOf(const std::string& text, uint8_t code) {
  std::string record(42, '\0');
  record.replace(0, text.size(), text);
  record[41] = static_cast<char>(code);
  return record;
}

inline std::string records(int count, const std::string& text, uint8_t code) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += recordOf(text, code);
  return bytes;
}

// A final line break adds no empty line, but empty lines inside are kept: "a\n\nb\n" gives three.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class WordBaseTool : public ::testing::Test {
 protected:
  // The tool starts inside the scratch directory, so arguments can be bare file names.
  ToolResult base(const std::vector<std::string>& arguments) {
    return runCommand(toolPath("varilexe-base").string(), arguments, dir_.path());
  }
  std::filesystem::path file(const std::string& name) const { return dir_.path() / name; }
  // Writes the source NAME.txt, one line each, and compiles it into NAME.VLX.
  void compileSource(const std::vector<std::string>& lines, const std::string& name) {
    std::string source;
    for (const auto& line : lines) source += line + "\n";
    writeBytes(file(name + ".txt"), source);
    const auto compiled = base({"compile", name + ".txt", name + ".VLX"});
    // A failure leaves only this helper; the calling test goes on unless it checks for it.
    ASSERT_EQ(compiled.status, 0) << compiled.output;
  }

  ScratchDirectory dir_;
};
