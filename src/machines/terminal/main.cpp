// varilexe: the program on the terminal it was started in.
//
// Drive C: is the directory the program was started in, drive D: the user's home
// directory; the installed sample bases appear in C:'s root as EXEMPLES. The terminal
// is given back as it was however the program ends; the exit status is 0 after the
// user quits, 128 + the signal after SIGTERM, SIGHUP or SIGINT (a terminal that went
// away counts as SIGHUP), 1 without a usable terminal, 2 for a wrong command line and 3
// when the user leaves the notice of a terminal too small with Ctrl+C or Ctrl+Q.
// The printer is the one that --imprimante names, or the one that lp would choose.

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "frame/Frame.h"
#include "machines/terminal/TerminalDataFiles.h"
#include "machines/terminal/TerminalMachine.h"
#include "machines/terminal/printing/CupsPrinter.h"
#include "machines/terminal/printing/PrinterChoice.h"
#include "machines/terminal/session/StandardDescriptors.h"
#include "machines/terminal/session/TerminalSession.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/dos/SampleBases.h"
#include "state/Program.h"

namespace {

constexpr int StatusUsage = 2;
constexpr int StatusNoTerminal = 1;

constexpr const char* Usage =
    "Utilisation\u00a0: varilexe [--imprimante NOM]\n"
    "              varilexe -h | --help | --version\n";

constexpr const char* Help =
    "\n"
    "VARILEXE compose au hasard des textes anglais à partir d'une base de mots (.VLX),\n"
    "phrase par phrase, groupe par groupe ou tout seul, puis vous les laisse corriger\n"
    "et imprimer.\n"
    "\n"
    "Le programme occupe un terminal d'au moins 80 x 25. Le lecteur C: est le répertoire\n"
    "dans lequel il est lancé, le lecteur D: votre répertoire personnel.\n"
    "\n"
    "  --imprimante NOM  imprime sur la destination NOM (ou NOM/INSTANCE) du système\n"
    "                    d'impression\u00a0; sans elle, l'imprimante est choisie comme\n"
    "                    le fait lp\u00a0: LPDEST, PRINTER, la destination par défaut\n"
    "                    de lpoptions, puis celle du serveur d'impression\n"
    "  -h, --help        affiche cette aide\n"
    "  --version         affiche la version\n";

struct CommandLine {
  std::optional<std::string> printer;
};

int refuse(const std::string& why) {
  std::fprintf(stderr, "varilexe\u00a0: %s\n%s", why.c_str(), Usage);
  return StatusUsage;
}

// The options, or the exit status when the command line is answered or refused here.
std::variant<CommandLine, int> readCommandLine(int argc, char** argv) {
  CommandLine options;
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::printf("%s%s", Usage, Help);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("varilexe %s\n", VARILEXE_VERSION);
    return 0;
  }
  constexpr std::string_view PrinterOption = "--imprimante";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == PrinterOption) {
      if (i + 1 == argc) return refuse("l'option --imprimante demande le nom d'une imprimante");
      options.printer = argv[++i];
    } else if (argument.starts_with(std::string(PrinterOption) + "=")) {
      options.printer = std::string(argument.substr(PrinterOption.size() + 1));
    } else {
      return refuse("argument inattendu «\u00a0" + withControlsShown(argument) + "\u00a0»");
    }
  }
  return options;
}

std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
  return {};
}

void setUpDrives(TerminalMachine& machine, const std::vector<std::filesystem::path>& data) {
  std::error_code error;
  const std::filesystem::path startDirectory = std::filesystem::current_path(error);
  if (!error) machine.files().setDriveRoot('C', startDirectory.string());
  if (!error) mountSampleBases(machine.files(), startDirectory, data);
  const std::string home = homeDirectory();
  if (!home.empty()) machine.files().setDriveRoot('D', home);
  machine.files().selectDrive('C');
}

// Runs the program on the terminal; the terminal is given back before this returns.
int runOnTerminal(const CommandLine& options, std::string& failure) {
  try {
    TerminalMachine machine(SpoolerSettings{.destination = options.printer});
    const std::vector<std::filesystem::path> data = dataDirectories(currentDataLocations());
    setUpDrives(machine, data);
    machine.setDataDirectories(data);
    try {
      Program program(machine);
      runVarilexe(program);
      return 0;
    } catch (const MachineStopped&) {
      return machine.stopStatus();
    }
  } catch (const std::exception& error) {
    failure = error.what();
    return StatusNoTerminal;
  }
}

}  // namespace

int main(int argc, char** argv) {
  keepStandardDescriptorsOpen();
  const auto commandLine = readCommandLine(argc, argv);
  if (const int* status = std::get_if<int>(&commandLine)) return *status;
  forgetUnusablePrinterVariables();
  if (!TerminalSession::standardStreamsAreTerminals()) {
    std::fputs(
        "varilexe\u00a0: ce programme plein écran doit être lancé dans un terminal "
        "(entrée et sortie standard).\n",
        stderr);
    return StatusNoTerminal;
  }
  std::string failure;
  const int status = runOnTerminal(std::get<CommandLine>(commandLine), failure);
  if (!failure.empty()) std::fprintf(stderr, "varilexe\u00a0: %s\n", failure.c_str());
  return status;
}
