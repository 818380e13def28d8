#pragma once
// Typed characters beyond ASCII, in the character set of the user's locale (UTF-8,
// ISO-8859-1...), decoded strictly by the C library's converter. In UTF-8 an overlong
// form, a UTF-16 surrogate, a code beyond U+10FFFF, a byte that cannot start a
// character and a character cut short by another byte are invalid; in every set, bytes
// that the set gives no character are, and the bytes after them are decoded as usual.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class TypedCharacters {
 public:
  struct Unit {
    enum Kind { Character, Incomplete, Invalid } kind = Invalid;
    std::size_t length = 0;  // Character: the bytes it takes; Invalid: the byte to drop
    char32_t character = 0;
  };

  // The character set by the name that nl_langinfo(CODESET) gives. A set that the
  // converter does not know makes every byte beyond ASCII invalid.
  explicit TypedCharacters(const std::string& characterSet = "UTF-8");

  // The unit at the start of bytes (which is not empty and starts with a byte of 0x80 or
  // more): a character, the start of one that is still on its way, or an invalid byte.
  Unit next(std::string_view bytes) const;

 private:
  std::shared_ptr<void> converter_;  // an iconv descriptor, shared by copies
  bool utf8_;
};
