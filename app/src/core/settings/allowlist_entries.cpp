#include "core/settings/allowlist_entries.h"

#include <algorithm>
#include <iterator>

namespace pellorin {

bool hasLineBreak(const QString& entry) {
  // Every character that ends a line somewhere: the line feed the engine
  // splits on, and those an editor or another system may turn into one.
  static constexpr char16_t kBreaks[] = {u'\n', u'\r', u'\v', u'\f', u'\u0085', u'\u2028', u'\u2029'};
  return std::any_of(entry.cbegin(), entry.cend(), [](QChar ch) {
    return std::find(std::begin(kBreaks), std::end(kBreaks), ch.unicode()) != std::end(kBreaks);
  });
}

QString allowlistLineBreakMessage() {
  return QStringLiteral("An entry must fit on one line. Add each value as an entry of its own.");
}

QStringList allowlistWithEntry(const QStringList& list, const QString& answer) {
  const QString entry = answer.trimmed();
  if (entry.isEmpty() || hasLineBreak(entry) || list.contains(entry, Qt::CaseSensitive)) return list;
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
