// AuditReportService: a privacy audit report of one successful sanitize
// run: which document, when, with which detectors and options, how many
// values of each kind were replaced and, at the higher detail levels, a
// masked or full preview of them. Rendered as Markdown or as a PDF.
//
// Usage (GUI thread):
//   AuditReportInput in{...};                        // from the run being reported
//   AuditReportData data = AuditReportService::buildData(in);
//   QString md = AuditReportService::renderMarkdown(data);
//   QByteArray pdf = AuditReportService::renderPdf(data);
//   QString file = AuditReportService::auditReportFileName(name, now, "pdf");
//
// Stateless; everything happens on this machine. buildData, renderMarkdown
// and the helpers are pure and safe on any thread. renderPdf lays text out
// with the application's fonts and so needs the QGuiApplication; call it on
// the GUI thread. Its fonts are the platform's: Qt falls back per character
// to an installed font that has the glyph, so Hebrew, Arabic and Cyrillic
// values print as long as such a font is installed (the set-up installs
// DejaVu and Noto).
//
// Markdown cells: "|" is escaped as "\|" in the cells that carry document
// or user text, and every line break inside a cell becomes a space, so a
// table stays one line per entry whatever a value holds. The PDF prints
// the values as they are.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_profile.h"
#include "shared/models/sanitize_response.h"

namespace pellorin {

enum class AuditReportDetail { summary, masked, full };

struct AuditReportFindingRow {
  QString label;
  std::int64_t distinctCount = 0;
  std::int64_t occurrences = 0;
  QStringList examples;  // at most three

  bool operator==(const AuditReportFindingRow&) const = default;
};

struct AuditReportData {
  QString documentName;
  QDateTime generatedAt;  // local time
  std::int64_t pageCount = 0;
  std::int64_t chunkCount = 0;
  std::optional<SanitizationProfile> profile;  // none: a custom configuration
  QString detectorsLabel;
  QString replacementMode;
  std::int64_t allowlistCount = 0;
  QList<AuditReportFindingRow> rows;
  std::int64_t totalRedactions = 0;
  std::int64_t engineMs = 0;
  std::int64_t originalTokens = 0;
  std::int64_t sanitizedTokens = 0;
  QString engineLabel;
  QString appVersion;
  AuditReportDetail detail = AuditReportDetail::summary;

  [[nodiscard]] bool hasFindings() const { return !rows.isEmpty(); }
  bool operator==(const AuditReportData&) const = default;
};

// What buildData reads: the run being reported and how it was made.
struct AuditReportInput {
  QString documentName = QStringLiteral("document");
  QDateTime generatedAt;
  SanitizeConfig config;
  bool engineUsed = true;  // false when the in-app fallback made the result
  // Whether the engine can recognise names (its model loaded). Deep scan
  // switched on finds nothing without it, so the report must not claim it.
  bool nameRecognitionAvailable = false;
  AuditReportDetail detail = AuditReportDetail::summary;
  QString engineLabel;
  QString appVersion;
  SanitizeSuccess result;  // pages, chunks, findings, counts, figures
  std::optional<SanitizationProfile> profile;
};

class AuditReportService {
 public:
  [[nodiscard]] static AuditReportData buildData(const AuditReportInput& input);
  [[nodiscard]] static QString renderMarkdown(const AuditReportData& data);
  // The report as a PDF file in the writer's default page format.
  [[nodiscard]] static QByteArray renderPdf(const AuditReportData& data);

  // Every detector the configuration switches on, labelled and ordered as
  // in the findings table: "API keys & secrets, Email addresses, ...,
  // Person names (Deep Scan)"; "None" or "None (redaction off)".
  [[nodiscard]] static QString detectorLabels(const SanitizeConfig& config, bool engineUsed,
                                              bool nameRecognitionAvailable);
  [[nodiscard]] static QString maskValue(const QString& kind, const QString& value);
  // "privacy-audit-q3-report-final-20260314-093005.pdf"
  [[nodiscard]] static QString auditReportFileName(const QString& documentName, const QDateTime& localTime,
                                                   const QString& extension);

  // "native engine" / "in-app stub (demo)".
  [[nodiscard]] static QString engineLabelFor(bool usedStub);
  // The row label of a finding kind; the kind itself when unknown.
  [[nodiscard]] static QString kindLabel(const QString& kind);
};

}  // namespace pellorin
