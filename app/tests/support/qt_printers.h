// gtest printers for the Qt and model types the tests compare.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest-printers.h>

#include <ostream>

#include "pellorin/app/method_result.h"
#include "pellorin/app/service_result.h"
#include "shared/models/sanitize_response.h"

// The printers sit in Qt's namespace, the one its types live in, so gtest finds them by
// argument-dependent lookup.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QByteArray& b, std::ostream* os);
void PrintTo(const QStringList& l, std::ostream* os);
QT_END_NAMESPACE

namespace pellorin {
void PrintTo(const RedactionFinding& f, std::ostream* os);
void PrintTo(const SanitizeFailure& f, std::ostream* os);
void PrintTo(SanitizeErrorCode c, std::ostream* os);
void PrintTo(const MethodResult& r, std::ostream* os);

template <typename T>
void PrintTo(const ServiceResult<T>& r, std::ostream* os) {
  // A done result prints its value through gtest's own printer, so a value type with a PrintTo
  // above prints readably; a failed result shows its error text, and anything else prints as
  // cancelled.
  if (r.isDone()) *os << "done(" << ::testing::PrintToString(r.value()) << ")";
  else if (r.isFailed()) *os << "failed(" << r.error().toStdString() << ")";
  else *os << "cancelled";
}
}  // namespace pellorin
