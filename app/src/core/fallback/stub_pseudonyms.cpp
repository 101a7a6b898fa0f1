#include "core/fallback/stub_pseudonyms.h"

#include <array>

namespace pellorin::stub {
namespace {

constexpr std::array<const char*, 40> kGivenNames = {
    "alex",  "blake",  "casey", "dana",    "eli",    "flynn",  "gray",   "harper", "indigo", "jordan",
    "kai",   "logan",  "morgan", "noel",   "quinn",  "riley",  "sage",   "tatum",  "reese",  "val",
    "wren",  "yael",   "ari",   "ben",     "chloe",  "devon",  "emery",  "frankie", "gabe",  "hayden",
    "ira",   "jamie",  "kendall", "lane",  "marlow", "nico",   "orion",  "parker", "rowan",  "shannon"};

constexpr std::array<const char*, 40> kFamilyNames = {
    "abbott", "bennett", "carver",  "dalton", "everly",  "fisher",  "grant",   "holmes",  "irving", "jensen",
    "keller", "lawson",  "mercer",  "novak",  "oakley",  "pierce",  "quill",   "rhodes",  "sawyer", "turner",
    "underhill", "vargas", "whitman", "xiong", "yates",  "zhang",   "ashford", "brooks",  "cortez", "delgado",
    "ellis",  "foster",  "gibbs",   "holt",   "ingram",  "jackson", "klein",   "lyons",   "monroe", "norton"};

constexpr std::uint32_t kDistinctPairs = 40u * 40u;

}  // namespace

QString fakeEmail(std::uint32_t i) {
  QString local = QString::fromLatin1(kGivenNames[(i / 40) % 40]) + u'.' + QString::fromLatin1(kFamilyNames[i % 40]);
  if (i >= kDistinctPairs) local += QString::number(i);
  return local + u'@' + QString::fromUtf16(kPseudonymEmailDomain);
}

std::optional<QString> fakePhone(std::uint32_t i) {
  if (i > 99) return std::nullopt;
  return QStringLiteral("+1-555-01%1").arg(i, 2, 10, QChar(u'0'));
}

std::optional<QString> fakeIpv4(std::uint32_t i) {
  static constexpr std::array<const char16_t*, 3> kNetworks = {u"192.0.2", u"198.51.100", u"203.0.113"};
  if (i > 767) return std::nullopt;
  return QString::fromUtf16(kNetworks[i / 256]) + u'.' + QString::number(i % 256);
}

QString fakeIpv6(std::uint32_t i) { return QStringLiteral("2001:db8::") + QString::number(i, 16); }

}  // namespace pellorin::stub
