/*
 * Turns a caught exception into display text. A std::exception gives its what() as UTF-8, while a
 * null pointer or any other thrown type gives kUnknownExceptionMessage.
 */
#include "pellorin/app/exception_message.h"

namespace pellorin {

QString exceptionMessage(const std::exception& error) { return QString::fromUtf8(error.what()); }

QString exceptionMessage(const std::exception_ptr& error) {
  if (!error) return QString::fromLatin1(kUnknownExceptionMessage);
  try {
    // Rethrowing is the only way to reach the object inside an exception_ptr.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return exceptionMessage(e);
  } catch (...) {
    return QString::fromLatin1(kUnknownExceptionMessage);
  }
}

QString currentExceptionMessage() { return exceptionMessage(std::current_exception()); }

}  // namespace pellorin
