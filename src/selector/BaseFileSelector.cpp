#include "selector/BaseFileSelector.h"

#include <cstring>
#include <optional>

#include "platform/dos/DosFileSystem.h"
#include "selector/FileList.h"
#include "selector/GridMoves.h"
#include "selector/NewBaseName.h"
#include "selector/SelectorScreens.h"
#include "state/Program.h"
#include "ui/FieldEditor.h"
#include "ui/KeyReader.h"
#include "ui/Menu.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/WindowNames.h"

namespace {

// The results of the selector and of the screens it calls.
constexpr uint8_t GaveUpResult = 255;
constexpr uint8_t ChosenResult = 0;

const char DriveItems[] = "  lecteur A  \0  lecteur B  \0  lecteur C  \0  lecteur D  ";
constexpr uint8_t DriveCount = 4, DriveMenuStep = 2, DriveMenuFirstRow = 1;

// Where the name of a new base is typed, inside the new-name box.
constexpr Window NameArea{20, 13, 41, 14};
constexpr uint8_t MaxNameLength = 8;

enum class DriveAnswer { Accepted, GaveUp };

bool driveAccepted(Program& program, char letter) {
  if (letter == 'B' && !hasTwoDiskDrives(program.windowTable)) return false;
  DosFileSystem& files = program.machine.files();
  files.selectDrive(letter);
  return files.currentDrive() == letter;
}

// false when the user gives up with Escape.
bool acknowledgeInvalidDrive(WindowTable& windowTable) {
  flashMessageLine(windowTable);
  writeMessage(windowTable, SelectorText::InvalidDrive, MessageColumn::InvalidDrive);
  for (;;) {
    const Key key = readKey(windowTable);
    if (key == Key::Escape) return false;
    if (key == Key::Enter) break;
  }
  eraseText(windowTable, SelectorText::InvalidDrive, MessageColumn::InvalidDrive, 1, Windows::MessageLine,
            Colour::BlackOnGrey);
  writeMessage(windowTable, SelectorText::ChooseFile, MessageColumn::ChooseFileAfterMessage);
  return true;
}

// The drive menu, until a drive is accepted and its root made current.
DriveAnswer chooseDrive(Program& program) {
  WindowTable& windowTable = program.windowTable;
  for (;;) {
    const MenuLayout layout{.window = Windows::LegendBox, .rowStep = DriveMenuStep, .firstRow = DriveMenuFirstRow};
    const uint8_t choice = chooseFromMenu(windowTable, DriveItems, DriveCount, layout, 0);
    if (choice == MenuEscaped) return DriveAnswer::GaveUp;
    const char letter = static_cast<char>('A' + choice);
    if (!driveAccepted(program, letter)) {
      if (!acknowledgeInvalidDrive(windowTable)) return DriveAnswer::GaveUp;
      continue;
    }
    // A root that cannot be reached has been reported by the disk-error handler; a
    // drive that turns out to have no root at all is an invalid drive.
    const std::string root = std::string(1, letter) + ":\\";
    const DosError entered = program.machine.files().changeDirectory(root);
    if (entered == DosError::None) return DriveAnswer::Accepted;
    if (entered == DosError::InvalidDrive && !acknowledgeInvalidDrive(windowTable)) return DriveAnswer::GaveUp;
  }
}

void acknowledgeExistingBase(WindowTable& windowTable) {
  flashMessageLine(windowTable);
  writeMessage(windowTable, SelectorText::ExistingBase, MessageColumn::ExistingBase);
  waitForEnter(windowTable);
  writeMessage(windowTable, SelectorText::ChooseFile, MessageColumn::ChooseFileAfterMessage);
}

// The name of a new base, or nothing when the user leaves the box or the name exists.
std::optional<std::string> askNewBaseName(Program& program, const FileList& list, int listWindow) {
  WindowTable& windowTable = program.windowTable;
  drawNewNameBox(windowTable);
  char typed[MaxNameLength + 1] = {};
  const Window listArea = windowTable.windows[listWindow];
  for (;;) {
    // The list window is the editor's scratch area while the name is typed.
    windowTable.windows[listWindow] = NameArea;
    showBlockCursor(windowTable);
    const uint8_t result = editField(windowTable, typed, MaxNameLength, Colour::WhiteOnBlack, listWindow);
    hideCursor(windowTable);
    windowTable.windows[listWindow] = listArea;
    if (result == GaveUpResult) return std::nullopt;
    const std::optional<std::string> name = newBaseFileName(typed);
    if (!name) continue;
    if (isListedFile(list, *name)) {
      acknowledgeExistingBase(windowTable);
      return std::nullopt;
    }
    return name;
  }
}

enum class Opened { ListAgain, Chosen };

Opened openEntry(Program& program, const FileList& list, const FileEntry& entry, int listWindow) {
  DosFileSystem& files = program.machine.files();
  // A failed change of directory leaves the current one, which is listed again.
  switch (entry.kind) {
    case EntryKind::Parent:
      files.changeDirectory(list.parentPath);
      return Opened::ListAgain;
    case EntryKind::Directory:
      files.changeDirectory(childPathOf(list.path, entry.name));
      return Opened::ListAgain;
    case EntryKind::File:
      program.baseFileName = entry.name;
      return Opened::Chosen;
    case EntryKind::NewBase:
      break;
  }
  const std::optional<std::string> name = askNewBaseName(program, list, listWindow);
  if (!name) return Opened::ListAgain;
  program.baseFileName = *name;
  return Opened::Chosen;
}

// Listings of the current directory until a base is chosen (true) or the user goes
// back to the drives (false).
bool browse(Program& program, const std::string& pattern, int listWindow) {
  WindowTable& windowTable = program.windowTable;
  for (;;) {
    const FileList list = buildFileList(program.machine.files(), pattern);
    clearListing(windowTable, list, listWindow);
    int selection = 0;
    for (;;) {
      drawListing(windowTable, list, selection, listWindow);
      const Key key = readKey(windowTable);
      if (key == Key::Escape) return false;
      if (key == Key::Enter) break;
      selection = moveInGrid(key, selection, list.count());
    }
    if (openEntry(program, list, list.entries[selection], listWindow) == Opened::Chosen) return true;
  }
}

}  // namespace

uint8_t chooseBaseFile(Program& program, const std::string& pattern, int listWindow) {
  WindowTable& windowTable = program.windowTable;
  for (;;) {
    drawDriveScreen(windowTable);
    if (chooseDrive(program) == DriveAnswer::GaveUp) return GaveUpResult;
    drawFileScreen(windowTable, listWindow);
    if (browse(program, pattern, listWindow)) return ChosenResult;
  }
}
