// varilexe: the program on the terminal it was started in.
//
// Drive C: is the directory the program was started in, drive D: the user's home
// directory; the installed sample bases appear in C:'s root as EXEMPLES. The terminal
// is given back as it was however the program ends; the exit status is 0 after the
// user quits, 128 + the signal after SIGTERM, SIGHUP or SIGINT (a terminal that went
// away counts as SIGHUP), 1 without a usable terminal and 2 for a wrong command line.

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Program.h"
#include "platform/SampleBases.h"
#include "platform/terminal/TerminalDataFiles.h"
#include "platform/terminal/TerminalMachine.h"
#include "platform/terminal/TerminalSession.h"

namespace {

constexpr int StatusUsage = 2;
constexpr int StatusNoTerminal = 1;

constexpr const char* kHelp =
    "Usage : varilexe [--help | --version]\n"
    "\n"
    "VARILEXE compose au hasard des textes anglais à partir d'une base de mots (.VLX),\n"
    "phrase par phrase, groupe par groupe ou tout seul, puis vous les laisse corriger\n"
    "et imprimer.\n"
    "\n"
    "Le programme occupe un terminal d'au moins 80 x 25. Le lecteur C: est le répertoire\n"
    "dans lequel il est lancé, le lecteur D: votre répertoire personnel.\n"
    "\n"
    "  --help     affiche cette aide\n"
    "  --version  affiche la version\n";

constexpr const char* kUsage = "Usage : varilexe [--help | --version]\n";

std::optional<int> answerCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argc == 2 && argument == "--help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && argument == "--version") {
    std::printf("varilexe %s\n", VARILEXE_VERSION);
    return 0;
  }
  std::fprintf(stderr, "varilexe : argument inattendu « %s »\n%s", argv[1], kUsage);
  return StatusUsage;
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
int runOnTerminal(std::string& failure) {
  try {
    TerminalMachine machine;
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
  if (const auto status = answerCommandLine(argc, argv)) return *status;
  if (!TerminalSession::standardStreamsAreTerminals()) {
    std::fputs(
        "varilexe : ce programme plein écran doit être lancé dans un terminal "
        "(entrée et sortie standard).\n",
        stderr);
    return StatusNoTerminal;
  }
  std::string failure;
  const int status = runOnTerminal(failure);
  if (!failure.empty()) std::fprintf(stderr, "varilexe : %s\n", failure.c_str());
  return status;
}
