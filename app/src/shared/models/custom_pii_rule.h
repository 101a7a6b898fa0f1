// CustomPiiRule: one user-defined detection rule (a regular expression).
//
// Immutable value; copy freely between threads.
#pragma once

#include <QString>

#include <cstddef>
#include <optional>

namespace pellorin {

struct CustomPiiRule {
  QString id;       // the editor uses the creation time in milliseconds
  QString name;
  QString pattern;  // ECMAScript-style regular expression
  bool enabled = true;

  // Only the switch can change; the editor replaces a rule to edit its text.
  [[nodiscard]] CustomPiiRule copyWith(std::optional<bool> newEnabled) const {
    CustomPiiRule r = *this;
    if (newEnabled) r.enabled = *newEnabled;
    return r;
  }

  bool operator==(const CustomPiiRule&) const = default;

  // "CustomPiiRule(id: 1, name: Project codes, pattern: PROJECT-\d+, enabled: true)"
  [[nodiscard]] QString toString() const;
};

[[nodiscard]] std::size_t qHash(const CustomPiiRule& rule, std::size_t seed = 0) noexcept;

}  // namespace pellorin
