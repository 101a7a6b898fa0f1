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

// The engine takes the allowlist as one text with an entry per line, so an
// entry holding a line break could never be matched as typed.
[[nodiscard]] bool hasLineBreak(const QString& entry);
// What the entry dialog says when it refuses such an entry.
[[nodiscard]] QString allowlistLineBreakMessage();

// The list with `answer` trimmed at the end; the list unchanged when the
// trimmed answer is empty, already present or holds a line break.
[[nodiscard]] QStringList allowlistWithEntry(const QStringList& list, const QString& answer);
// The list without any entry equal to `value`.
[[nodiscard]] QStringList allowlistWithout(const QStringList& list, const QString& value);
[[nodiscard]] bool isDomainEntry(const QString& entry);

}  // namespace pellorin
