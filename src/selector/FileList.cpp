/*
 * Turns the current DOS directory into the ordered list that the selector's grid shows, and works
 * out the paths for walking up and down. buildFileList runs the subdirectory search and then the
 * file search into one vector, so the size limits of both count the entries already there.
 */
#include "selector/FileList.h"

#include "platform/CodePage437.h"
#include "platform/dos/DosFileSystem.h"

namespace {

constexpr std::size_t RootLength = 3;
constexpr std::size_t CellWidth = 12;

const std::string ParentText = cp437("« retour");
const std::string NewBaseText = "[nouveau]";
const std::string DirectoryMark = cp437("»");

// A name that could lead out of the current directory is never listed; DOS names
// cannot hold these, so only a faulty search would give one.
bool holdsPathCharacter(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

// The attribute must equal Directory exactly, so a directory with further attribute bits is left
// out. The leading dot excludes "." and "..", as the way up has its own entry.
bool isSubdirectory(const DosDirectoryEntry& entry) {
  return entry.attribute == DosAttribute::Directory && !entry.name.empty() && entry.name[0] != '.' &&
         !holdsPathCharacter(entry.name);
}

void addSubdirectories(DosFileSystem& files, std::vector<FileEntry>& entries) {
  DosDirectoryEntry found;
  DosError result = files.findFirst("*.*", DosAttribute::Directory, found);
  // The parent entry counts too: below a root at most 70 subdirectories fit, in a root 71.
  while (result == DosError::None && static_cast<int>(entries.size()) < DirectorySearchLimit) {
    if (isSubdirectory(found)) entries.push_back({EntryKind::Directory, found.name});
    result = files.findNext(found);
  }
}

void addWordBases(DosFileSystem& files, const std::string& pattern, std::vector<FileEntry>& entries) {
  DosDirectoryEntry found;
  DosError result = files.findFirst(pattern, DosAttribute::All, found);
  while (result == DosError::None) {
    if (!found.name.empty() && !holdsPathCharacter(found.name)) entries.push_back({EntryKind::File, found.name});
    // Tested after the push, so even 71 entries plus the new-base entry still let one file in,
    // which makes 73.
    if (static_cast<int>(entries.size()) > FileSearchLimit) break;
    result = files.findNext(found);
  }
}

// Without a dot, find gives npos and substr keeps the whole name.
std::string upToFirstDot(const std::string& name) { return name.substr(0, name.find('.')); }

}  // namespace

bool FileList::hasFiles() const {
  for (const FileEntry& entry : entries)
    if (entry.kind == EntryKind::File) return true;
  return false;
}

// An empty path also counts as a root and so gets no parent entry.
bool isRootPath(const std::string& path) { return path.size() <= RootLength; }

// "C:\A\B" gives "C:\A", and "C:\A" gives "C:\"; a path without a backslash comes back unchanged.
std::string parentPathOf(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  if (slash == std::string::npos) return path;
  std::string parent = path.substr(0, slash + 1);
  if (parent.size() > RootLength) parent.pop_back();
  return parent;
}

std::string childPathOf(const std::string& path, const std::string& name) {
  // A root already ends in a backslash, so a second one must not be added.
  if (!path.empty() && path.back() == '\\') return path + name;
  return path + "\\" + name;
}

FileList buildFileList(DosFileSystem& files, const std::string& pattern) {
  FileList list;
  list.path = files.currentDirectory();
  list.parentPath = parentPathOf(list.path);
  if (!isRootPath(list.path)) list.entries.push_back({EntryKind::Parent, ParentText});
  addSubdirectories(files, list.entries);
  list.entries.push_back({EntryKind::NewBase, NewBaseText});
  addWordBases(files, pattern, list.entries);
  return list;
}

std::string entryLabel(const FileEntry& entry) {
  std::string label;
  switch (entry.kind) {
    case EntryKind::Directory:
      // Mark, eight letters at most and a blank make 10 of the 12 columns.
      label = DirectoryMark + upToFirstDot(entry.name) + " ";
      break;
    case EntryKind::File:
      label = upToFirstDot(entry.name);
      break;
    default:
      label = entry.name;
  }
  // An 8.3 name always fits; the cut keeps a stray long name inside its cell.
  if (label.size() > CellWidth) label.resize(CellWidth);
  return label;
}
