#pragma once
// The entries of the current directory as the base file selector lists them:
// the way up, the subdirectories, the new-base entry and the word-base files.

#include <string>
#include <vector>

class DosFileSystem;

enum class EntryKind { Parent, Directory, NewBase, File };

struct FileEntry {
  EntryKind kind;
  std::string name;  // the DOS name as the search gave it (directories and files)
};

struct FileList {
  std::string path;  // the current directory, drive included
  std::string parentPath;
  std::vector<FileEntry> entries;

  int count() const { return static_cast<int>(entries.size()); }
  bool hasFiles() const;
};

// The subdirectory search stops at this many entries; the file search at one more
// than FileSearchLimit. A list thus never holds more than 73 entries, which fit the
// 19 rows of four cells of the list window.
constexpr int DirectorySearchLimit = 71;
constexpr int FileSearchLimit = 70;

// A search that fails (a device error included) simply ends its part of the list.
FileList buildFileList(DosFileSystem& files, const std::string& pattern);

// A root is a drive letter, ":" and "\".
bool isRootPath(const std::string& path);
// Cut after the last "\", keeping the "\" only when the result is a root.
std::string parentPathOf(const std::string& path);
std::string childPathOf(const std::string& path, const std::string& name);

// What the grid shows for the entry, in code page 437; never wider than a grid cell.
std::string entryLabel(const FileEntry& entry);
