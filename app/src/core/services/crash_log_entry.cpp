/*
 * Converts crash-log entries to and from one-line JSON records, and formats their timestamps.
 * toJsonLine writes timestamp, severity, message and, when present, stackTrace, in that key order.
 * fromJsonLine accepts only an object with string timestamp, severity and message, a known
 * severity name, and a stack trace that is absent, null or a string. Severity travels as its wire
 * name in both directions.
 */
#include "core/services/crash_log_entry.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace pellorin {
namespace {
using Json = nlohmann::ordered_json;
}

QString wireName(CrashLogSeverity severity) {
  switch (severity) {
    case CrashLogSeverity::info: return QStringLiteral("info");
    case CrashLogSeverity::warning: return QStringLiteral("warning");
    case CrashLogSeverity::error: return QStringLiteral("error");
  }
  // An out-of-range enum value is written as "error".
  return QStringLiteral("error");
}

// Case-sensitive and tried against the three wire names only, so "Error" or an unknown name gives
// none.
std::optional<CrashLogSeverity> severityFromWireName(const QString& name) {
  for (CrashLogSeverity s : {CrashLogSeverity::info, CrashLogSeverity::warning, CrashLogSeverity::error})
    if (wireName(s) == name) return s;
  return std::nullopt;
}

QString CrashLogEntry::toString() const {
  return QStringLiteral("CrashLogEntry(%1, %2, %3)").arg(timestamp, wireName(severity), message);
}

QByteArray CrashLogEntry::toJsonLine() const {
  // ordered_json keeps keys in insertion order, so every line lists its fields in the same order.
  Json j;
  j["timestamp"] = timestamp.toStdString();
  j["severity"] = wireName(severity).toStdString();
  j["message"] = message.toStdString();
  if (stackTrace) j["stackTrace"] = stackTrace->toStdString();
  // Replace, not throw, should a message carry text that is not UTF-8.
  return QByteArray::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<CrashLogEntry> CrashLogEntry::fromJsonLine(const QByteArray& line) {
  // With exceptions off, malformed input yields a discarded value, which then fails the is_object
  // check.
  const Json j = Json::parse(line.constBegin(), line.constEnd(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  const auto ts = j.find("timestamp");
  const auto sev = j.find("severity");
  const auto msg = j.find("message");
  const auto stack = j.find("stackTrace");
  if (ts == j.end() || !ts->is_string() || sev == j.end() || !sev->is_string() || msg == j.end() || !msg->is_string())
    return std::nullopt;
  const auto severity = severityFromWireName(QString::fromStdString(sev->get<std::string>()));
  if (!severity) return std::nullopt;
  CrashLogEntry e;
  e.timestamp = QString::fromStdString(ts->get<std::string>());
  e.severity = *severity;
  e.message = QString::fromStdString(msg->get<std::string>());
  // A null stack trace reads as absent; any other non-string rejects the whole line.
  if (stack != j.end() && !stack->is_null()) {
    if (!stack->is_string()) return std::nullopt;
    e.stackTrace = QString::fromStdString(stack->get<std::string>());
  }
  return e;
}

QString crashLogTimestampNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // Microseconds within the current second, 0 to 999999.
  const auto micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm utc{};
  // Breaks the seconds into UTC fields in a caller-owned struct rather than shared static storage.
  gmtime_r(&secs, &utc);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  // Milliseconds always print as three zero-padded digits. The next three microsecond digits are
  // added only when they are not all zero: 123000 µs gives ".123", and 123456 gives ".123456".
  QString out = QString::fromLatin1(buf) + QStringLiteral(".%1").arg(micros / 1000, 3, 10, QChar(u'0'));
  if (micros % 1000 != 0) out += QStringLiteral("%1").arg(micros % 1000, 3, 10, QChar(u'0'));
  return out + u'Z';
}

}  // namespace pellorin
