#include "core/settings/allowlist_entries.h"

namespace pellorin {

QStringList allowlistWithEntry(const QStringList& list, const QString& answer) {
  const QString entry = answer.trimmed();
  if (entry.isEmpty() || list.contains(entry, Qt::CaseSensitive)) return list;
  QStringList next = list;
  next.append(entry);
  return next;
}

QStringList allowlistWithout(const QStringList& list, const QString& value) {
  QStringList next = list;
  next.removeAll(value);
  return next;
}

bool isDomainEntry(const QString& entry) { return entry.startsWith(QLatin1Char('@')); }

}  // namespace pellorin
