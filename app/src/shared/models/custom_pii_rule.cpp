/*
 * Text and hash forms of a rule; the hash mixes all four fields that operator== compares, so equal
 * rules hash alike.
 */
#include "shared/models/custom_pii_rule.h"

#include <QHashFunctions>

namespace pellorin {

QString CustomPiiRule::toString() const {
  return QStringLiteral("CustomPiiRule(id: %1, name: %2, pattern: %3, enabled: %4)")
      .arg(id, name, pattern, enabled ? QStringLiteral("true") : QStringLiteral("false"));
}

std::size_t qHash(const CustomPiiRule& rule, std::size_t seed) noexcept {
  return qHashMulti(seed, rule.id, rule.name, rule.pattern, rule.enabled);
}

}  // namespace pellorin
