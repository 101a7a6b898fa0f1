/*
 * Checks recognition-language codes against the table and keeps only the supported ones; each call
 * builds a new copy of the default pair.
 */
#include "core/services/ocr_languages.h"

#include <algorithm>

namespace pellorin {

QStringList defaultOcrLanguages() { return {QStringLiteral("eng"), QStringLiteral("heb")}; }

bool isSupportedOcrLanguage(QStringView code) {
  return std::ranges::any_of(kOcrLanguages, [code](const OcrLanguage& l) {
    // The match is exact and case-sensitive, so "eng" passes and "ENG" does not.
    return code == QLatin1StringView(l.code.data(), qsizetype(l.code.size()));
  });
}

QStringList supportedOcrLanguages(const QStringList& codes) {
  QStringList kept;
  for (const QString& code : codes)
    if (isSupportedOcrLanguage(code)) kept.append(code);
  return kept;
}

}  // namespace pellorin
