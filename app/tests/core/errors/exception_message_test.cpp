#include "pellorin/app/exception_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "support/qt_printers.h"

namespace pellorin {
namespace {

struct NotStandard {};

TEST(ExceptionMessage, ReadsEveryKindOfThrownValue) {
  struct Row {
    const char* name;
    std::function<void()> raise;
    QString expected;
  };
  const Row rows[] = {
      {"standard", [] { throw std::runtime_error("disk full"); }, QStringLiteral("disk full")},
      // A locale codec would turn these bytes into mojibake.
      {"utf-8 text", [] { throw std::runtime_error("Datei \xC3\xBC" "ber 2 GB"); }, QStringLiteral(u"Datei \u00FCber 2 GB")},
      {"not a std::exception", [] { throw NotStandard{}; }, QStringLiteral("unknown error")},
      {"a thrown int", [] { throw 42; }, QStringLiteral("unknown error")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::exception_ptr caught;
    QString current;
    try {
      row.raise();
    } catch (...) {
      caught = std::current_exception();
      current = currentExceptionMessage();
    }
    EXPECT_EQ(current, row.expected);
    EXPECT_EQ(exceptionMessage(caught), row.expected);
  }
}

TEST(ExceptionMessage, NoExceptionReadsUnknown) {
  EXPECT_EQ(exceptionMessage(std::exception_ptr()), QStringLiteral("unknown error"));
}

}  // namespace
}  // namespace pellorin
