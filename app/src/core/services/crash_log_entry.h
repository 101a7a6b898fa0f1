// CrashLogEntry: one recorded error, and its JSON-line form.
//
// Immutable value. The crash log holds error texts and stack traces only,
// never document content, findings or sanitized text.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pellorin {

enum class CrashLogSeverity { info, warning, error };

// The wire name ("error"); none for a name that is not a severity.
[[nodiscard]] QString wireName(CrashLogSeverity severity);
[[nodiscard]] std::optional<CrashLogSeverity> severityFromWireName(const QString& name);

struct CrashLogEntry {
  QString timestamp;  // UTC, ISO 8601 ("2026-01-02T03:04:05.123Z", microseconds when not zero)
  CrashLogSeverity severity = CrashLogSeverity::error;
  QString message;
  std::optional<QString> stackTrace;

  bool operator==(const CrashLogEntry&) const = default;

  // "CrashLogEntry(<timestamp>, error, <message>)"
  [[nodiscard]] QString toString() const;

  // Compact JSON: "timestamp", "severity", "message", then "stackTrace"
  // only when there is one. No line feed.
  [[nodiscard]] QByteArray toJsonLine() const;
  // None for a line that is not JSON, not an object or not a valid entry.
  [[nodiscard]] static std::optional<CrashLogEntry> fromJsonLine(const QByteArray& line);
};

// The current time in the entries' timestamp form.
[[nodiscard]] QString crashLogTimestampNow();

}  // namespace pellorin
