// What the page asks of the DOS layer for drive D:: the DOS names of the user's bases,
// by the program's own rule. The page writes its text in a buffer of the program's, then
// reads the answer back; both live outside the stack, which the program may hold
// suspended in a wait.

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "machines/web/UserDriveNames.h"

namespace {

struct NameBuffers {
  std::string input;
  std::string answer;
};
NameBuffers names;

}  // namespace

extern "C" {

// A buffer of size bytes for the page's text (zero-terminated UTF-8).
EMSCRIPTEN_KEEPALIVE char* varilexe_names_input(int size) {
  names.input.assign(static_cast<std::size_t>(size), '\0');
  return names.input.data();
}

// The DOS name the host name in the buffer reads as, or an empty string.
EMSCRIPTEN_KEEPALIVE const char* varilexe_dos_name() {
  names.answer = dosNameOfHostName(names.input.c_str());
  return names.answer.c_str();
}

// The buffer holds a host name, then the DOS names already on D:, one a line: the DOS
// name of that file on D:, or an empty string.
EMSCRIPTEN_KEEPALIVE const char* varilexe_user_drive_name() {
  const std::string text = names.input.c_str();
  std::size_t end = text.find('\n');
  const std::string hostName = text.substr(0, end);
  std::vector<std::string> taken;
  while (end != std::string::npos) {
    const std::size_t start = end + 1;
    end = text.find('\n', start);
    taken.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
  names.answer = userDriveName(hostName, taken);
  return names.answer.c_str();
}
}
