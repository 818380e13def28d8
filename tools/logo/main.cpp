// varilexe-logo: makes the logo screen file "varilogo", a raw 4000-byte image of the
// text screen, from its readable picture and colours.

#include <iostream>
#include <string>
#include <vector>

#include "files/ToolFiles.h"
#include "logo/LogoSource.h"

namespace {

constexpr const char* Usage =
    "Utilisation : varilexe-logo SOURCE.txt varilogo\n"
    "  fait l'image d'écran varilogo (80 x 25 cases, 4000 octets) à partir du dessin SOURCE.txt\n"
    "Code de sortie : 0 sans erreur, 1 en cas d'erreur, 2 si la commande est mal écrite.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
    std::cout << Usage;
    return 0;
  }
  // A leading "-" is refused in both places, so a mistyped option is never taken for a file to
  // read or write. A file with such a name can be given as "./-name".
  if (words.size() != 2 || words[0].starts_with("-") || words[1].starts_with("-")) {
    std::cerr << "varilexe-logo : il faut deux fichiers\n\n" << Usage;
    return 2;
  }
  const std::string& sourcePath = words[0];
  const std::string& logoPath = words[1];
  std::string error;
  // At most 1,048,576 bytes are accepted.
  const auto source = readWholeFile(sourcePath, 1 << 20, error);
  if (!source) {
    std::cerr << sourcePath << " : erreur : " << error << "\n";
    return 1;
  }
  std::vector<LogoProblem> problems;
  const std::string image = compileLogo(*source, problems);
  for (const auto& problem : problems) {
    std::cerr << sourcePath << (problem.line > 0 ? ", ligne " + std::to_string(problem.line) : std::string())
              << " : erreur : " << problem.message << "\n";
  }
  // This test comes before any writing, so a source with problems leaves an existing logo file as
  // it was.
  if (!problems.empty()) {
    std::cerr << sourcePath << " : " << logoPath << " n'est pas écrit\n";
    return 1;
  }
  // Without force, an existing read-only logo file is refused, not replaced. The image may contain
  // zero bytes, so it is passed with its length, as a string.
  if (!writeOutputFile(logoPath, image, false, error)) {
    std::cerr << logoPath << " : erreur : " << error << "\n";
    return 1;
  }
  return 0;
}
