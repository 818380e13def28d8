// The real program on a real pseudo-terminal: it runs in tmux, from a shell, and the
// tests send what terminals send for keys and read the screen and the colours back.

#include <gtest/gtest.h>

#include <set>

#include "support/ScriptedProgram.h"
#include "terminal/TmuxPane.h"

namespace {

using namespace tmux_test;
using namespace std::chrono_literals;

const std::string Title = "║ VARILEXE";
const std::string SelectionTitle = "║ SELECTION DE LA BASE DE MOTS";
const std::string Language = "║ ANGLAIS ║";
const std::string ChooseBase = "Choisissez la base de mots sur laquelle vous souhaitez travailler";
const std::string QuitQuestion = "Voulez-vous réellement quitter le programme? (O/N)";
const std::string TooSmall = "Agrandissez le terminal à 80 x 25 au moins";

// The program of this build.
std::string programPath() { return VARILEXE_PROGRAM; }

// Colours as a 16-colour terminal numbers them (ANSI order: red is 1, blue is 4).
struct Colours {
  int foreground = 0;
  int background = 0;
  bool bold = false;
};

void expectColours(const PaneScreen& screen, int column, int row, Colours expected) {
  const Cell* cell = screen.cell(column, row);
  ASSERT_NE(cell, nullptr) << "no cell at " << column << "," << row << "\n" << screen.dump();
  EXPECT_EQ(cell->foreground, expected.foreground) << "foreground at " << column << "," << row;
  EXPECT_EQ(cell->background, expected.background) << "background at " << column << "," << row;
  EXPECT_EQ(cell->bold, expected.bold) << "bold at " << column << "," << row;
}

TEST(CommandLine, HelpAndVersionPrintAShortText) {
  const CommandResult help = runCommand(shellQuote(programPath()) + " --help </dev/null");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Utilisation", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--imprimante NOM"), std::string::npos) << help.out;
  const CommandResult shortHelp = runCommand(shellQuote(programPath()) + " -h </dev/null");
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);
  const CommandResult version = runCommand(shellQuote(programPath()) + " --version </dev/null");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("varilexe ", 0), 0u) << version.out;
}

TEST(CommandLine, OtherArgumentsAreRefusedWithAUsageMessage) {
  for (const std::string arguments :
       {"-x", "LECON.VLX", "--help extra", "--verbose", "--imprimante", "-h -h", "--imprimante X --version"}) {
    const CommandResult result = runCommand(shellQuote(programPath()) + " " + arguments + " </dev/null");
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_EQ(result.out, "") << arguments;
    EXPECT_NE(result.err.find("Utilisation"), std::string::npos) << arguments << ": " << result.err;
  }
}

TEST(CommandLine, WithoutATerminalTheProgramSaysSoAndEnds) {
  const CommandResult result = runCommand("echo x | " + shellQuote(programPath()));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("terminal"), std::string::npos) << result.err;
}

class OnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // tools/install-deps.sh installs tmux: without it these tests fail rather than pass unseen.
    ASSERT_TRUE(haveTmux()) << "tmux is not installed";
  }

  // A shell in the pane notes the terminal modes, runs the program (which writes its
  // process id first), then notes its exit status and the modes it left.
  std::string shellScript(const std::string& environment = "") const {
    const std::string directory = shellQuote(work.string());
    return "cd " + directory + " && ulimit -c 0; stty -g > modes-before; " +
           "sh -c 'echo $$ > pid; exec env LANG=C.UTF-8 " + environment + " " + shellQuote(programPath()) + "'; " +
           "echo $? > status.tmp; stty -g > modes-after; stty -a > modes-words; mv status.tmp status; " +
           "exec sleep 3600";
  }

  void writeLogo() const {
    std::string image;
    for (int i = 0; i < 2000; ++i) image += std::string{' ', '\x17'};  // grey on blue
    auto put = [&](int column, int row, char character, char attribute) {
      const int offset = ((row - 1) * 80 + (column - 1)) * 2;
      image[offset] = character;
      image[offset + 1] = attribute;
    };
    const std::string title = "LOGO D'ESSAI";
    for (std::size_t i = 0; i < title.size(); ++i) put(1 + static_cast<int>(i), 1, title[i], '\x1e');
    put(1, 3, '\x01', '\x4c');                   // a control code shows as its glyph
    put(2, 3, '\0', '\x4c');                     // code 0 as a blank
    put(3, 3, static_cast<char>(0xC9), '\x4c');  // box drawing
    put(4, 3, '\x1b', '\x4c');                   // never an Escape sent to the terminal
    put(5, 3, '\x07', '\x4c');                   // nor a bell: it is a bullet
    put(80, 25, 'Z', '\x2a');                    // the bottom-right cell
    dir.write((work / "varilogo").lexically_relative(dir.path()).string(), image);
  }

  std::string file(const std::string& name) const { return readWholeFile(work / name); }
  bool fileExists(const std::string& name) const { return std::filesystem::exists(work / name); }

  // The program's process id, or -1 when it did not start: never 0, which kill() would
  // take for the whole process group of the test, ctest and the tests beside it.
  pid_t programPid() const {
    if (!eventually([&] { return !file("pid").empty(); })) return -1;
    const pid_t pid = static_cast<pid_t>(std::atoi(file("pid").c_str()));
    return pid > 0 ? pid : -1;
  }

  // The program's exit status, once the shell has noted it.
  int exitStatus() const {
    if (!eventually([&] { return fileExists("status"); })) return -1;
    return std::atoi(file("status").c_str());
  }

  void expectTerminalGivenBack(TmuxPane& pane) const {
    EXPECT_EQ(file("modes-after"), file("modes-before"));
    const auto words = wordsOf(file("modes-words"));
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "ixon", "opost"})
      EXPECT_TRUE(words.count(mode)) << mode << " not set again:\n" << file("modes-words");
    EXPECT_EQ(pane.format("#{alternate_on}"), "0") << "still in the alternate screen";
    EXPECT_EQ(pane.format("#{cursor_flag}"), "1") << "cursor still hidden";
  }

  // Sends tmux key names (or bytes) and waits until the program has read them all and
  // waits for the next key, its screen drawn: true when that screen holds the text.
  static bool keysShow(TmuxPane& pane, const std::string& keys, const std::string& text) {
    pane.sendKeys(keys);
    return pane.waitUntilWaiting() && pane.screen().contains(text);
  }
  static bool bytesShow(TmuxPane& pane, const std::string& bytes, const std::string& text) {
    pane.sendBytes(bytes);
    return pane.waitUntilWaiting() && pane.screen().contains(text);
  }
  // The same after a resize (the program redraws and waits again).
  static bool resizeShows(TmuxPane& pane, int width, int height, const std::string& text) {
    pane.resize(width, height);
    return pane.waitUntilWaiting() && pane.screen().contains(text);
  }

  void reachSelectionScreen(TmuxPane& pane) const {
    ASSERT_TRUE(pane.waitUntilWaiting()) << "no wait for a key at the logo\n" << pane.screen().dump();
    ASSERT_TRUE(keysShow(pane, "x", ChooseBase)) << pane.screen().dump();
  }

  void reachQuitQuestion(TmuxPane& pane) const {
    reachSelectionScreen(pane);
    ASSERT_TRUE(bytesShow(pane, "\x1b", QuitQuestion)) << pane.screen().dump();
  }

  TemporaryDirectory dir;
  std::filesystem::path work = dir.path();  // where the program starts
};

TEST_F(OnTerminal, LogoIsShownInPcColoursThenTheSelectionScreen) {
  writeLogo();
  TmuxPane pane(shellScript());
  ASSERT_TRUE(pane.waitUntilWaiting());
  PaneScreen logo = pane.screen();
  ASSERT_TRUE(logo.contains("LOGO D'ESSAI")) << logo.dump();
  EXPECT_EQ(logo.text(1, 3, 5), "☺ ╔←•");
  EXPECT_EQ(logo.text(80, 25, 1), "Z");
  expectColours(logo, 1, 1, {11, 4});   // 0x1E: yellow on blue
  expectColours(logo, 1, 3, {9, 1});    // 0x4C: bright red on red
  expectColours(logo, 40, 12, {7, 4});  // 0x17
  expectColours(logo, 80, 25, {10, 2});
  EXPECT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "1 0");  // own screen, cursor hidden

  ASSERT_TRUE(keysShow(pane, "x", ChooseBase)) << pane.screen().dump();
  PaneScreen screen = pane.screen();
  EXPECT_EQ(screen.text(1, 1, 10), Title);
  EXPECT_EQ(screen.text(26, 1, 30), SelectionTitle);
  EXPECT_EQ(screen.text(70, 1, 11), Language);
  EXPECT_EQ(screen.text(1, 25, 14), "║nouveau     ║");
  EXPECT_EQ(screen.text(15, 25, 65), ChooseBase);
  expectColours(screen, 1, 1, {0, 7});  // 0x70: black on light grey
  expectColours(screen, 60, 1, {0, 7});
  expectColours(screen, 80, 25, {0, 7});
  expectColours(screen, 2, 24, {15, 0});  // 0x0F: bright white on black
}

