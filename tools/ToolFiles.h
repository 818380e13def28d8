#pragma once
// Reading and writing the files the command-line tools work on.

#include <optional>
#include <string>
#include <string_view>

// The whole file, or nothing with a message in error. Files beyond maxBytes are
// refused, so that a wrong argument does not fill the memory.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes, std::string& error);

// Writes bytes to a temporary file in path's directory and renames it over path once it
// is complete, so that path never holds half a file. Returns false with a message in
// error, leaving path as it was.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
