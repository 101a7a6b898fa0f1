#include "pellorin/app/service_result.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/qt_printers.h"

namespace pellorin {
namespace {

using Result = ServiceResult<QString>;

TEST(ServiceResult, EachStateAnswersOnlyItsOwnQuestions) {
  struct Row {
    const char* what;
    Result result;
    Result::State state;
    std::optional<QString> value;  // none: value() must throw
    QString error;
  };
  const Row rows[] = {
      {"done", Result::done(QStringLiteral("/out/a.md")), Result::State::done, QStringLiteral("/out/a.md"), {}},
      // An empty value is still a result: a share with no folder to show,
      // a pick of files that all failed. It must not read as cancelled.
      {"done with an empty value", Result::done(QString()), Result::State::done, QString(), {}},
      {"cancelled", Result::cancelled(), Result::State::cancelled, std::nullopt, {}},
      {"default", Result(), Result::State::cancelled, std::nullopt, {}},
      {"failed", Result::failed(QStringLiteral("Could not save a.md: Permission denied.")), Result::State::failed,
       std::nullopt, QStringLiteral("Could not save a.md: Permission denied.")},
      // A failure nobody could explain is still a failure, not a cancel.
      {"failed without a reason", Result::failed(QString()), Result::State::failed, std::nullopt, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.result.state(), row.state);
    EXPECT_EQ(row.result.isDone(), row.state == Result::State::done);
    EXPECT_EQ(row.result.isCancelled(), row.state == Result::State::cancelled);
    EXPECT_EQ(row.result.isFailed(), row.state == Result::State::failed);
    EXPECT_EQ(row.result.error(), row.error);
    if (row.value) {
      EXPECT_EQ(row.result.value(), *row.value);
    } else {
      EXPECT_THROW((void)row.result.value(), std::bad_optional_access);
    }
  }
}

TEST(ServiceResult, EqualOnlyWithTheSameStateAndContent) {
  const QString message = QStringLiteral("Could not read a.pdf: the file no longer exists.");
  EXPECT_EQ(Result::done(QStringLiteral("a")), Result::done(QStringLiteral("a")));
  EXPECT_NE(Result::done(QStringLiteral("a")), Result::done(QStringLiteral("b")));
  EXPECT_EQ(Result::failed(message), Result::failed(message));
  EXPECT_NE(Result::failed(message), Result::failed(QString()));
  EXPECT_NE(Result::done(QString()), Result::cancelled());
  EXPECT_NE(Result::failed(QString()), Result::cancelled());
}

}  // namespace
}  // namespace pellorin
