/*
 * Shows the logo, waits for a key, then alternates between choosing a base file and running
 * production on it until the user confirms quitting. Every step draws through the window table
 * held in Program, so the table has to be filled before anything is printed. The selection cycle
 * fills it again on each pass and redraws its screen from nothing. The disk-error handler goes in
 * before the logo is opened, the first file access made here.
 */
#include "frame/Frame.h"

#include <algorithm>

#include "driver/ProductionDriver.h"
#include "platform/CodePage437.h"
#include "platform/dos/DosFileSystem.h"
#include "selector/BaseFileSelector.h"
#include "state/Program.h"
#include "ui/KeyReader.h"
#include "ui/Prompts.h"
#include "ui/Screen.h"
#include "ui/TitleBar.h"
#include "ui/WindowNames.h"

namespace {

const std::string SelectionTitle = cp437("║ SELECTION DE LA BASE DE MOTS");
const std::string Bar = cp437("║");
const std::string ChooseBase = cp437("Choisissez la base de mots sur laquelle vous souhaitez travailler");
const std::string QuitQuestion = cp437("Voulez-vous réellement quitter le programme? (O/N)");
const std::string DiskError = cp437("L'accés à ce disque est impossible (ENTREE)");

// What the base-name field leaves of the 80 columns: its two bars and the space up to the second
// one take 14, and 80 - 14 = 66.
constexpr int MessageAreaWidth = 66;
constexpr Window WholeScreen{1, 1, ScreenColumns, ScreenRows};

// The frame's windows. The text window and group mode's choice box are production's:
// the frame keeps them as they are.
constexpr WindowArray FrameWindows = {{
    {3, 7, 38, 13},              // MenuBox
    {},                          // TextWindow, kept
    Windows::DefaultLegendArea,  // LegendBox
    Windows::TitleBarArea,       // TitleBar
    Windows::WholeMessageLine,   // MessageLine
    {2, 4, 50, 22},              // FileList
    Windows::BodyArea,           // WorkArea
    {41, 2, 80, 24},             // SidePanel
    {1, 2, 40, 24},              // LeftHalf
    {},                          // ChoiceBox, kept
    {42, 0, 78, 0},              // ScratchBox
}};

void clearWholeScreen(Program& program) {
  WindowTable& windowTable = program.windowTable;
  {
    const WindowBoundsScope screen(windowTable, Windows::MenuBox, WholeScreen);
    clearWindow(windowTable, Windows::MenuBox, program.defaultAttribute);
  }
  moveCursor(windowTable, 1, 1);
}

void drawSelectionScreen(Program& program) {
  WindowTable& windowTable = program.windowTable;
  clearWindow(windowTable, Windows::WorkArea, Colour::WhiteOnBlack);
  drawTitleBar(windowTable, {{SelectionTitle, 26}});

  // The full-width bounds set by setFrameWindows are narrowed before the scope below borrows the
  // whole line again. The prompt printed after that scope therefore counts its column 1 from the
  // message area and leaves the name field alone.
  windowTable.windows[Windows::MessageLine].left = Windows::MessageAreaLeft;
  {
    const WindowBoundsScope field(windowTable, Windows::MessageLine, Windows::WholeMessageLine);
    clearWindow(windowTable, Windows::MessageLine, Colour::BlackOnGrey);
    printText(windowTable, Bar, 1, 1, Windows::MessageLine, Colour::BlackOnGrey);
    printText(windowTable, "nouveau    ", 2, 1, Windows::MessageLine, Colour::BlackOnGrey);
    printText(windowTable, Bar, 14, 1, Windows::MessageLine, Colour::BlackOnGrey);
  }
  printText(windowTable, ChooseBase, 1, 1, Windows::MessageLine, Colour::BlackOnGrey);
}

void showBaseName(Program& program) {
  WindowTable& windowTable = program.windowTable;
  clearWindow(windowTable, Windows::MessageLine, Colour::BlackOnGrey);
  // The base-name field's own border stays; the message area starts after it.
  const WindowBoundsScope field(windowTable, Windows::MessageLine, Windows::WholeMessageLine);
  // Twelve blanks cover columns 2 to 13, all the space between the bars at 1 and 14, so a short
  // name leaves nothing of the earlier word behind it.
  printText(windowTable, "            ", 2, 1, Windows::MessageLine, Colour::BlackOnGrey);
  // The name without its dot and three-letter extension.
  const std::string& name = program.baseFileName;
  // "LETTRE.VLX" has 10 characters and keeps the first 6. The size test also keeps the unsigned
  // subtraction from wrapping on names shorter than four.
  std::string bare = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  printText(windowTable, bare, 2, 1, Windows::MessageLine, Colour::BlackOnGrey);
}

// true when the user confirmed leaving the program.
bool askToQuit(Program& program) {
  WindowTable& windowTable = program.windowTable;
  flashMessageLine(windowTable);
  // Code page 437 uses one byte per character, so size() is also the width in columns.
  printText(windowTable, QuitQuestion, centredColumn(MessageAreaWidth, static_cast<int>(QuitQuestion.size())), 1,
            Windows::MessageLine, Colour::BlackOnGrey);
  if (askYesNo(windowTable, HelpKey::Ignored) == Answer::Yes) return true;
  clearWindow(windowTable, Windows::MessageLine, Colour::BlackOnGrey);
  return false;
}

void runSelectionCycles(Program& program) {
  WindowTable& windowTable = program.windowTable;
  for (;;) {
    hideCursor(windowTable);
    // Needed on every pass, because drawSelectionScreen changes the message line's left edge in
    // this same table.
    setFrameWindows(program);
    drawSelectionScreen(program);
    // On 255 no production follows: the user is asked about quitting, and a refusal starts the
    // cycle over with fresh windows and a fresh screen.
    if (chooseBaseFile(program, "*.VLX", Windows::FileList) == 255) {
      if (askToQuit(program)) return;
      continue;
    }
    showBaseName(program);
    runProduction(program);
  }
}

}  // namespace

