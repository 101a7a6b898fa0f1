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

// Abstract set of the application's texts. Each text is a const pure virtual that returns a new
// QString, so screens depend only on this interface and get the one instance through l10n(). To
// add a text, declare a pure virtual here and override it in AppLocalizationsEn; until that
// override exists, AppLocalizationsEn stays abstract and cannot be instantiated.
class AppLocalizations {
 public:
  // Virtual, so deleting an instance through an AppLocalizations pointer also runs the derived
  // destructor.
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
  // In this group, counts of items are passed as int. Token counts, word counts, milliseconds and
  // budgets are passed as qint64, so large values arrive without narrowing.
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
  // Takes no parameter, yet it sits among the messages with parameters. AppLocalizationsEn
  // declares it without an inline body, unlike the other plain getters.
  [[nodiscard]] virtual QString findingsReviewHint() const = 0;

  // -- pattern library
  [[nodiscard]] virtual QString patternLibraryTitle() const = 0;
  // The short form of the suggestion text; patternLibrarySuggestTooltip gives the longer form for
  // a tooltip.
  [[nodiscard]] virtual QString patternLibrarySuggest() const = 0;
  [[nodiscard]] virtual QString patternLibrarySuggestTooltip() const = 0;
  [[nodiscard]] virtual QString patternLibrarySearchHint() const = 0;
  [[nodiscard]] virtual QString patternLibraryNamesTitle() const = 0;
  [[nodiscard]] virtual QString patternLibraryNamesSubtitle() const = 0;
  [[nodiscard]] virtual QString patternLibraryFooter() const = 0;
  // Returns a fixed literal in AppLocalizationsEn, so nothing in the class reads a catalog to
  // produce it.
  [[nodiscard]] virtual QString patternLibraryCatalogVersion() const = 0;

  // -- option cards
  [[nodiscard]] virtual QString togglesTitle() const = 0;
  // Headings for the two groups of toggles. Most toggles below have a title getter plus a matching
  // Subtitle getter.
  [[nodiscard]] virtual QString togglesPrivacySection() const = 0;
  [[nodiscard]] virtual QString togglesFormattingSection() const = 0;
  [[nodiscard]] virtual QString togglesScrubPii() const = 0;
  [[nodiscard]] virtual QString togglesScrubPiiSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesPatternLibrary() const = 0;
  [[nodiscard]] virtual QString togglesPatternLibrarySubtitle() const = 0;
  [[nodiscard]] virtual QString togglesDeepScan() const = 0;
  [[nodiscard]] virtual QString togglesDeepScanSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesPseudonymize() const = 0;
  [[nodiscard]] virtual QString togglesPseudonymizeSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesCustomPii() const = 0;
  // The custom rules toggle has no Subtitle getter. It uses this text and the counted
  // togglesCustomPiiActive instead.
  [[nodiscard]] virtual QString togglesCustomPiiNone() const = 0;
  [[nodiscard]] virtual QString togglesEditCustomRules() const = 0;
  [[nodiscard]] virtual QString togglesStripHeadersFooters() const = 0;
  [[nodiscard]] virtual QString togglesStripHeadersFootersSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesNormalizeLayout() const = 0;
  [[nodiscard]] virtual QString togglesNormalizeLayoutSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesWrapXml() const = 0;
  [[nodiscard]] virtual QString togglesWrapXmlSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesAutoChunk() const = 0;
  [[nodiscard]] virtual QString togglesAutoChunkSubtitle() const = 0;
  [[nodiscard]] virtual QString profileTitle() const = 0;
  [[nodiscard]] virtual QString profileSubtitle() const = 0;
  [[nodiscard]] virtual QString profileCustom() const = 0;
  [[nodiscard]] virtual QString profileCustomTooltip() const = 0;
  // Both counts are qint64 and pass through number(). For example, on 3 and total 1200 gives
  // "3/1,200 rules active".
  [[nodiscard]] virtual QString togglesCustomPiiActive(qint64 on, qint64 total) const = 0;
  // Puts the pattern inside r'…' unchanged, so \d{4} gives r'\d{4}'. Quotes inside the pattern are
  // not escaped.
  [[nodiscard]] virtual QString togglesRulePattern(const QString& pattern) const = 0;

