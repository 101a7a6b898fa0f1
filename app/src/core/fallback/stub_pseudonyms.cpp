/*
 * Builds each pseudonym from its number i and the shared tables. Phone numbers and IPv4 addresses
 * have a fixed supply and return nothing past it.
 */
#include "core/fallback/stub_pseudonyms.h"

#include <string_view>

#include "pellorin_common/pseudonym_data.h"

namespace pellorin::stub {
namespace {

// The name tables and ranges are shared with the engine.
QString latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

QString fakeEmail(std::uint32_t i) {
  // i = 41 and i = 1641 both pick given name 1 and family name 1; the number appended from
  // kNamePairs on keeps them apart.
  QString local = latin1(common::kGivenNames[(i / 40) % 40]) + u'.' + latin1(common::kFamilyNames[i % 40]);
  if (i >= common::kNamePairs) local += QString::number(i);
  return local + u'@' + latin1(common::kEmailDomain);
}

std::optional<QString> fakePhone(std::uint32_t i) {
  if (i >= common::kPhoneValues) return std::nullopt;
  return latin1(common::kPhonePrefix) + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
}

std::optional<QString> fakeIpv4(std::uint32_t i) {
  if (i >= common::kIpv4Values) return std::nullopt;
  // For example, i = 300 picks network 1 and host 44.
  return latin1(common::kIpv4Networks[i / 256]) + u'.' + QString::number(i % 256);
}

QString fakeIpv6(std::uint32_t i) { return latin1(common::kIpv6Prefix) + QString::number(i, 16); }

}  // namespace pellorin::stub