TEST_F(OnTerminal, QuitWithOGivesTheTerminalBack) {
  TmuxPane pane(shellScript());
  reachQuitQuestion(pane);
  EXPECT_EQ(pane.format("#{alternate_on}"), "1");
  pane.sendKeys("O");
  EXPECT_EQ(exitStatus(), 0);
  expectTerminalGivenBack(pane);
}

// Under the sanitizers a segmentation fault reaches their handler, which reports it and
// exits with status 1.
#if defined(__SANITIZE_ADDRESS__)
constexpr int SegmentationFaultStatus = 1;
#else
constexpr int SegmentationFaultStatus = 128 + SIGSEGV;
#endif

TEST_F(OnTerminal, StopSignalsAndCrashesGiveTheTerminalBack) {
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 130}, {SIGSEGV, SegmentationFaultStatus},
               {SIGABRT, 134}, {SIGQUIT, 131}};
  for (const auto& c : cases) {
    SCOPED_TRACE("signal " + std::to_string(c.signal));
    work = dir.path() / std::to_string(c.signal);
    std::filesystem::create_directories(work);
    TmuxPane pane(shellScript());
    reachSelectionScreen(pane);
    ASSERT_EQ(pane.format("#{alternate_on} #{cursor_flag}"), "1 0");
    const pid_t pid = programPid();
    ASSERT_GT(pid, 0) << "the program did not start";
    ::kill(pid, c.signal);
    EXPECT_EQ(exitStatus(), c.status);
    expectTerminalGivenBack(pane);
  }
}

// What xterm-like terminals send: none of it may count as Escape or as typed letters
// (a leaked "O" of ESC O P would answer the question with yes).
TEST_F(OnTerminal, XtermKeySequencesArriveAsKeys) {
  TmuxPane pane(shellScript("TERM=xterm-256color"));
  reachQuitQuestion(pane);
  for (const std::string sequence : {"\x1bOP", "\x1bOA", "\x1b[A", "\x1b[1;5D", "\x1b[1;5C", "\x1b[15;2~", "\x1b[1;3P",
                                     "\x1bo", "\x1bn", "\x1b[3~", "\x1b[Z", "\x1b[200~", "\x1bOn"}) {
    pane.sendBytes(sequence);
  }
  ASSERT_TRUE(pane.waitUntilWaiting()) << pane.screen().dump();
  EXPECT_TRUE(pane.screen().contains(QuitQuestion)) << pane.screen().dump();
  EXPECT_FALSE(fileExists("status")) << "the program ended";
  // A lone Escape answers the question.
  EXPECT_TRUE(bytesShow(pane, "\x1b", ChooseBase)) << pane.screen().dump();
  ASSERT_TRUE(bytesShow(pane, "\x1b", QuitQuestion)) << pane.screen().dump();
  pane.sendKeys("o");
  EXPECT_EQ(exitStatus(), 0);
}

TEST_F(OnTerminal, LinuxConsoleKeySequencesArriveAsKeys) {
  writeLogo();
  TmuxPane pane(shellScript("TERM=linux"));
  ASSERT_TRUE(pane.waitUntilWaiting());
  ASSERT_TRUE(pane.screen().contains("LOGO D'ESSAI")) << pane.screen().dump();
  // Eight colours: a bright foreground is its dark colour in bold.
  expectColours(pane.screen(), 1, 1, {3, 4, true});
  expectColours(pane.screen(), 80, 25, {2, 2, true});
  ASSERT_TRUE(bytesShow(pane, "\x1b[[A", ChooseBase)) << "F1 leaves the logo like any key\n" << pane.screen().dump();
  expectColours(pane.screen(), 1, 1, {0, 7, false});
  ASSERT_TRUE(bytesShow(pane, "\x1b", QuitQuestion)) << pane.screen().dump();
  for (const std::string sequence : {"\x1b[[A", "\x1b[[E", "\x1b[1~", "\x1b[4~", "\x1b[23~", "\x1b\t", "\x1b[D"})
    pane.sendBytes(sequence);
  ASSERT_TRUE(pane.waitUntilWaiting()) << pane.screen().dump();
  EXPECT_TRUE(pane.screen().contains(QuitQuestion)) << pane.screen().dump();
  EXPECT_TRUE(keysShow(pane, "n", ChooseBase)) << pane.screen().dump();
  EXPECT_FALSE(fileExists("status"));
}

