// The printout that the terminal edition's printer receives for a session, made on the
// scripted machine, translated as for the spooler: the browser tests compare the page's
// print view and download with it.
//
// Usage: scripted_printout SECONDS YEAR MONTH DAY BASE KEY...
// The clock stands at SECONDS and the date at YEAR-MONTH-DAY; BASE is alone on drive C:
// and is chosen from the logo on; then the KEYs are typed, each a name (Enter, Escape,
// Up, Down, Left, Right) or the characters themselves.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "machines/SpoolerText.h"
#include "support/ScriptedProgram.h"

namespace {

std::string consoleBytes(const std::string& name) {
  static const std::map<std::string, std::string> named = {{"Enter", KeyBytes::Enter}, {"Escape", KeyBytes::Escape},
                                                           {"Up", KeyBytes::Up},       {"Down", KeyBytes::Down},
                                                           {"Left", KeyBytes::Left},   {"Right", KeyBytes::Right}};
  const auto found = named.find(name);
  return found != named.end() ? found->second : name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::cerr << "usage: scripted_printout SECONDS YEAR MONTH DAY BASE KEY...\n";
    return 2;
  }
  ScriptedProgram p;
  p.machine.seconds = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
  p.machine.today = {std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
  const std::filesystem::path base = argv[5];
  std::ifstream in(base, std::ios::binary);
  p.driveC.write(base.filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));

  p.start();
  // The logo, drive C: in the drive menu, the base after "[nouveau]".
  for (const std::string& key :
       {std::string("x"), KeyBytes::Down, KeyBytes::Down, KeyBytes::Enter, KeyBytes::Right, KeyBytes::Enter})
    p.type(key);
  for (int i = 6; i < argc; ++i) p.type(consoleBytes(argv[i]));
  std::cout << spoolerText(p.machine.recordingPrinter().bytes);
  return p.machine.recordingPrinter().bytes.empty() ? 1 : 0;
}
