#pragma once
// Upper case of the 26 letters of ASCII alone: every other character, the accented
// letters of code page 437 among them, stays as it is.

template <typename Character>
constexpr Character asciiUpper(Character c) {
  return c >= 'a' && c <= 'z' ? static_cast<Character>(c - 'a' + 'A') : c;
}
