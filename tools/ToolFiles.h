#pragma once
// Reading and writing the files the command-line tools work on. Messages are in French.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The whole file, or nothing with a message in error. Files beyond maxBytes are
// refused, so that a wrong argument does not fill the memory.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes, std::string& error);

// Writes an output file whole or not at all: the bytes go to a temporary file beside the
// file that path names (through symbolic links), which is renamed over it once complete,
// so that it never holds half a file and an interruption (Ctrl+C) leaves no temporary
// file behind. An existing file keeps its permissions. Refused, with a message in error
// and nothing changed: a path that names no regular file (a device, a FIFO, a
// directory), and a read-only file unless force is given.
bool writeOutputFile(const std::string& path, std::string_view bytes, bool force, std::string& error);

// Whether both paths name the same existing file.
bool sameFile(const std::string& first, const std::string& second);

// The names in the directory that holds path's last part, "." and ".." left out; empty
// when it cannot be read.
std::vector<std::string> namesBeside(const std::string& path);

// The last part of a path, and the path with its last part's extension replaced.
std::string lastPart(const std::string& path);
std::string withExtension(const std::string& path, const std::string& extension);