TEST_F(OnTerminal, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  writeLogo();
  TmuxPane pane(shellScript(), 60, 20);
  ASSERT_TRUE(pane.waitUntilWaiting());
  ASSERT_TRUE(pane.screen().contains(TooSmall)) << pane.screen().dump();
  EXPECT_FALSE(pane.screen().contains("LOGO D'ESSAI"));
  ASSERT_TRUE(resizeShows(pane, 80, 25, "LOGO D'ESSAI")) << pane.screen().dump();
  EXPECT_FALSE(pane.screen().contains(TooSmall));
  expectColours(pane.screen(), 80, 25, {10, 2});

  ASSERT_TRUE(keysShow(pane, "x", ChooseBase)) << pane.screen().dump();
  ASSERT_TRUE(resizeShows(pane, 79, 25, TooSmall)) << pane.screen().dump();
  // Larger than needed: the screen sits in the top-left corner, the rest stays blank.
  ASSERT_TRUE(resizeShows(pane, 100, 30, ChooseBase)) << pane.screen().dump();
  PaneScreen screen = pane.screen();
  EXPECT_EQ(screen.text(1, 1, 10), Title);
  EXPECT_EQ(screen.text(15, 25, 65), ChooseBase);
  EXPECT_EQ(screen.text(81, 1, 20), std::string(20, ' '));
  EXPECT_EQ(screen.text(1, 26, 20), std::string(20, ' '));
  EXPECT_FALSE(screen.contains(TooSmall));
}

TEST_F(OnTerminal, WaitingCostsNoProcessorTimeAndALostTerminalEndsTheProgram) {
  TmuxPane pane(shellScript());
  reachSelectionScreen(pane);
  ASSERT_TRUE(pane.waitUntilWaiting());
  const pid_t pid = programPid();
  ASSERT_GT(pid, 0) << "the program did not start";
  const long before = processorTicks(pid);
  std::this_thread::sleep_for(1s);  // the time measured
  EXPECT_LE(processorTicks(pid) - before, 2) << "the key wait uses the processor";
  pane.kill();
  EXPECT_TRUE(eventually([&] { return processGone(pid); })) << "the program outlived its terminal";
}

}  // namespace

// A new user's first walk: the logo, a diskette drive refused, drive C:, into a
// subdirectory and back, a base chosen, production left again, and the program quit.
TEST_F(OnTerminal, NewUserWalksFromTheLogoToABaseAndQuits) {
  const std::filesystem::path lesson = std::filesystem::path(VARILEXE_TEST_SOURCE_DIR) / "data" / "LECON.VLX";
  dir.write("SUB/LECON.VLX", readWholeFile(lesson));
  TmuxPane pane(shellScript());
  reachSelectionScreen(pane);
  ASSERT_TRUE(pane.screen().contains("lecteur D")) << pane.screen().dump();

  // Each step waits until the program has read its keys and waits for the next one.
  ASSERT_TRUE(keysShow(pane, "Enter", "unité de disque non valide (ENTREE)")) << pane.screen().dump();  // lecteur A
  ASSERT_TRUE(keysShow(pane, "Enter", "lecteur C")) << pane.screen().dump();
  EXPECT_FALSE(pane.screen().contains("unité de disque non valide"));
  ASSERT_TRUE(keysShow(pane, "Down Down Enter", "»SUB")) << pane.screen().dump();  // lecteur C
  EXPECT_FALSE(pane.screen().contains("« retour"));

  ASSERT_TRUE(keysShow(pane, "Enter", "C:\\SUB")) << pane.screen().dump();
  EXPECT_EQ(pane.screen().text(2, 4, 8), "« retour");
  EXPECT_EQ(pane.screen().text(26, 4, 5), "LECON");
  ASSERT_TRUE(keysShow(pane, "Enter", "══C:\\══")) << pane.screen().dump();  // back up

  ASSERT_TRUE(keysShow(pane, "Enter", "C:\\SUB")) << pane.screen().dump();
  ASSERT_TRUE(keysShow(pane, "Right Right Enter", "Choix du mode de production :")) << pane.screen().dump();
  const std::string groups = std::to_string(std::filesystem::file_size(lesson) / 42);  // right-aligned in column 13
  EXPECT_EQ(pane.screen().text(1, 25, 14), "║LECON" + std::string(7 - groups.size(), ' ') + groups + "║");

  ASSERT_TRUE(keysShow(pane, "Escape", "║nouveau     ║")) << pane.screen().dump();
  ASSERT_TRUE(keysShow(pane, "Escape", QuitQuestion)) << pane.screen().dump();
  pane.sendKeys("O");
  EXPECT_EQ(exitStatus(), 0);
  expectTerminalGivenBack(pane);
}
