/*
 * Warns about an output name that DOS cannot hold, taking its alias from an assignment over the
 * whole directory.
 */
#include "base/OutputName.h"

#include <algorithm>

#include "platform/CodePage437.h"
#include "platform/dos/DosName.h"

std::optional<std::string> dosNameWarning(const std::string& fileName, std::vector<std::string> directoryNames) {
  if (!exactDosName(fileName).empty()) return std::nullopt;
  // Added once if absent, so that the search below finds it and its position is a valid index.
  if (std::find(directoryNames.begin(), directoryNames.end(), fileName) == directoryNames.end()) {
    directoryNames.push_back(fileName);
  }
  // Sorted before the assignment, which makes the caller's order irrelevant; names is then read at
  // fileName's sorted position.
  std::sort(directoryNames.begin(), directoryNames.end());
  const auto names = assignDosNames(directoryNames);
  const auto at = std::find(directoryNames.begin(), directoryNames.end(), fileName) - directoryNames.begin();
  const std::string& alias = names[at];
  std::string message =
      "« " + fileName + " » n'est pas un nom DOS (8 caractères au plus, un point et 3 au plus, sans espace) : ";
  if (alias.empty())
    return message + "le programme ne pourra pas afficher ce fichier ; choisissez un nom comme LECON.VLX";
  return message + "le programme l'affichera sous le nom « " + cp437ToUtf8(alias) +
         " » ; choisissez plutôt un nom comme LECON.VLX";
}
