#pragma once
// DOS wildcard patterns, matched as the directory search does: the pattern and the
// name are both spread over eleven places (eight for the name, three for the
// extension, blanks after a short part), "*" fills the rest of its part with "?", and
// "?" stands for any character or for the blank after a short part. So "*.*" matches
// every name, those without an extension too, and "*" only names without one.

#include <array>
#include <string_view>

class DosNamePattern {
 public:
  // pattern: code page 437 bytes, any case.
  explicit DosNamePattern(std::string_view pattern);

  // name: a DOS name as the directory search gives it, or "." or "..". Case is ignored.
  bool matches(std::string_view name) const;

 private:
  using Places = std::array<char, 11>;
  static Places spread(std::string_view text, bool isPattern);

  Places places_;
};
