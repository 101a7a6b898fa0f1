/*
 * Defines the gtest printers declared in the header, so a failed comparison of Qt strings, byte
 * arrays and model values prints readable text instead of raw bytes.
 */
#include "support/qt_printers.h"

QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[';
  // Quotes each item and puts a comma before every item but the first, so a list of a and b prints
  // as ["a", "b"].
  for (qsizetype i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
  *os << ']';
}
QT_END_NAMESPACE

namespace pellorin {
void PrintTo(const RedactionFinding& f, std::ostream* os) {
  *os << "{" << f.kind.toStdString() << ", " << f.index << ", \"" << f.original.toStdString() << "\", \""
      << f.replacement.toStdString() << "\"}";
}
void PrintTo(const SanitizeFailure& f, std::ostream* os) {
  *os << toString(f.code).toStdString() << ": " << f.message.toStdString();
}
void PrintTo(SanitizeErrorCode c, std::ostream* os) { *os << toString(c).toStdString(); }
void PrintTo(const MethodResult& r, std::ostream* os) { *os << describe(r).toStdString(); }
}  // namespace pellorin
