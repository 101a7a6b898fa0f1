// Allowlist edits as the "Never Redact" page makes them: entries are
// trimmed, never added twice (exact, case-sensitive comparison) and keep
// the order they were added in. An entry starting with "@" protects a whole
// e-mail domain; every other entry is an exact value.
//
// Pure functions over values; thread-safe.
#pragma once

#include <QString>
#include <QStringList>

namespace pellorin {

// The list with `answer` trimmed at the end; the list unchanged when the
// trimmed answer is empty or already present.
[[nodiscard]] QStringList allowlistWithEntry(const QStringList& list, const QString& answer);
// The list without any entry equal to `value`.
[[nodiscard]] QStringList allowlistWithout(const QStringList& list, const QString& value);
[[nodiscard]] bool isDomainEntry(const QString& entry);

}  // namespace pellorin
