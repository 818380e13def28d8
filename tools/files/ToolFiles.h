#pragma once
// Reading and writing the files the command-line tools work on. Messages are in French.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which files a read accepts: whatever the user names (a pipe included), or only a
// regular file, for the files the tool finds by itself, which must never block it.
enum class FileKinds { Any, RegularOnly };

// The whole file, or nothing with a message in error (errno is ENOENT after the message
// of a missing file). Files beyond maxBytes are refused, so that a wrong argument does
// not fill the memory.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes, std::string& error,
                                         FileKinds kinds = FileKinds::Any);

// Writes an output file whole or not at all: the bytes go to a temporary file beside the
// file that path names (through symbolic links), which is renamed over it once complete,
// so that it never holds half a file and an interruption (Ctrl+C) leaves no temporary
// file behind. Every step goes through a descriptor of the directory that holds the
// file. An existing file keeps its owner and permissions. Refused, with a message in
// error and nothing changed: a path that names no regular file (a device, a FIFO, a
// directory); a link, to the file or to a folder on the way, that the kernel's rule for
// protected links would not let the user follow (another user's link in a shared sticky
// folder such as /tmp), whatever the kernel's own setting; a file the user may not open for writing, unless
// it is the user's own read-only file and force is given; a file no one may write
// (root included) unless force is given.
bool writeOutputFile(const std::string& path, std::string_view bytes, bool force, std::string& error);

// Whether both paths name the same existing file.
bool sameFile(const std::string& first, const std::string& second);

// The names in the directory that holds path's last part, "." and ".." left out; empty
// when it cannot be read.
std::vector<std::string> namesBeside(const std::string& path);

// The last part of a path, and the path with its last part's extension replaced.
std::string lastPart(const std::string& path);
std::string withExtension(const std::string& path, const std::string& extension);
