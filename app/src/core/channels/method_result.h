// The values a method channel carries: a call (method name and arguments)
// and its answer, which is exactly one of a value, an error (code, message,
// optional details) or "not implemented" (no handler, or a handler that
// does not know the method).
//
// Arguments and values are QVariant trees of the kinds the channels
// exchange: null, bool, int, double, QString, QByteArray, QVariantList,
// QStringList and QVariantMap. Plain values; copy them freely across threads.
#pragma once

#include <QString>
#include <QVariant>

namespace pellorin {

struct MethodCall {
  QString method;
  QVariant arguments;
};

struct MethodError {
  QString code;
  QString message;
  QVariant details;

  friend bool operator==(const MethodError&, const MethodError&) = default;
};

class MethodResult {
 public:
  enum class Kind { value, error, notImplemented };

  static MethodResult success(QVariant value = {}) { return MethodResult(Kind::value, std::move(value), {}); }
  static MethodResult failure(MethodError error) { return MethodResult(Kind::error, {}, std::move(error)); }
  static MethodResult failure(QString code, QString message, QVariant details = {}) {
    return failure(MethodError{std::move(code), std::move(message), std::move(details)});
  }
  static MethodResult notImplemented() { return MethodResult(Kind::notImplemented, {}, {}); }

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] bool isValue() const { return kind_ == Kind::value; }
  [[nodiscard]] bool isError() const { return kind_ == Kind::error; }
  [[nodiscard]] bool isNotImplemented() const { return kind_ == Kind::notImplemented; }
  // The answer's value; null unless isValue().
  [[nodiscard]] const QVariant& value() const { return value_; }
  // The answer's error; empty unless isError().
  [[nodiscard]] const MethodError& error() const { return error_; }

  friend bool operator==(const MethodResult&, const MethodResult&) = default;

 private:
  MethodResult(Kind kind, QVariant value, MethodError error)
      : kind_(kind), value_(std::move(value)), error_(std::move(error)) {}

  Kind kind_;
  QVariant value_;
  MethodError error_;
};

// For logs and test failures: "value(...)", "error(code: message)",
// "notImplemented".
[[nodiscard]] QString describe(const MethodResult& result);

}  // namespace pellorin
