// gtest printers for the Qt and model types the tests compare.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

#include "core/channels/method_result.h"
#include "shared/models/sanitize_response.h"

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
}  // namespace pellorin
