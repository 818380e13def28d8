#pragma once
// The messages of one check, as the teacher reads them: errors and warnings with their
// places. A kind of message that comes back again and again is shown a hundred times,
// then counted, and a message quotes a source's text only in part, so that a broken file
// gives a screenful and not megabytes.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "wordbase/WordBaseCheck.h"

class MessageLog {
 public:
  static constexpr std::size_t ShownPerKind = 100;
  // A message quotes at most this many characters of each passage of a source's text
  // (between « and », or [ and ]), then an ellipsis.
  static constexpr std::size_t MaxQuotedCharacters = 200;

  // strict makes every warning an error.
  explicit MessageLog(bool strict) : strict_(strict) {}

  // Counts one more message of this kind and tells whether it will be shown, so that a
  // costly message (spelling suggestions) is made only when it will be.
  bool admit(std::string_view kind, Diagnostic::Severity severity);
  // Shows a message that admit let through.
  void keep(Diagnostic message);
  // Counts the message under its kind, and shows it unless its kind came too often.
  void add(Diagnostic message);

  // Messages made elsewhere (the rules of a word base), each of its own kind.
  void addAll(const std::vector<Diagnostic>& messages);

  // The shown messages by place (those of the whole file last), then one line for each
  // kind that was cut short.
  std::vector<Diagnostic> messages() const;
  int errors() const { return errors_; }
  int warnings() const { return warnings_; }

 private:
  struct Kind {
    std::size_t count = 0;
    Diagnostic::Severity severity = Diagnostic::Severity::Warning;
  };
  Diagnostic::Severity effective(Diagnostic::Severity severity) const;

  bool strict_;
  int errors_ = 0;
  int warnings_ = 0;
  std::vector<Diagnostic> shown_;
  std::map<std::string, Kind, std::less<>> kinds_;
};
