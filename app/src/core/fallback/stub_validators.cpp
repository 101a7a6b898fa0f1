#include "core/fallback/stub_validators.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

#include <string_view>

#include "pellorin_common/check_digits.h"

namespace pellorin::stub {
namespace {

// The shared tests read UTF-8. Matches are short, so the copy stays on the
// stack; the tests skip non-ASCII characters or fail on them, so the UTF-16
// to UTF-8 step changes no answer.
template <typename Test>
bool onUtf8(QStringView text, Test test) {
  const QByteArray utf8 = text.toUtf8();
  return test(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace

// The fallback's card test fails a text without any ASCII digit, where the
// engine's passes it: the fallback's patterns only ever match ASCII digits,
// so an empty digit string means the caller handed over something else.
bool luhn(QStringView text) {
  return onUtf8(text, [](std::string_view s) { return common::has_digit(s) && common::validate_luhn(s); });
}

bool iban(QStringView text) {
  // Every Unicode white-space character goes, as in the engine (QChar's
  // white space is the same set of characters).
  QVarLengthArray<char, 34> compact;
  for (QChar c : text) {
    if (c.isSpace()) continue;
    if (c.unicode() >= 0x80 || compact.size() == 34) return false;  // no IBAN holds either
    compact.append(static_cast<char>(c.unicode()));
  }
  return common::iban_compact_passes(std::string_view(compact.constData(), static_cast<std::size_t>(compact.size())));
}

bool ipv6Plausible(QStringView text) { return onUtf8(text, common::validate_ipv6); }
bool israeliId(QStringView text) { return onUtf8(text, common::validate_il_national_id); }
bool nhsNumber(QStringView text) { return onUtf8(text, common::validate_nhs_number); }
bool canadianSin(QStringView text) { return onUtf8(text, common::validate_ca_sin); }
bool myNumber(QStringView text) { return onUtf8(text, common::validate_jp_my_number); }
bool steuerId(QStringView text) { return onUtf8(text, common::validate_de_steuer_id); }
bool nir(QStringView text) { return onUtf8(text, common::validate_fr_nir); }
bool codiceFiscale(QStringView text) { return onUtf8(text, common::validate_it_codice_fiscale); }
bool dniNie(QStringView text) { return onUtf8(text, common::validate_es_dni); }
bool tfn(QStringView text) { return onUtf8(text, common::validate_au_tfn); }
bool bsn(QStringView text) { return onUtf8(text, common::validate_nl_bsn); }
bool rrnDate(QStringView text) { return onUtf8(text, common::validate_kr_rrn); }
bool hasDigit(QStringView text) { return onUtf8(text, common::has_digit); }
bool npi(QStringView text) { return onUtf8(text, common::validate_npi); }
bool dea(QStringView text) { return onUtf8(text, common::validate_dea); }

}  // namespace pellorin::stub
