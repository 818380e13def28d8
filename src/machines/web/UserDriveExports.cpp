// What the page asks of the DOS layer for drives C: and D:: the DOS names of the bases,
// by the program's own rule, and the bases the program lists there. The page writes its
// text in a buffer of the program's, then reads the answer back; both live outside the
// stack, which the program may hold suspended in a wait.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machines/web/DriveRoots.h"
#include "machines/web/UserDriveNames.h"
#include "wordbase/WordBaseCheck.h"

namespace {

struct NameBuffers {
  std::string input;
  std::string answer;
};
NameBuffers names;

std::string fileBytes;  // the start of a file the page would put on D:, as the program reads it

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

// The buffer holds a host name, then the DOS names already on the drive, one a line:
// the DOS name of that base there, or an empty string.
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

// The bases the program lists on drive C: (drive 'C') or D: (any other), one a line,
// by the directory search its file selector uses.
EMSCRIPTEN_KEEPALIVE const char* varilexe_drive_bases(int drive) {
  const char letter = drive == 'C' ? 'C' : 'D';
  names.answer.clear();
  for (const std::string& name : basesListed(letter, letter == 'C' ? BasesDirectory : UserDirectory))
    names.answer += name + "\n";
  return names.answer.c_str();
}

// A buffer for the first bytes of a file of size bytes: as many as the program reads of
// a base, which varilexe_file_input_size tells.
EMSCRIPTEN_KEEPALIVE char* varilexe_file_input(int size) {
  fileBytes.assign(std::min<std::size_t>(static_cast<std::size_t>(size), MaxBaseBytes), '\0');
  return fileBytes.data();
}
EMSCRIPTEN_KEEPALIVE int varilexe_file_input_size() { return static_cast<int>(fileBytes.size()); }

// 1 when the bytes in that buffer are a word base, 0 when the file is something else.
EMSCRIPTEN_KEEPALIVE int varilexe_is_word_base() { return isWordBaseFile(fileBytes) ? 1 : 0; }
}
