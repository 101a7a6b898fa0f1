/*
 * Turns a MethodResult into short readable text, one form for each of the three kinds.
 */
#include "core/channels/method_result.h"

#include <QDebug>

namespace pellorin {

QString describe(const MethodResult& result) {
  switch (result.kind()) {
    case MethodResult::Kind::value: {
      QString text;
      // QDebug writes the variant's debug form into text; nospace keeps it from adding spaces.
      QDebug(&text).nospace() << result.value();
      return QStringLiteral("value(%1)").arg(text);
    }
    case MethodResult::Kind::error:
      return QStringLiteral("error(%1: %2)").arg(result.error().code, result.error().message);
    case MethodResult::Kind::notImplemented:
      return QStringLiteral("notImplemented");
  }
  // Reached only for a kind value outside the three cases, and gives empty text.
  return {};
}

}  // namespace pellorin
