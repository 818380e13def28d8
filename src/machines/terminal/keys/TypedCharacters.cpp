#include "machines/terminal/keys/TypedCharacters.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace {

// The longest character of the sets in use (UTF-8, GB18030, EUC-TW).
constexpr std::size_t LongestCharacter = 4;
const auto NoConverter = reinterpret_cast<iconv_t>(-1);

bool namesUtf8(const std::string& set) { return set == "UTF-8" || set == "utf8" || set == "UTF8"; }

// In UTF-8, the length of the character that a byte can start, 0 for a byte that starts
// none. The converter also knows the five- and six-byte forms of old, and would wait for
// their last bytes.
std::size_t announcedUtf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

TypedCharacters::TypedCharacters(const std::string& characterSet) : utf8_(namesUtf8(characterSet)) {
  const iconv_t converter = iconv_open("UTF-32LE", utf8_ ? "UTF-8" : characterSet.c_str());
  if (converter != NoConverter) converter_.reset(converter, [](void* c) { iconv_close(static_cast<iconv_t>(c)); });
}

TypedCharacters::Unit TypedCharacters::next(std::string_view bytes) const {
  const std::size_t announced = utf8_ ? announcedUtf8Length(static_cast<unsigned char>(bytes[0])) : LongestCharacter;
  if (!converter_ || announced == 0) return {Unit::Invalid, 1};
  const auto converter = static_cast<iconv_t>(converter_.get());
  char input[LongestCharacter];
  const std::size_t available = std::min(bytes.size(), LongestCharacter);
  std::copy_n(bytes.data(), available, input);
  unsigned char output[4];
  char* in = input;
  std::size_t inLeft = available;
  char* out = reinterpret_cast<char*>(output);
  std::size_t outLeft = sizeof output;  // room for one character only
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
  if (outLeft == 0) {
    const char32_t character = output[0] | output[1] << 8 | output[2] << 16 | static_cast<char32_t>(output[3]) << 24;
    return {Unit::Character, available - inLeft, character};
  }
  if (result == static_cast<std::size_t>(-1) && errno == EINVAL && available < announced) return {Unit::Incomplete};
  return {Unit::Invalid, 1};
}