  // -- batch
  [[nodiscard]] virtual QString batchTitle() const = 0;
  [[nodiscard]] virtual QString batchBack() const = 0;
  [[nodiscard]] virtual QString batchClear() const = 0;
  [[nodiscard]] virtual QString batchIdleText() const = 0;
  [[nodiscard]] virtual QString batchAddFiles() const = 0;
  [[nodiscard]] virtual QString batchAddFilesKeyCap() const = 0;
  [[nodiscard]] virtual QString batchPreparingDocument() const = 0;
  [[nodiscard]] virtual QString batchRunningOcr() const = 0;
  [[nodiscard]] virtual QString batchQueued() const = 0;
  [[nodiscard]] virtual QString batchFailed() const = 0;
  [[nodiscard]] virtual QString batchRemoveFile() const = 0;
  [[nodiscard]] virtual QString batchOverview() const = 0;
  [[nodiscard]] virtual QString batchTotalFiles() const = 0;
  [[nodiscard]] virtual QString batchReadyForInspection() const = 0;
  [[nodiscard]] virtual QString batchSanitizeInInspector() const = 0;
  [[nodiscard]] virtual QString batchItemReady(const QString& kind) const = 0;
  [[nodiscard]] virtual QString batchTotalOfLimit(qint64 total, qint64 limit) const = 0;

  // -- custom rules

  // -- allowlist

  // -- settings
};

// The English texts.
class AppLocalizationsEn final : public AppLocalizations {
 public:
  // The inline English bodies return QStringLiteral values, whose data is built at compile time.
  // WindowTitle::titleFor builds every window title from appTitle.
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
  QString patternLibraryTitle() const override { return QStringLiteral("Pattern Library"); }
  QString patternLibrarySuggest() const override { return QStringLiteral("Suggest"); }
  QString patternLibrarySuggestTooltip() const override { return QStringLiteral("Suggest a pattern"); }
  QString patternLibrarySearchHint() const override { return QStringLiteral("Search patterns"); }
  // The person-name scan is described twice: here for the pattern library and in togglesDeepScan
  // for the option cards. Changing one text does not change the other.
  QString patternLibraryNamesTitle() const override { return QStringLiteral("Person names (AI Deep Scan)"); }
  QString patternLibraryNamesSubtitle() const override {
    return QStringLiteral("On-device NER model finds person names. English, multi-second cost.");
  }
  // The compiler joins the two adjacent literals into one string. The space at the end of the
  // first piece keeps "country" and "packs" apart.
  QString patternLibraryFooter() const override {
    return QStringLiteral(
        "Patterns ship with the app and run entirely on this device. The library grows with app updates — country "
        "packs included.");
  }
  // A fixed literal; nothing in this class reads the catalog's version.
  QString patternLibraryCatalogVersion() const override { return QStringLiteral("Catalog v2"); }

