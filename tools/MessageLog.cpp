/*
 * Collects diagnostics, counts them by kind and severity, and keeps in full only the first
 * ShownPerKind of each kind. A message passes through admit, which counts it and decides, and then
 * through keep, which stores it. messages() returns the stored ones in order of place, followed by
 * one line for each kind that had more.
 */
#include "MessageLog.h"

#include <algorithm>
#include <climits>

namespace {

// The fixed words that open a message, before the first quoted text, number or
// bracket: "catégorie inconnue [x]" and "catégorie inconnue [y]" are one kind.
std::string kindOfWording(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size()) {
    const char c = text[end];
    if ((c >= '0' && c <= '9') || c == '[' || c == '(' || c == ':' || c == ';' || text.substr(end).starts_with("«")) {
      break;
    }
    ++end;
  }
  // "mot inconnu « x »" stops at the quotation mark, and dropping the space before it leaves "mot
  // inconnu".
  std::string kind(text.substr(0, end));
  while (!kind.empty() && kind.back() == ' ') kind.pop_back();
  return kind.empty() ? "divers" : kind;  // a message that opens with a number
}

}  // namespace

Diagnostic::Severity MessageLog::effective(Diagnostic::Severity severity) const {
  return strict_ ? Diagnostic::Severity::Error : severity;
}

// Counts every message, shown or not, so the totals include those held back. True means that this
// one is still within its kind's quota.
bool MessageLog::admit(std::string_view kind, Diagnostic::Severity severity) {
  severity = effective(severity);
  (severity == Diagnostic::Severity::Error ? errors_ : warnings_) += 1;
  auto found = kinds_.find(kind);
  if (found == kinds_.end()) found = kinds_.emplace(std::string(kind), Kind{}).first;
  Kind& counted = found->second;
  // One error marks the whole kind, so its closing line carries the error severity even if
  // warnings came later.
  if (severity == Diagnostic::Severity::Error) counted.severity = severity;
  return ++counted.count <= ShownPerKind;
}

void MessageLog::keep(Diagnostic message) {
  // admit raised only its own copy of the severity, so strict mode has to be applied to the stored
  // message too.
  message.severity = effective(message.severity);
  shown_.push_back(std::move(message));
}

void MessageLog::add(std::string_view kind, Diagnostic message) {
  if (admit(kind, message.severity)) keep(std::move(message));
}

void MessageLog::addRuleMessages(const std::vector<Diagnostic>& messages) {
  for (const auto& message : messages) add(kindOfWording(message.message), message);
}

std::vector<Diagnostic> MessageLog::messages() const {
  std::vector<Diagnostic> out = shown_;
  // Place 0 sorts after all other places, and the stable sort keeps messages of equal place in
  // order of arrival.
  const auto order = [](const Diagnostic& d) { return d.place == 0 ? INT_MAX : d.place; };
  std::stable_sort(out.begin(), out.end(),
                   [&](const Diagnostic& a, const Diagnostic& b) { return order(a) < order(b); });
  for (const auto& [kind, counted] : kinds_) {
    if (counted.count <= ShownPerKind) continue;
    // With ShownPerKind + 1 messages the rest is 1 and the wording is singular. These lines are
    // added to the copy after sorting, so they stay at the end and are not counted themselves.
    const std::size_t rest = counted.count - ShownPerKind;
    const bool many = rest > 1;
    out.push_back({counted.severity, 0,
                   std::to_string(rest) + (many ? " autres messages « " : " autre message « ") + kind +
                       (many ? " » non affichés" : " » non affiché")});
  }
  return out;
}