// FrameWindows has empty bounds for the two windows skipped here; copying those as well would wipe
// the ones production set.
void setFrameWindows(Program& program) {
  WindowArray& windows = program.windowTable.windows;
  for (int window = 0; window < WindowCount; ++window)
    if (window != Windows::TextWindow && window != Windows::ChoiceBox) windows[window] = FrameWindows[window];
}

// The logo is a raw image of display memory, character and attribute bytes in turn, with no
// header. The machine's own data file is tried only when the DOS open fails, not when the DOS file
// reads short.
void showLogo(Program& program, const std::string& name) {
  // A missing or short logo leaves the rest of the screen blank.
  ScreenImage image{};
  for (std::size_t i = 0; i < image.size(); i += 2) {
    image[i] = ' ';
    image[i + 1] = program.defaultAttribute;
  }
  DosFileSystem& files = program.machine.files();
  int handle = -1;
  std::size_t got = 0;
  if (files.openFile(name, handle) == DosError::None) {
    files.readFile(handle, image.data(), image.size(), got);
    files.closeFile(handle);
  } else {
    std::string contents;
    if (program.machine.readDataFile(name, contents))
      std::copy_n(contents.begin(), std::min(contents.size(), image.size()), image.begin());
  }
  std::copy(image.begin(), image.end(), program.machine.displayMemory());
}

// The handler can run in the middle of a file call, whatever the screen shows, so it sets the
// message line's left edge itself. It holds a reference to program, which must outlive its use.
void installDiskErrorHandler(Program& program) {
  program.machine.setCriticalErrorHandler([&program] {
    WindowTable& windowTable = program.windowTable;
    windowTable.windows[Windows::MessageLine].left = Windows::MessageAreaLeft;
    flashMessageLine(windowTable);
    const int x = centredColumn(MessageAreaWidth, static_cast<int>(DiskError.size()));
    printText(windowTable, DiskError, x, 1, Windows::MessageLine, Colour::BlackOnGrey);
    for (;;) {
      const Key key = readKey(windowTable);
      if (key == Key::Enter) {
        eraseText(windowTable, DiskError, x, 1, Windows::MessageLine, Colour::BlackOnGrey);
        return;
      }
      // Escape leaves the message standing; the call fails all the same.
      if (key == Key::Escape) return;
    }
  });
}

void runVarilexe(Program& program) {
  WindowTable& windowTable = program.windowTable;
  // Read before anything is drawn, since the colours under the cursor become the default for blank
  // cells. The attribute is the second byte of a cell: row 3, column 1 gives (2 * 80 + 0) * 2 + 1
  // = 321. The mask drops the top bit, so 0x87 becomes 0x07.
  const CursorPosition at = program.machine.cursorPosition();
  program.defaultAttribute =
      program.machine.displayMemory()[((at.row - 1) * ScreenColumns + (at.column - 1)) * 2 + 1] & 0x7F;
  // The handler already answers for the logo file, and it needs the message line.
  setFrameWindows(program);
  installDiskErrorHandler(program);
  hideCursor(windowTable);
  showLogo(program, "varilogo");
  readRawKey(windowTable);
  clearWholeScreen(program);
  runSelectionCycles(program);
  clearWholeScreen(program);
}