  // -- option cards
  QString togglesTitle() const override { return QStringLiteral("Sanitization Rules"); }
  // Section headings for the privacy toggles and the formatting toggles.
  QString togglesPrivacySection() const override { return QStringLiteral("Data & Privacy Protection"); }
  QString togglesFormattingSection() const override { return QStringLiteral("Document Formatting & Tokens"); }
  QString togglesScrubPii() const override { return QStringLiteral("Scrub PII"); }
  QString togglesScrubPiiSubtitle() const override {
    return QStringLiteral("Redact detected personal & sensitive data with tokens");
  }
  QString togglesPatternLibrary() const override { return QStringLiteral("Pattern Library"); }
  QString togglesPatternLibrarySubtitle() const override {
    return QStringLiteral("Detection rules for contact, health, legal, and financial IDs");
  }
  QString togglesDeepScan() const override { return QStringLiteral("AI Deep Scan (Names)"); }
  QString togglesDeepScanSubtitle() const override {
    return QStringLiteral("On-device AI finds people's names — English only; adds a few seconds");
  }
  QString togglesPseudonymize() const override { return QStringLiteral("Reversible Pseudonyms"); }
  QString togglesPseudonymizeSubtitle() const override {
    return QStringLiteral("Replace PII with realistic fake values you can map back");
  }
  QString togglesCustomPii() const override { return QStringLiteral("Custom PII Rules"); }
  QString togglesCustomPiiNone() const override { return QStringLiteral("Tap edit to add custom rules"); }
  QString togglesEditCustomRules() const override { return QStringLiteral("Edit custom rules"); }
  QString togglesStripHeadersFooters() const override { return QStringLiteral("Strip Headers/Footers"); }
  QString togglesStripHeadersFootersSubtitle() const override {
    return QStringLiteral("Remove repeating page headers and footers");
  }
  QString togglesNormalizeLayout() const override { return QStringLiteral("Normalize Layout & Wraps"); }
  QString togglesNormalizeLayoutSubtitle() const override {
    return QStringLiteral("Collapse excess newlines, strip trailing whitespace");
  }
  // The angle brackets are literal characters of a plain text, not markup.
  QString togglesWrapXml() const override { return QStringLiteral("Wrap XML (<context>)"); }
  QString togglesWrapXmlSubtitle() const override {
    return QStringLiteral("Encapsulate output in structured prompt tags");
  }
  QString togglesAutoChunk() const override { return QStringLiteral("Smart Auto-Chunking"); }
  QString togglesAutoChunkSubtitle() const override {
    return QStringLiteral("Split output into context-sized parts on section boundaries");
  }
  QString profileTitle() const override { return QStringLiteral("Profile"); }
  QString profileSubtitle() const override { return QStringLiteral("One-click detector presets for your field"); }
  QString profileCustom() const override { return QStringLiteral("Custom"); }
  QString profileCustomTooltip() const override {
    return QStringLiteral("Customized — adjust the toggles below or pick a profile");
  }
  QString togglesCustomPiiActive(qint64 on, qint64 total) const override {
    // QString::arg with two arguments replaces %1 and %2 in a single pass. So anything the first
    // value produces is never replaced by the second.
    return QStringLiteral("%1/%2 rules active").arg(number(on), number(total));
  }
  QString togglesRulePattern(const QString& pattern) const override {
    // Built by concatenation rather than arg(), so a % or %1 inside the pattern appears exactly as
    // written.
    return QStringLiteral("r'") + pattern + QStringLiteral("'");
  }

  // -- batch
  QString batchTitle() const override { return QStringLiteral("Batch Sanitize"); }
  QString batchBack() const override { return QStringLiteral("Back"); }
  QString batchClear() const override { return QStringLiteral("Clear batch"); }
  // The adjacent literals form one paragraph. The trailing space of the first piece separates
  // "fully" from "on".
  QString batchIdleText() const override {
    return QStringLiteral(
        "Select multiple documents to combine and sanitize in the Inspector. Files are processed one at a time, fully "
        "on this computer, and nothing ever leaves it.");
  }
  QString batchAddFiles() const override { return QStringLiteral("Add Files"); }
  // A fixed key-cap text, not made from a QKeySequence, so it does not follow the platform's key
  // names.
  QString batchAddFilesKeyCap() const override { return QStringLiteral("Ctrl+O"); }
  QString batchPreparingDocument() const override { return QStringLiteral("Preparing document\u2026"); }
  QString batchRunningOcr() const override { return QStringLiteral("Running on-device OCR\u2026"); }
  QString batchQueued() const override { return QStringLiteral("Queued"); }
  QString batchFailed() const override { return QStringLiteral("Failed"); }
  QString batchRemoveFile() const override { return QStringLiteral("Remove file"); }
  QString batchOverview() const override { return QStringLiteral("Batch Overview"); }
  QString batchTotalFiles() const override { return QStringLiteral("Total Files"); }
  QString batchReadyForInspection() const override { return QStringLiteral("Ready for Inspection"); }
  QString batchSanitizeInInspector() const override { return QStringLiteral("Sanitize in Inspector"); }
  QString batchItemReady(const QString& kind) const override { return kind + QStringLiteral(" \u00B7 Ready"); }
  QString batchTotalOfLimit(qint64 total, qint64 limit) const override {
    // Both figures go through number() and a one-pass arg(); for example, 1500 and 2000 give
    // "1,500 / 2,000".
    return QStringLiteral("%1 / %2").arg(number(total), number(limit));
  }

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
