#include "platform/dos/DosName.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/CodePage437.h"

namespace {

constexpr int NoCode = -1;
constexpr std::size_t BaseLength = 8;
constexpr std::size_t ExtensionLength = 3;
constexpr std::size_t AliasBaseLength = 6;

// The smallest value each length of UTF-8 sequence may encode: anything below is an
// overlong form, which is not UTF-8 (it could smuggle a "/" or a "." past a check).
constexpr char32_t SmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

// One code page 437 code per character of a host name, NoCode for a byte that is not
// UTF-8 and for a character that code page 437 lacks.
std::vector<int> codesOf(std::string_view hostName) {
  std::vector<int> codes;
  while (!hostName.empty()) {
    char32_t character = 0;
    int length = decodeUtf8(hostName, character);
    if (length == 0) {  // a sequence cut short by the end of the name
      length = 1;
      character = U'\uFFFD';
    }
    const bool valid = character != U'\uFFFD' && character <= 0x10FFFF && character >= SmallestOfLength[length] &&
                       (character < 0xD800 || character > 0xDFFF);
    codes.push_back(!valid ? NoCode : character < 0x80 ? static_cast<int>(character) : unicodeToCp437(character));
    hostName.remove_prefix(static_cast<std::size_t>(length));
  }
  return codes;
}

// The upper case of a code page 437 code as DOS gives it: the ASCII letters, the
// accented letters that have a capital in the code page to that capital (é to É), and
// those that have none to their plain capital (è to E). Other codes have no case.
int upperCaseCode(int code) {
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  if (code < 0x81 || code > 0xA4) return code;
  static constexpr char Capitals[] =
      "\x9A\x90\x41\x8E\x41\x8F\x80\x45\x45\x45\x49\x49\x49"  // 81-8D: ü é â ä à å ç ê ë è ï î ì
      "\x8E\x8F\x90\x92\x92\x4F\x99\x4F\x55\x55\x59"          // 8E-98: Ä Å É æ Æ ô ö ò û ù ÿ
      "\x99\x9A\x9B\x9C\x9D\x9E\x9F"                          // 99-9F: Ö Ü ¢ £ ¥ ₧ ƒ
      "\x41\x49\x4F\x55\xA5";                                 // A0-A4: á í ó ú ñ
  return static_cast<uint8_t>(Capitals[code - 0x81]);
}

bool isNameCode(int code) { return code != NoCode && isDosNameByte(static_cast<uint8_t>(upperCaseCode(code))); }

// The first characters of codes[from, to) that a DOS name may hold, in upper case.
std::string nameCharacters(const std::vector<int>& codes, std::size_t from, std::size_t to, std::size_t most) {
  std::string out;
  for (std::size_t i = from; i < to && out.size() < most; ++i)
    if (isNameCode(codes[i])) out += static_cast<char>(upperCaseCode(codes[i]));
  return out;
}

struct AliasParts {
  std::string base;
  std::string extension;
};

// The extension is what follows the last dot; dots that start the name (host hidden
// files) belong to neither part.
AliasParts aliasParts(std::string_view hostName) {
  const std::vector<int> codes = codesOf(hostName);
  std::size_t start = 0;
  while (start < codes.size() && codes[start] == '.') ++start;
  std::size_t dot = codes.size();
  for (std::size_t i = codes.size(); i > start; --i)
    if (codes[i - 1] == '.') {
      dot = i - 1;
      break;
    }
  AliasParts parts;
  parts.base = nameCharacters(codes, start, dot, AliasBaseLength);
  if (dot < codes.size()) parts.extension = nameCharacters(codes, dot + 1, codes.size(), ExtensionLength);
  return parts;
}

// Hands out the numbered aliases of one directory. Each base and extension remembers
// the next number to try, so that thousands of similar names cost one pass.
class AliasMaker {
 public:
  explicit AliasMaker(std::unordered_set<std::string>& taken) : taken_(taken) {}

  std::string make(const AliasParts& parts) {
    const std::string key = parts.base + '.' + parts.extension;
    int& number = next_.try_emplace(key, 1).first->second;
    for (;; ++number) {
      const std::string tail = "~" + std::to_string(number);
      if (tail.size() > BaseLength) return {};
      std::string alias = parts.base.substr(0, BaseLength - tail.size()) + tail;
      if (!parts.extension.empty()) alias += "." + parts.extension;
      if (taken_.insert(alias).second) {
        ++number;
        return alias;
      }
    }
  }

 private:
  std::unordered_set<std::string>& taken_;
  std::unordered_map<std::string, int> next_;
};

}  // namespace

bool isDosNameByte(uint8_t byte) {
  if (byte >= 'A' && byte <= 'Z') return true;
  if (byte >= '0' && byte <= '9') return true;
  // 0xFF is the non-breaking space: allowed by DOS, but a name holding it looks cut.
  if (byte >= 0x80) return byte != 0xFF && upperCaseCode(byte) == byte;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(byte)) != std::string_view::npos;
}

std::string dosUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(upperCaseCode(static_cast<uint8_t>(c)));
  return out;
}

bool isDosDeviceName(std::string_view name) {
  const std::string stem = dosUpperCase(name.substr(0, name.find('.')));
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

bool isDosName(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::string_view base = text.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (base.empty() || base.size() > BaseLength || extension.size() > ExtensionLength) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  for (std::string_view part : {base, extension})
    for (char c : part)
      if (!isDosNameByte(static_cast<uint8_t>(c))) return false;
  return true;
}

std::string exactDosName(std::string_view hostName) {
  std::string name;
  for (int code : codesOf(hostName)) {
    if (code == NoCode) return {};
    name += static_cast<char>(upperCaseCode(code));
  }
  return isDosName(name) ? name : std::string();
}

std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames) {
  std::vector<std::string> names(hostNames.size());
  std::unordered_set<std::string> taken;
  taken.reserve(hostNames.size() * 2);
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    std::string name = exactDosName(hostNames[i]);
    if (!name.empty() && taken.insert(name).second) names[i] = std::move(name);
  }
  AliasMaker aliases(taken);
  for (std::size_t i = 0; i < hostNames.size(); ++i)
    if (names[i].empty()) names[i] = aliases.make(aliasParts(hostNames[i]));
  return names;
}
