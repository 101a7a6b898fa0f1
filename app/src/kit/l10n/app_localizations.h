// AppLocalizations: every user-facing text of the application. English is
// the only language; l10n() returns the one instance.
//
// Usage:
//   label->setText(l10n().appTitle());
//   label->setText(l10n().redactions(n));
//
// Plain texts are getters; texts with numbers follow the English plural
// rule (the "one" form for exactly 1) and write numbers with the English
// (US) thousands separator whatever the system locale. A screen adds its
// texts here, grouped under its own heading. Immutable; any thread.
#pragma once

#include <QLocale>
#include <QString>

namespace pellorin {

class AppLocalizations {
 public:
  virtual ~AppLocalizations() = default;

  // Numbers as the texts write them: "32,000".
  [[nodiscard]] static QString number(qint64 n);

  // -- application
  [[nodiscard]] virtual QString appTitle() const = 0;

  // -- shared views
  [[nodiscard]] virtual QString copySanitizedMarkdown() const = 0;
  [[nodiscard]] virtual QString tokenReduction() const = 0;

  // -- messages with parameters
  [[nodiscard]] virtual QString chunkCopied(int part, int total) const = 0;
  [[nodiscard]] virtual QString partOfChunk(int part, int total) const = 0;
  [[nodiscard]] virtual QString chunksLabel(int n) const = 0;
  [[nodiscard]] virtual QString executionTimeMs(qint64 n) const = 0;
  [[nodiscard]] virtual QString redactions(int n) const = 0;
  [[nodiscard]] virtual QString tokensAdded(qint64 n) const = 0;
  [[nodiscard]] virtual QString savedTokens(qint64 n) const = 0;
  [[nodiscard]] virtual QString percentExpanded(int n) const = 0;
  [[nodiscard]] virtual QString percentCompressed(int n) const = 0;
  [[nodiscard]] virtual QString togglesPatternLibraryCount(int on, int total) const = 0;
  [[nodiscard]] virtual QString findingsReviewTitle(int n) const = 0;
  [[nodiscard]] virtual QString findingsReviewEntry(int n) const = 0;
  [[nodiscard]] virtual QString instantRedactionsLabel(int n) const = 0;
  [[nodiscard]] virtual QString batchSelectedFiles(int n) const = 0;
  [[nodiscard]] virtual QString notebooklmSavedCount(int n) const = 0;
  [[nodiscard]] virtual QString notebooklmStatsSources(int n) const = 0;
  [[nodiscard]] virtual QString notebooklmStatsMerged(int documents, int sources) const = 0;
  [[nodiscard]] virtual QString notebooklmStatsWords(qint64 n) const = 0;
  [[nodiscard]] virtual QString notebooklmStatsLargest(qint64 n) const = 0;
  [[nodiscard]] virtual QString settingsCrashLogCount(int n) const = 0;
  [[nodiscard]] virtual QString settingsChunkBudgetValue(qint64 n) const = 0;
  [[nodiscard]] virtual QString settingsAppVersion(const QString& version) const = 0;
  [[nodiscard]] virtual QString patternLibraryNoMatches(const QString& query) const = 0;
  [[nodiscard]] virtual QString a11yOnboardingPage(int page, int total) const = 0;
  [[nodiscard]] virtual QString findingsReviewHint() const = 0;

  // -- pattern library

  // -- option cards

  // -- batch

  // -- custom rules

  // -- allowlist

  // -- settings
};

// The English texts.
class AppLocalizationsEn final : public AppLocalizations {
 public:
  QString appTitle() const override { return QStringLiteral("Pellorin"); }

  QString copySanitizedMarkdown() const override { return QStringLiteral("Copy Sanitized Markdown"); }
  QString tokenReduction() const override { return QStringLiteral("Token reduction"); }

  QString chunkCopied(int part, int total) const override;
  QString partOfChunk(int part, int total) const override;
  QString chunksLabel(int n) const override;
  QString executionTimeMs(qint64 n) const override;
  QString redactions(int n) const override;
  QString tokensAdded(qint64 n) const override;
  QString savedTokens(qint64 n) const override;
  QString percentExpanded(int n) const override;
  QString percentCompressed(int n) const override;
  QString togglesPatternLibraryCount(int on, int total) const override;
  QString findingsReviewTitle(int n) const override;
  QString findingsReviewEntry(int n) const override;
  QString instantRedactionsLabel(int n) const override;
  QString batchSelectedFiles(int n) const override;
  QString notebooklmSavedCount(int n) const override;
  QString notebooklmStatsSources(int n) const override;
  QString notebooklmStatsMerged(int documents, int sources) const override;
  QString notebooklmStatsWords(qint64 n) const override;
  QString notebooklmStatsLargest(qint64 n) const override;
  QString settingsCrashLogCount(int n) const override;
  QString settingsChunkBudgetValue(qint64 n) const override;
  QString settingsAppVersion(const QString& version) const override;
  QString patternLibraryNoMatches(const QString& query) const override;
  QString a11yOnboardingPage(int page, int total) const override;
  QString findingsReviewHint() const override;

  // -- pattern library

  // -- option cards

  // -- batch

  // -- custom rules

  // -- allowlist

  // -- settings
};

// The application's texts (English whatever the system locale).
[[nodiscard]] const AppLocalizations& l10n();

// Whether the application has texts for a locale: only English, after
// mapping deprecated language codes.
[[nodiscard]] bool isSupportedLocale(const QLocale& locale);

}  // namespace pellorin
