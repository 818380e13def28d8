#include "base/MessageLog.h"

#include <algorithm>
#include <climits>

namespace {

// Where a passage quoted between opener and closer ends: at the closer, or at the end.
std::size_t passageEnd(std::string_view text, std::size_t from, std::string_view closer) {
  const std::size_t end = text.find(closer, from);
  return end == std::string_view::npos ? text.size() : end;
}

// The first `most` characters of a UTF-8 passage, and an ellipsis if it was longer.
std::string shortened(std::string_view passage, std::size_t most) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < passage.size(); ++at) {
    if ((static_cast<unsigned char>(passage[at]) & 0xC0) == 0x80) continue;  // inside a character
    if (++characters > most) return std::string(passage.substr(0, at)) + "…";
  }
  return std::string(passage);
}

// The message with every passage of a source it quotes (between « and », or [ and ])
// cut to MaxQuotedCharacters: a line of a million characters still gives a short
// message.
std::string withShortQuotes(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t guillemet = text.find("« ", at);
    const std::size_t bracket = text.find('[', at);
    const std::size_t open = std::min(guillemet, bracket);
    if (open == std::string_view::npos) break;
    const bool isBracket = open == bracket;
    const std::size_t inside = open + (isBracket ? 1 : std::string_view("« ").size());
    const std::size_t end = passageEnd(text, inside, isBracket ? "]" : " »");
    out += text.substr(at, inside - at);
    out += shortened(text.substr(inside, end - inside), MessageLog::MaxQuotedCharacters);
    at = end;
    if (at < text.size()) {  // the closer itself, as it is
      const std::size_t closer = isBracket ? 1 : std::string_view(" »").size();
      out += text.substr(at, closer);
      at += closer;
    }
  }
  out += text.substr(std::min(at, text.size()));
  return out;
}

}  // namespace

Diagnostic::Severity MessageLog::effective(Diagnostic::Severity severity) const {
  return strict_ ? Diagnostic::Severity::Error : severity;
}

bool MessageLog::admit(std::string_view kind, Diagnostic::Severity severity) {
  severity = effective(severity);
  (severity == Diagnostic::Severity::Error ? errors_ : warnings_) += 1;
  auto found = kinds_.find(kind);
  if (found == kinds_.end()) found = kinds_.emplace(std::string(kind), Kind{}).first;
  Kind& counted = found->second;
  if (severity == Diagnostic::Severity::Error) counted.severity = severity;
  return ++counted.count <= ShownPerKind;
}

void MessageLog::keep(Diagnostic message) {
  message.severity = effective(message.severity);
  message.message = withShortQuotes(message.message);
  shown_.push_back(std::move(message));
}

void MessageLog::add(Diagnostic message) {
  if (admit(message.kind, message.severity)) keep(std::move(message));
}

void MessageLog::addAll(const std::vector<Diagnostic>& messages) {
  for (const auto& message : messages) add(message);
}

std::vector<Diagnostic> MessageLog::messages() const {
  std::vector<Diagnostic> out = shown_;
  const auto order = [](const Diagnostic& d) { return d.place == 0 ? INT_MAX : d.place; };
  std::stable_sort(out.begin(), out.end(),
                   [&](const Diagnostic& a, const Diagnostic& b) { return order(a) < order(b); });
  for (const auto& [kind, counted] : kinds_) {
    if (counted.count <= ShownPerKind) continue;
    const std::size_t rest = counted.count - ShownPerKind;
    const bool many = rest > 1;
    out.push_back({counted.severity, 0,
                   std::to_string(rest) + (many ? " autres messages « " : " autre message « ") + kind +
                       (many ? " » non affichés" : " » non affiché"),
                   "messages non affichés"});
  }
  return out;
}
