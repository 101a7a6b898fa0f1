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
#include <QStringList>

namespace pellorin {

// An abstract set of every text. Each entry is a pure virtual that returns a new QString by value.
// A new text needs both a declaration here and an override in AppLocalizationsEn; without the
// override the English class stays abstract and l10n() no longer compiles. Callers see only this
// base, through the reference that l10n() returns.
class AppLocalizations {
 public:
  // Virtual, so destroying any implementation through a base pointer runs its own destructor. The
  // instance l10n() returns is a function-local static, destroyed at program exit.
  virtual ~AppLocalizations() = default;

  // Numbers as the texts write them: "32,000".
  [[nodiscard]] static QString number(qint64 n);

  // -- application
  [[nodiscard]] virtual QString appTitle() const = 0;

  // -- shared views
  [[nodiscard]] virtual QString copySanitizedMarkdown() const = 0;
  // A fixed label with no number. The numbered texts about token changes are percentCompressed,
  // percentExpanded and inspectorResultLine.
  [[nodiscard]] virtual QString tokenReduction() const = 0;

  // -- messages with parameters
  [[nodiscard]] virtual QString chunkCopied(int part, int total) const = 0;
  // Both numbers are grouped by number(), so (2, 5) gives "Part 2 of 5" and (1000, 1200) gives
  // "Part 1,000 of 1,200". Unlike chunkCopied, it has no "Copied" prefix.
  [[nodiscard]] virtual QString partOfChunk(int part, int total) const = 0;
  // The English text puts " Chunks" after the grouped count whatever the count, so 12 gives "12
  // Chunks".
  [[nodiscard]] virtual QString chunksLabel(int n) const = 0;
  // A qint64, so long durations fit. 1500 gives "1,500ms", with no space before the unit.
  [[nodiscard]] virtual QString executionTimeMs(qint64 n) const = 0;
  // The English text puts " Redactions" after the grouped count for every count, so 7 gives "7
  // Redactions".
  [[nodiscard]] virtual QString redactions(int n) const = 0;
  // The plus sign is part of the English template, so the caller passes the added amount as a
  // positive number. 1200 gives "+1,200 tokens (tags/PII)".
  [[nodiscard]] virtual QString tokensAdded(qint64 n) const = 0;
  // The count is printed as given, sign included: 3400 gives "Saved 3,400 tokens".
  [[nodiscard]] virtual QString savedTokens(qint64 n) const = 0;
  // The leading plus is fixed text, so the caller passes the growth as a positive percent. 15
  // gives "+15% formatted".
  [[nodiscard]] virtual QString percentExpanded(int n) const = 0;
  // No sign is added: 40 gives "40% compressed".
  [[nodiscard]] virtual QString percentCompressed(int n) const = 0;
  // Two grouped counts joined by a slash, with no words, so it reads the same for any count. (12,
  // 30) gives "12/30".
  [[nodiscard]] virtual QString togglesPatternLibraryCount(int on, int total) const = 0;
  // The noun is chosen by comparing with exactly 1: 1 gives "1 value redacted", and 0 and 5 give
  // "0 values redacted" and "5 values redacted".
  [[nodiscard]] virtual QString findingsReviewTitle(int n) const = 0;
  // The same plural rule with the words in another order: 3 gives "Review 3 redacted values".
  [[nodiscard]] virtual QString findingsReviewEntry(int n) const = 0;
  // The English text has a separate sentence for 0 instead of a count. 1 gives the singular, and
  // other counts give "N values redacted".
  [[nodiscard]] virtual QString instantRedactionsLabel(int n) const = 0;
  // 1 gives "1 file selected", and any other count gives the grouped plural, such as "2,500 files
  // selected".
  [[nodiscard]] virtual QString batchSelectedFiles(int n) const = 0;
  // Uses the shared singular/plural helper: 1 gives "Saved 1 file", and 4 gives "Saved 4 files".
  [[nodiscard]] virtual QString notebooklmSavedCount(int n) const = 0;
  // Only the word "source" is pluralised: 1 gives "Exports 1 source ...", and 3 gives "Exports 3
  // sources ...".
  [[nodiscard]] virtual QString notebooklmStatsSources(int n) const = 0;
  // documents is always followed by "documents", and only sources follows the rule for exactly 1.
  // (5, 1) gives "5 documents merged into 1 source".
  [[nodiscard]] virtual QString notebooklmStatsMerged(int documents, int sources) const = 0;
  // A qint64 for large documents: 1 gives "1 word in the sanitized document", and 120000 gives
  // "120,000 words in ...".
  [[nodiscard]] virtual QString notebooklmStatsWords(qint64 n) const = 0;
  // Only the count is filled in; the limit named in the sentence is a fixed literal. 480000 prints
  // as "480,000".
  [[nodiscard]] virtual QString notebooklmStatsLargest(qint64 n) const = 0;
  // 1 gives "1 crash entry recorded", and other counts use "entries". 0 itself gives "0 crash
  // entries recorded"; settingsCrashLogEmpty is a separate fixed text.
  [[nodiscard]] virtual QString settingsCrashLogCount(int n) const = 0;
  // 1 gives "1 token", and 32000 gives "32,000 tokens". The count is a qint64 and is grouped.
  [[nodiscard]] virtual QString settingsChunkBudgetValue(qint64 n) const = 0;
  // The English text puts the app name and "v" in front of the version string exactly as given, so
  // callers pass it without its own leading "v".
  [[nodiscard]] virtual QString settingsAppVersion(const QString& version) const = 0;
  // The query is put inside straight double quotes verbatim. "ssn" gives a sentence ending in
  // "match "ssn"".
  [[nodiscard]] virtual QString patternLibraryNoMatches(const QString& query) const = 0;
  // Two grouped numbers: (2, 4) gives "Page 2 of 4".
  [[nodiscard]] virtual QString a11yOnboardingPage(int page, int total) const = 0;
  // A fixed text defined out of line. It tells the user that a kept value is excluded from this
  // and every later run until the app quits, and that values stay on the device.
  [[nodiscard]] virtual QString findingsReviewHint() const = 0;

  // -- pattern library
  [[nodiscard]] virtual QString patternLibraryTitle() const = 0;
  // The button label "Suggest"; the tooltip below gives the longer "Suggest a pattern".
  [[nodiscard]] virtual QString patternLibrarySuggest() const = 0;
  [[nodiscard]] virtual QString patternLibrarySuggestTooltip() const = 0;
  [[nodiscard]] virtual QString patternLibrarySearchHint() const = 0;
  // "Person names (AI Deep Scan)". Its subtitle says detection is English only and costs several
  // seconds.
  [[nodiscard]] virtual QString patternLibraryNamesTitle() const = 0;
  [[nodiscard]] virtual QString patternLibraryNamesSubtitle() const = 0;
  // A fixed footer saying the patterns ship with the app and run on this device.
  [[nodiscard]] virtual QString patternLibraryFooter() const = 0;
  // The literal label "Catalog v2". Nothing here reads it from the pattern catalogue, so it
  // changes only when the English class is edited.
  [[nodiscard]] virtual QString patternLibraryCatalogVersion() const = 0;

  // -- option cards
  [[nodiscard]] virtual QString togglesTitle() const = 0;
  // Section headings for the two groups of toggles: privacy, and formatting with tokens.
  [[nodiscard]] virtual QString togglesPrivacySection() const = 0;
  [[nodiscard]] virtual QString togglesFormattingSection() const = 0;
  // "Scrub PII". Its subtitle says detected data is replaced with tokens.
  [[nodiscard]] virtual QString togglesScrubPii() const = 0;
  [[nodiscard]] virtual QString togglesScrubPiiSubtitle() const = 0;
  // The same title as patternLibraryTitle and settingsPatternLibrary, kept as separate entries so
  // each screen's text can change alone.
  [[nodiscard]] virtual QString togglesPatternLibrary() const = 0;
  [[nodiscard]] virtual QString togglesPatternLibrarySubtitle() const = 0;
  // Its subtitle states the English-only limit and the added seconds. Compare onboardingIntro and
  // settingsLicensesSubtitle, whose texts depend on whether a name model is built in.
  [[nodiscard]] virtual QString togglesDeepScan() const = 0;
  [[nodiscard]] virtual QString togglesDeepScanSubtitle() const = 0;
  // "Reversible Pseudonyms". The subtitle's promise of mapping back goes with the inspector's
  // restore texts, such as inspectorRestoreIntro.
  [[nodiscard]] virtual QString togglesPseudonymize() const = 0;
  [[nodiscard]] virtual QString togglesPseudonymizeSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesCustomPii() const = 0;
  // Tells the user to press the edit button; togglesEditCustomRules gives that button's label.
  [[nodiscard]] virtual QString togglesCustomPiiNone() const = 0;
  [[nodiscard]] virtual QString togglesEditCustomRules() const = 0;
  // Each formatting toggle has a title and a one-line subtitle that says what it does, such as
  // collapsing extra newlines.
  [[nodiscard]] virtual QString togglesStripHeadersFooters() const = 0;
  [[nodiscard]] virtual QString togglesStripHeadersFootersSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesNormalizeLayout() const = 0;
  [[nodiscard]] virtual QString togglesNormalizeLayoutSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesWrapXml() const = 0;
  [[nodiscard]] virtual QString togglesWrapXmlSubtitle() const = 0;
  [[nodiscard]] virtual QString togglesAutoChunk() const = 0;
  [[nodiscard]] virtual QString togglesAutoChunkSubtitle() const = 0;
  // Profile texts. profileCustom's tooltip says the user either adjusts the toggles below or picks
  // a profile.
  [[nodiscard]] virtual QString profileTitle() const = 0;
  [[nodiscard]] virtual QString profileSubtitle() const = 0;
  [[nodiscard]] virtual QString profileCustom() const = 0;
  [[nodiscard]] virtual QString profileCustomTooltip() const = 0;
  // Both counts are grouped qint64 values: (3, 12) gives "3/12 rules active".
  [[nodiscard]] virtual QString togglesCustomPiiActive(qint64 on, qint64 total) const = 0;
  // Puts the pattern, unchanged, between "r'" and "'": "PROJ-[A-Z0-9]+" gives "r'PROJ-[A-Z0-9]+'".
  [[nodiscard]] virtual QString togglesRulePattern(const QString& pattern) const = 0;

  // -- batch
  [[nodiscard]] virtual QString batchTitle() const = 0;
  // The same English word as settingsBack, but a separate entry.
  [[nodiscard]] virtual QString batchBack() const = 0;
  [[nodiscard]] virtual QString batchClear() const = 0;
  // The idle text promises that files are handled one at a time on this computer.
  [[nodiscard]] virtual QString batchIdleText() const = 0;
  [[nodiscard]] virtual QString batchAddFiles() const = 0;
  // The literal "Ctrl+O". It is not derived from any key sequence, so it must be edited by hand
  // whenever that shortcut changes.
  [[nodiscard]] virtual QString batchAddFilesKeyCap() const = 0;
  // Progress texts end in a single ellipsis character, as do the inspector's progress texts.
  [[nodiscard]] virtual QString batchPreparingDocument() const = 0;
  [[nodiscard]] virtual QString batchRunningOcr() const = 0;
  // Per-file state words, "Queued" and "Failed"; batchItemReady builds the ready state.
  [[nodiscard]] virtual QString batchQueued() const = 0;
  [[nodiscard]] virtual QString batchFailed() const = 0;
  [[nodiscard]] virtual QString batchRemoveFile() const = 0;
  [[nodiscard]] virtual QString batchOverview() const = 0;
  [[nodiscard]] virtual QString batchTotalFiles() const = 0;
  [[nodiscard]] virtual QString batchReadyForInspection() const = 0;
  [[nodiscard]] virtual QString batchSanitizeInInspector() const = 0;
  // " · Ready" is put after the given kind, so "PDF" gives "PDF · Ready".
  [[nodiscard]] virtual QString batchItemReady(const QString& kind) const = 0;
  // (1500, 2000000) gives "1,500 / 2,000,000". Unlike togglesPatternLibraryCount, it puts spaces
  // around the slash.
  [[nodiscard]] virtual QString batchTotalOfLimit(qint64 total, qint64 limit) const = 0;

  // -- custom rules
  [[nodiscard]] virtual QString customRulesTitle() const = 0;
  [[nodiscard]] virtual QString customRulesAddCustomRule() const = 0;
  [[nodiscard]] virtual QString customRulesEmptyTitle() const = 0;
  // Two paragraphs separated by a blank line ("\n\n"). The text says rules live in memory only and
  // are not saved.
  [[nodiscard]] virtual QString customRulesEmptyIntro() const = 0;
  [[nodiscard]] virtual QString customRulesPresetTemplates() const = 0;
  [[nodiscard]] virtual QString customRulesInfoTitle() const = 0;
  // The same in-memory, not-saved promise as customRulesEmptyIntro, in a single paragraph.
  [[nodiscard]] virtual QString customRulesInfoText() const = 0;
  // "+ Add Rule" carries the plus in the text; customRulesEditorAddRule is the plain "Add Rule".
  [[nodiscard]] virtual QString customRulesAddRuleCompact() const = 0;
  [[nodiscard]] virtual QString customRulesEdit() const = 0;
  [[nodiscard]] virtual QString customRulesEditTooltip() const = 0;
  [[nodiscard]] virtual QString customRulesDeleteTooltip() const = 0;
  // Two titles for one editor: "Edit Custom Rule" and "Create Custom Rule".
  [[nodiscard]] virtual QString customRulesEditorEditTitle() const = 0;
  [[nodiscard]] virtual QString customRulesEditorCreateTitle() const = 0;
  [[nodiscard]] virtual QString customRulesEditorClose() const = 0;
  [[nodiscard]] virtual QString customRulesEditorNameLabel() const = 0;
  // Placeholder hints; the pattern hint "PROJ-[A-Z0-9]+" is a regular expression written as the
  // user would type it.
  [[nodiscard]] virtual QString customRulesEditorNameHint() const = 0;
  [[nodiscard]] virtual QString customRulesEditorPatternLabel() const = 0;
  [[nodiscard]] virtual QString customRulesEditorPatternHint() const = 0;
  [[nodiscard]] virtual QString customRulesEditorSandbox() const = 0;
  [[nodiscard]] virtual QString customRulesEditorSampleLabel() const = 0;
  [[nodiscard]] virtual QString customRulesEditorPreviewTitle() const = 0;
  [[nodiscard]] virtual QString customRulesEditorCancel() const = 0;
  // "Save Changes" and "Add Rule" are the confirm labels that go with the edit and create titles.
  [[nodiscard]] virtual QString customRulesEditorSaveChanges() const = 0;
  [[nodiscard]] virtual QString customRulesEditorAddRule() const = 0;
  // The grouped count in parentheses: 3 gives "Defined Rules (3)".
  [[nodiscard]] virtual QString customRulesDefinedCount(int v) const = 0;
  // 1 gives "1 match", and 0 and 7 give "0 matches" and "7 matches".
  [[nodiscard]] virtual QString customRulesEditorMatches(int v) const = 0;
  // The name is quoted verbatim: "Project Code Filter" gives "Rule "Project Code Filter" added".
  // updated and deleted use the same template.
  [[nodiscard]] virtual QString customRulesRuleAdded(const QString& name) const = 0;
  [[nodiscard]] virtual QString customRulesRuleUpdated(const QString& name) const = 0;
  [[nodiscard]] virtual QString customRulesRuleDeleted(const QString& name) const = 0;
  // Templates come in pairs: a title such as "Internal ID", and a ...Text entry with an example
  // value such as "ID-1234".
  [[nodiscard]] virtual QString customRulesTemplateInternalId() const = 0;
  [[nodiscard]] virtual QString customRulesTemplateInternalIdText() const = 0;
  [[nodiscard]] virtual QString customRulesTemplateProjectCode() const = 0;
  [[nodiscard]] virtual QString customRulesTemplateProjectCodeText() const = 0;
  [[nodiscard]] virtual QString customRulesTemplateEmployeeTag() const = 0;
  [[nodiscard]] virtual QString customRulesTemplateEmployeeTagText() const = 0;
  [[nodiscard]] virtual QString customRulesTemplateConfidentialKey() const = 0;
  [[nodiscard]] virtual QString customRulesTemplateConfidentialKeyText() const = 0;

  // -- allowlist
  [[nodiscard]] virtual QString allowlistTitle() const = 0;
  // "+  Add Entry" has two spaces after the plus; allowlistDialogAdd is the plain "Add Entry".
  [[nodiscard]] virtual QString allowlistAddEntryButton() const = 0;
  // States the list's rules: exact values are kept verbatim, an entry starting with @ covers every
  // address on that domain, and nothing outlasts the app.
  [[nodiscard]] virtual QString allowlistHelp() const = 0;
  [[nodiscard]] virtual QString allowlistEmptyTitle() const = 0;
  [[nodiscard]] virtual QString allowlistDialogTitle() const = 0;
  // The placeholder shows both accepted forms, a full address and an @domain.
  [[nodiscard]] virtual QString allowlistDialogHint() const = 0;
  [[nodiscard]] virtual QString allowlistDialogCancel() const = 0;
  [[nodiscard]] virtual QString allowlistDialogAdd() const = 0;
  // Labels for the two kinds of entry that allowlistHelp describes.
  [[nodiscard]] virtual QString allowlistWholeDomain() const = 0;
  [[nodiscard]] virtual QString allowlistExactValue() const = 0;
  [[nodiscard]] virtual QString allowlistRemove() const = 0;

  // -- settings
  [[nodiscard]] virtual QString settingsTitle() const = 0;
  // Settings texts come in title/subtitle pairs for the rows of the settings pages.
  [[nodiscard]] virtual QString settingsBack() const = 0;
  [[nodiscard]] virtual QString settingsPrivate() const = 0;
  [[nodiscard]] virtual QString settingsEngineTagline() const = 0;
  [[nodiscard]] virtual QString settingsSectionHelp() const = 0;
  // Each category has a name and a one-line description. Rules also has a longer title, "Detection
  // Rules & Allowlist".
  [[nodiscard]] virtual QString settingsCategoryEngine() const = 0;
  [[nodiscard]] virtual QString settingsCategoryEngineDescription() const = 0;
  [[nodiscard]] virtual QString settingsCategoryRules() const = 0;
  [[nodiscard]] virtual QString settingsCategoryRulesTitle() const = 0;
  [[nodiscard]] virtual QString settingsCategoryRulesDescription() const = 0;
  [[nodiscard]] virtual QString settingsCategoryDesktop() const = 0;
  [[nodiscard]] virtual QString settingsCategoryDesktopDescription() const = 0;
  [[nodiscard]] virtual QString settingsCategoryAppearance() const = 0;
  [[nodiscard]] virtual QString settingsCategoryAppearanceDescription() const = 0;
  // The description says crash logs stay on the device and are not sent automatically.
  [[nodiscard]] virtual QString settingsCategoryDiagnostics() const = 0;
  [[nodiscard]] virtual QString settingsCategoryDiagnosticsDescription() const = 0;
  [[nodiscard]] virtual QString settingsCategoryLegal() const = 0;
  [[nodiscard]] virtual QString settingsCategoryLegalDescription() const = 0;
  // The subtitle says there are no network calls and documents are processed in memory.
  [[nodiscard]] virtual QString settingsZeroCloud() const = 0;
  [[nodiscard]] virtual QString settingsZeroCloudSubtitle() const = 0;
  [[nodiscard]] virtual QString settingsPatternLibrary() const = 0;
  [[nodiscard]] virtual QString settingsPatternLibrarySubtitle() const = 0;
  [[nodiscard]] virtual QString settingsCustomRules() const = 0;
  [[nodiscard]] virtual QString settingsCustomRulesSubtitle() const = 0;
  // "Never Redact (Allowlist)"; allowlistTitle on the list's own page is just "Never Redact".
  [[nodiscard]] virtual QString settingsAllowlist() const = 0;
  [[nodiscard]] virtual QString settingsAllowlistSubtitle() const = 0;
  [[nodiscard]] virtual QString settingsTheme() const = 0;
  [[nodiscard]] virtual QString settingsThemeSubtitle() const = 0;
  // The three theme choices that settingsThemeSubtitle lists: "System default", "Light" and
  // "Dark".
  [[nodiscard]] virtual QString settingsThemeSystem() const = 0;
  [[nodiscard]] virtual QString settingsThemeLight() const = 0;
  [[nodiscard]] virtual QString settingsThemeDark() const = 0;
  // Crash-log actions. settingsCrashLogShareNote adds the email request, and settingsCrashLogCount
  // gives the number of entries.
  [[nodiscard]] virtual QString settingsShareCrashLog() const = 0;
  [[nodiscard]] virtual QString settingsClearCrashLog() const = 0;
  [[nodiscard]] virtual QString settingsClearCrashLogSubtitle() const = 0;
  [[nodiscard]] virtual QString settingsCrashLogEmpty() const = 0;
  [[nodiscard]] virtual QString settingsCrashLogCleared() const = 0;
  // Help rows: replaying the intro tour, rating, and sending feedback.
  [[nodiscard]] virtual QString settingsHowTo() const = 0;
  [[nodiscard]] virtual QString settingsHowToSubtitle() const = 0;
  [[nodiscard]] virtual QString settingsRate() const = 0;
  [[nodiscard]] virtual QString settingsRateSubtitle() const = 0;
  [[nodiscard]] virtual QString settingsFeedback() const = 0;
  [[nodiscard]] virtual QString settingsFeedbackSubtitle() const = 0;
  // Legal rows, each with a one-line subtitle.
  [[nodiscard]] virtual QString settingsTerms() const = 0;
  [[nodiscard]] virtual QString settingsTermsSubtitle() const = 0;
  [[nodiscard]] virtual QString settingsPrivacy() const = 0;
  [[nodiscard]] virtual QString settingsPrivacySubtitle() const = 0;
  // "Open-source licenses". Its subtitle mentions the name model's license only when one is built
  // in.
  [[nodiscard]] virtual QString settingsLicenses() const = 0;
  // Names the model only for an engine that carries one.
  [[nodiscard]] virtual QString settingsLicensesSubtitle(bool nameModelBuiltIn) const = 0;
  // Chunk budget texts; settingsChunkBudgetValue formats the number itself.
  [[nodiscard]] virtual QString settingsChunkBudget() const = 0;
  [[nodiscard]] virtual QString settingsChunkBudgetSubtitle() const = 0;
  // Labels for the decrease and increase steps of the budget.
  [[nodiscard]] virtual QString settingsChunkBudgetDecrease() const = 0;
  [[nodiscard]] virtual QString settingsChunkBudgetIncrease() const = 0;
  // The OCR language picker: its hint, its dialog title, and the shared settingsDialogCancel and
  // settingsDialogOk.
  [[nodiscard]] virtual QString settingsOcrLanguages() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguagesHint() const = 0;
  [[nodiscard]] virtual QString settingsOcrDialogTitle() const = 0;
  [[nodiscard]] virtual QString settingsDialogCancel() const = 0;
  [[nodiscard]] virtual QString settingsDialogOk() const = 0;
  // settingsHotkeyUnavailable writes "Ctrl+Shift+S" as a literal, while settingsHotkeySubtitle
  // takes the shortcut as a parameter, so the two can disagree if the binding changes.
  [[nodiscard]] virtual QString settingsHotkey() const = 0;
  [[nodiscard]] virtual QString settingsHotkeyUnavailable() const = 0;
  // For a Wayland session: the hotkey works, but paste-back only copies.
  [[nodiscard]] virtual QString settingsHotkeyWayland() const = 0;
  [[nodiscard]] virtual QString settingsPasteBackTitle() const = 0;
  // The paste-back text names the display's XTest extension as what is needed to press Ctrl+V in
  // other apps.
  [[nodiscard]] virtual QString settingsPasteBackText() const = 0;
  [[nodiscard]] virtual QString settingsPasteBackCheckAgain() const = 0;
  // The shortcut text is appended as given: "Ctrl+Shift+S" gives "Sanitize selected text anywhere
  // with Ctrl+Shift+S".
  [[nodiscard]] virtual QString settingsHotkeySubtitle(const QString& shortcut) const = 0;
  // Two lines separated by "\n": a subject line, then the request to email the log to the given
  // address.
  [[nodiscard]] virtual QString settingsCrashLogShareNote(const QString& supportAddress) const = 0;
  // The OCR language names, one method per language, from English to Chinese (Simplified). Each
  // returns the language's English name.
  [[nodiscard]] virtual QString settingsOcrLanguageEnglish() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageHebrew() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageArabic() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageRussian() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageGerman() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageFrench() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageSpanish() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguagePortuguese() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageItalian() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageJapanese() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageKorean() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageHindi() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageThai() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageTurkish() const = 0;
  [[nodiscard]] virtual QString settingsOcrLanguageChineseSimplified() const = 0;

  // -- inspector
  [[nodiscard]] virtual QString inspectorBack() const = 0;
  // "Settings", the same word as settingsTitle, but a separate entry.
  [[nodiscard]] virtual QString inspectorSettings() const = 0;
  [[nodiscard]] virtual QString inspectorOpenAnotherFile() const = 0;
  // Progress texts ending in a single ellipsis character: reading, OCR and sanitizing.
  [[nodiscard]] virtual QString inspectorReadingFile() const = 0;
  [[nodiscard]] virtual QString inspectorRunningOcr() const = 0;
  [[nodiscard]] virtual QString inspectorSanitizingDocument() const = 0;
  // A confirmation after the raw text is copied; inspectorRestoredCopied is the one for restored
  // text.
  [[nodiscard]] virtual QString inspectorRawCopied() const = 0;
  // What a result pane shows for a document without any text.
  [[nodiscard]] virtual QString inspectorNoText() const = 0;
  [[nodiscard]] virtual QString inspectorRestoredCopied() const = 0;
  // A one-sentence tagline saying personal data is stripped offline.
  [[nodiscard]] virtual QString inspectorIdleTagline() const = 0;
  // Short chip labels for three promises: on-device, no telemetry, and in-memory processing.
  [[nodiscard]] virtual QString inspectorChipOnDevice() const = 0;
  [[nodiscard]] virtual QString inspectorChipZeroTelemetry() const = 0;
  [[nodiscard]] virtual QString inspectorChipRamOnly() const = 0;
  [[nodiscard]] virtual QString inspectorDropTitle() const = 0;
  // Lists the accepted formats (PDF, DOCX, HTML, EPUB, TXT, MD and images), a shorter list than
  // onboardingStepText(0).
  [[nodiscard]] virtual QString inspectorDropText() const = 0;
  [[nodiscard]] virtual QString inspectorOpenFile() const = 0;
  // Sample-document texts; the sample is described as a mock financial audit report containing
  // PII.
  [[nodiscard]] virtual QString inspectorSanitizeSample() const = 0;
  [[nodiscard]] virtual QString inspectorTrySampleTitle() const = 0;
  [[nodiscard]] virtual QString inspectorTrySampleText() const = 0;
  [[nodiscard]] virtual QString inspectorBatchSanitize() const = 0;
  [[nodiscard]] virtual QString inspectorBatchText() const = 0;
  // "PRIVACY GUARANTEES" is upper case in the text itself, not through styling.
  [[nodiscard]] virtual QString inspectorGuaranteesTitle() const = 0;
  [[nodiscard]] virtual QString inspectorGuaranteeEngine() const = 0;
  [[nodiscard]] virtual QString inspectorGuaranteeNoNetwork() const = 0;
  [[nodiscard]] virtual QString inspectorGuaranteeNoNetworkText() const = 0;
  [[nodiscard]] virtual QString inspectorGuaranteeRamOnly() const = 0;
  // "Only OCR and Share write temporary files", the same limit that onboardingRamOnlyText spells
  // out at length.
  [[nodiscard]] virtual QString inspectorGuaranteeRamOnlyText() const = 0;
  // Three engine descriptions: library not found (fallback detectors, text only), compiled without
  // name detection, and compiled with NER.
  [[nodiscard]] virtual QString inspectorEngineFallback() const = 0;
  [[nodiscard]] virtual QString inspectorEngineWithoutNames() const = 0;
  [[nodiscard]] virtual QString inspectorEngineWithNames() const = 0;
  [[nodiscard]] virtual QString inspectorProcessing() const = 0;
  [[nodiscard]] virtual QString inspectorRetry() const = 0;
  // Labels for the export actions that follow, from saving Markdown to restoring values.
  [[nodiscard]] virtual QString inspectorSaveMarkdown() const = 0;
  [[nodiscard]] virtual QString inspectorShare() const = 0;
  [[nodiscard]] virtual QString inspectorAuditReport() const = 0;
  [[nodiscard]] virtual QString inspectorNotebooklmExport() const = 0;
  [[nodiscard]] virtual QString inspectorOpenChatGpt() const = 0;
  [[nodiscard]] virtual QString inspectorOpenClaude() const = 0;
  [[nodiscard]] virtual QString inspectorRestoreValues() const = 0;
  [[nodiscard]] virtual QString inspectorExportShare() const = 0;
  [[nodiscard]] virtual QString inspectorRedactionSummary() const = 0;
  // Labels for stepping through and copying the parts of a chunked result.
  [[nodiscard]] virtual QString inspectorPreviousPart() const = 0;
  [[nodiscard]] virtual QString inspectorCopyPart() const = 0;
  [[nodiscard]] virtual QString inspectorNextPart() const = 0;
  // The two pane names, the cleaned Markdown and the raw file.
  [[nodiscard]] virtual QString inspectorCleanMarkdown() const = 0;
  [[nodiscard]] virtual QString inspectorRawFile() const = 0;
  [[nodiscard]] virtual QString inspectorCopyRawText() const = 0;
  [[nodiscard]] virtual QString inspectorTargetTokenizer() const = 0;
  [[nodiscard]] virtual QString inspectorTokenAnalytics() const = 0;
  [[nodiscard]] virtual QString inspectorKeep() const = 0;
  [[nodiscard]] virtual QString inspectorCloseSheet() const = 0;
  // The intro says the AI's answer is pasted in and the real values are substituted back on this
  // computer.
  [[nodiscard]] virtual QString inspectorRestoreIntro() const = 0;
  [[nodiscard]] virtual QString inspectorRestoreHint() const = 0;
  [[nodiscard]] virtual QString inspectorRestoredText() const = 0;
  [[nodiscard]] virtual QString inspectorCopyRestoredText() const = 0;
  // Two spaces and a down-pointing triangle follow the name: "base" gives "Tokenizer: base  ▾".
  [[nodiscard]] virtual QString inspectorTokenizer(const QString& name) const = 0;
  // Puts "Error. " in front of the message, which is used as given.
  [[nodiscard]] virtual QString inspectorErrorAnnouncement(const QString& message) const = 0;
  [[nodiscard]] virtual QString inspectorKeepValue(const QString& value) const = 0;
  // A positive reductionPercent means fewer tokens. (120, 25) gives "120ms • -25% tokens", (120,
  // -10) gives "120ms • +10% tokens", and (120, 0) gives "120ms • 0% tokens".
  [[nodiscard]] virtual QString inspectorResultLine(qint64 ms, int reductionPercent) const = 0;
  // "Opened a.pdf only; 2 other files were not read. ..." after a drop of several files.
  [[nodiscard]] virtual QString inspectorDroppedMany(const QString& opened, qint64 others,
                                                     const QString& batchShortcut) const = 0;

  // -- document formats (start page and onboarding)
  [[nodiscard]] virtual QString formatPdf() const = 0;
  // Short format labels: "Word (.docx)", "Excel / CSV", "OCR Scans" and "Markdown / Text".
  [[nodiscard]] virtual QString formatWord() const = 0;
  [[nodiscard]] virtual QString formatSheets() const = 0;
  [[nodiscard]] virtual QString formatOcr() const = 0;
  [[nodiscard]] virtual QString formatText() const = 0;

  // -- export sheets
  // The question names what would be replaced and where: one file, or the
  // existing ones among several written into one folder.
  [[nodiscard]] virtual QString exportOverwriteTitle(const QStringList& names) const = 0;
  // With one name, only the folder appears, in curly quotes. With several, the names follow,
  // joined by ", ".
  [[nodiscard]] virtual QString exportOverwriteText(const QStringList& names, const QString& folder) const = 0;
  // Button labels for the overwrite question: "Cancel" and "Overwrite".
  [[nodiscard]] virtual QString exportOverwriteCancel() const = 0;
  [[nodiscard]] virtual QString exportOverwrite() const = 0;
  [[nodiscard]] virtual QString auditReportTitle() const = 0;
  // Says the report is timestamped and generated on the device.
  [[nodiscard]] virtual QString auditReportIntro() const = 0;
  [[nodiscard]] virtual QString auditReportDetailLevel() const = 0;
  // The three detail levels: summary, masked previews and full values.
  // auditReportFullValuesWarning goes with the last one.
  [[nodiscard]] virtual QString auditReportDetailSummary() const = 0;
  [[nodiscard]] virtual QString auditReportDetailMasked() const = 0;
  [[nodiscard]] virtual QString auditReportDetailFull() const = 0;
  // Warns that full values write the original PII into the exported file.
  [[nodiscard]] virtual QString auditReportFullValuesWarning() const = 0;
  [[nodiscard]] virtual QString auditReportSavePdf() const = 0;
  [[nodiscard]] virtual QString auditReportSaveMarkdown() const = 0;
  [[nodiscard]] virtual QString auditReportShare() const = 0;
  [[nodiscard]] virtual QString auditReportSaved() const = 0;
  // "Sanitized document", a default title for the export.
  [[nodiscard]] virtual QString notebooklmDefaultTitle() const = 0;
  [[nodiscard]] virtual QString notebooklmTitle() const = 0;
  // States the limits the export works to: 50 sources per notebook and 500,000 words per source.
  [[nodiscard]] virtual QString notebooklmIntro() const = 0;
  [[nodiscard]] virtual QString notebooklmCountingWords() const = 0;
  [[nodiscard]] virtual QString notebooklmWordsPerSource() const = 0;
  // Choice labels for words per source, with "475k (max)" as the largest. They are text only;
  // nothing here maps them to a number.
  [[nodiscard]] virtual QString notebooklmLimitMax() const = 0;
  [[nodiscard]] virtual QString notebooklmLimit100k() const = 0;
  [[nodiscard]] virtual QString notebooklmLimit50k() const = 0;
  [[nodiscard]] virtual QString notebooklmLimit25k() const = 0;
  [[nodiscard]] virtual QString notebooklmShareAll() const = 0;
  [[nodiscard]] virtual QString notebooklmSaveAll() const = 0;
  [[nodiscard]] virtual QString notebooklmFolderDialogTitle() const = 0;
  // Shown text for a result that fits in one source; it promises a single Markdown file.
  [[nodiscard]] virtual QString notebooklmSingleSourceHint() const = 0;
  // Says the set needs more than 50 sources even when merged, and suggests two notebooks.
  [[nodiscard]] virtual QString notebooklmTooManySources() const = 0;
  // A space, not a period, follows the error, so the error must end its own sentence. The names
  // follow, joined by ", ", and a period closes the text.
  [[nodiscard]] virtual QString notebooklmWrittenBefore(const QString& error, const QStringList& written) const = 0;

  // -- onboarding
  [[nodiscard]] virtual QString onboardingSkip() const = 0;
  // Navigation labels for the onboarding pages: "Skip" and "Get started".
  [[nodiscard]] virtual QString onboardingGetStarted() const = 0;
  [[nodiscard]] virtual QString onboardingTitle() const = 0;
  // Four promise cards, each a title/text pair: no cloud, in memory, no telemetry and no account.
  [[nodiscard]] virtual QString onboardingNoCloudTitle() const = 0;
  [[nodiscard]] virtual QString onboardingNoCloudText() const = 0;
  // The text names OCR's temporary file and Share's cache files as the only writes, matching
  // inspectorGuaranteeRamOnlyText.
  [[nodiscard]] virtual QString onboardingRamOnlyTitle() const = 0;
  [[nodiscard]] virtual QString onboardingRamOnlyText() const = 0;
  [[nodiscard]] virtual QString onboardingNoTelemetryTitle() const = 0;
  [[nodiscard]] virtual QString onboardingNoTelemetryText() const = 0;
  [[nodiscard]] virtual QString onboardingNoAccountTitle() const = 0;
  [[nodiscard]] virtual QString onboardingNoAccountText() const = 0;
  [[nodiscard]] virtual QString onboardingHowItWorks() const = 0;
  // Feature cards for the pattern library and chunking; the library text lists example IDs such as
  // NPI and DEA.
  [[nodiscard]] virtual QString onboardingPatternLibraryTitle() const = 0;
  [[nodiscard]] virtual QString onboardingPatternLibraryText() const = 0;
  [[nodiscard]] virtual QString onboardingChunkingTitle() const = 0;
  [[nodiscard]] virtual QString onboardingChunkingText() const = 0;
  // Names are promised only with an engine that has a name model.
  [[nodiscard]] virtual QString onboardingIntro(bool findsNames) const = 0;
  // The steps of "How it works", 0 to 3.
  [[nodiscard]] virtual QString onboardingStepTitle(int step) const = 0;
  // The same 0 to 3 range as onboardingStepTitle. Each index gives the text for the title at that
  // index, and step 0 lists the formats.
  [[nodiscard]] virtual QString onboardingStepText(int step) const = 0;

  // -- open-source licenses
  [[nodiscard]] virtual QString licensesIntro() const = 0;

  // -- feedback
  [[nodiscard]] virtual QString feedbackTitle() const = 0;
  // Each feedback field has a label and a placeholder hint, such as "Subject" with "Brief
  // summary".
  [[nodiscard]] virtual QString feedbackSubjectHint() const = 0;
  [[nodiscard]] virtual QString feedbackSubject() const = 0;
  [[nodiscard]] virtual QString feedbackPatternNameHint() const = 0;
  [[nodiscard]] virtual QString feedbackSampleHint() const = 0;
  [[nodiscard]] virtual QString feedbackPatternName() const = 0;
  [[nodiscard]] virtual QString feedbackSample() const = 0;
  [[nodiscard]] virtual QString feedbackDetailsHint() const = 0;
  [[nodiscard]] virtual QString feedbackDetails() const = 0;
  [[nodiscard]] virtual QString feedbackIncludeDevice() const = 0;
  // Promises that documents and private data are never put into feedback.
  [[nodiscard]] virtual QString feedbackZeroCloudNote() const = 0;
  [[nodiscard]] virtual QString feedbackCancel() const = 0;
  [[nodiscard]] virtual QString feedbackCopy() const = 0;
  [[nodiscard]] virtual QString feedbackSend() const = 0;
  // Reports that no email client opened and that the feedback went to the clipboard instead.
  [[nodiscard]] virtual QString feedbackNoMailProgram() const = 0;
  // The support address is appended as given after "Please email to ".
  [[nodiscard]] virtual QString feedbackCopied(const QString& supportAddress) const = 0;

  // -- instant sanitize pop-up
  [[nodiscard]] virtual QString instantTitle() const = 0;
  // Pop-up button labels: deep scan, replace in the app, copy and close.
  [[nodiscard]] virtual QString instantDeepScan() const = 0;
  [[nodiscard]] virtual QString instantReplace() const = 0;
  [[nodiscard]] virtual QString instantCopy() const = 0;
  [[nodiscard]] virtual QString instantClose() const = 0;
  // Stands in for a sanitized text that came out empty.
  [[nodiscard]] virtual QString instantEmptyText() const = 0;
  // Says automatic paste failed and the sanitized text is on the clipboard.
  [[nodiscard]] virtual QString instantPasteFailed() const = 0;

  // -- actions
  [[nodiscard]] virtual QString actionsMarkdownCopied() const = 0;
  // Action toasts. The two "opening" texts say the text was copied before the app is opened.
  [[nodiscard]] virtual QString actionsMarkdownSaved() const = 0;
  [[nodiscard]] virtual QString actionsAiAppNotOpened() const = 0;
  [[nodiscard]] virtual QString actionsOpeningClaude() const = 0;
  [[nodiscard]] virtual QString actionsOpeningChatGpt() const = 0;
  // A fixed "not available yet" notice for a screen that cannot be shown.
  [[nodiscard]] virtual QString actionsScreenUnavailable() const = 0;
};

// The English texts.
class AppLocalizationsEn final : public AppLocalizations {
 public:
  // The app name is also written as a literal in many other texts, such as settingsHowTo and
  // feedbackZeroCloudNote's neighbours, so a rename means editing each one.
  QString appTitle() const override { return QStringLiteral("Pellorin"); }

  QString copySanitizedMarkdown() const override { return QStringLiteral("Copy Sanitized Markdown"); }
  QString tokenReduction() const override { return QStringLiteral("Token reduction"); }

  // Entries without a body here are defined in the .cpp, where the shared number and plural
  // helpers live.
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
  QString patternLibraryNamesTitle() const override { return QStringLiteral("Person names (AI Deep Scan)"); }
  QString patternLibraryNamesSubtitle() const override {
    // The English-only, multi-second note matches togglesDeepScanSubtitle.
    return QStringLiteral("On-device NER model finds person names. English, multi-second cost.");
  }
  QString patternLibraryFooter() const override {
    return QStringLiteral(
        "Patterns ship with the app and run entirely on this device. The library grows with app updates — country "
        "packs included.");
  }
  // A literal version label; it changes only when this line is edited.
  QString patternLibraryCatalogVersion() const override { return QStringLiteral("Catalog v2"); }

  // -- option cards
  QString togglesTitle() const override { return QStringLiteral("Sanitization Rules"); }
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
  QString togglesCustomPiiNone() const override { return QStringLiteral("Click the edit button to add custom rules"); }
  QString togglesEditCustomRules() const override { return QStringLiteral("Edit custom rules"); }
  QString togglesStripHeadersFooters() const override { return QStringLiteral("Strip Headers/Footers"); }
  QString togglesStripHeadersFootersSubtitle() const override {
    return QStringLiteral("Remove repeating page headers and footers");
  }
  QString togglesNormalizeLayout() const override { return QStringLiteral("Normalize Layout & Wraps"); }
  QString togglesNormalizeLayoutSubtitle() const override {
    return QStringLiteral("Collapse excess newlines, strip trailing whitespace");
  }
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
  // Defined inline, so it calls number() directly instead of the .cpp's n() alias; both give the
  // same US grouping.
  QString togglesCustomPiiActive(qint64 on, qint64 total) const override {
    return QStringLiteral("%1/%2 rules active").arg(number(on), number(total));
  }
  QString togglesRulePattern(const QString& pattern) const override {
    // The pattern is concatenated unchanged between the two quote markers.
    return QStringLiteral("r'") + pattern + QStringLiteral("'");
  }

  // -- batch
  QString batchTitle() const override { return QStringLiteral("Batch Sanitize"); }
  QString batchBack() const override { return QStringLiteral("Back"); }
  QString batchClear() const override { return QStringLiteral("Clear batch"); }
  QString batchIdleText() const override {
    return QStringLiteral(
        "Select multiple documents to combine and sanitize in the Inspector. Files are processed one at a time, fully "
        "on this computer, and nothing ever leaves it.");
  }
  QString batchAddFiles() const override { return QStringLiteral("Add Files"); }
  // The key cap text is a literal and does not follow any change to the shortcut itself.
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
  // Concatenates the given kind, a middle dot between spaces, and "Ready".
  QString batchItemReady(const QString& kind) const override { return kind + QStringLiteral(" \u00B7 Ready"); }
  QString batchTotalOfLimit(qint64 total, qint64 limit) const override {
    // Both values are grouped, with spaces kept around the slash.
    return QStringLiteral("%1 / %2").arg(number(total), number(limit));
  }

  // -- custom rules
  QString customRulesTitle() const override { return QStringLiteral("Custom PII Rules"); }
  QString customRulesAddCustomRule() const override { return QStringLiteral("Add Custom Rule"); }
  QString customRulesEmptyTitle() const override { return QStringLiteral("No Custom Rules Configured"); }
  QString customRulesEmptyIntro() const override {
    return QStringLiteral(
        "Custom rules allow you to target specific internal keywords, secret project names, employee tags, "
        "or custom Regex patterns before sending documents to AI models.\n\nAll redactions are made on your "
        "device, in memory. Rules last until Pellorin quits; they are not saved.");
  }
  QString customRulesPresetTemplates() const override { return QStringLiteral("Quick Preset Templates"); }
  QString customRulesInfoTitle() const override { return QStringLiteral("On-Device Custom Redaction Rules"); }
  QString customRulesInfoText() const override {
    return QStringLiteral(
        "Define custom regex rules to strip proprietary tags, internal project codes, or sensitive patterns "
        "before sharing documents with LLMs. Rules are applied on your device, in memory. Rules last until "
        "Pellorin quits; they are not saved.");
  }
  QString customRulesAddRuleCompact() const override { return QStringLiteral("+ Add Rule"); }
  QString customRulesEdit() const override { return QStringLiteral("Edit"); }
  QString customRulesEditTooltip() const override { return QStringLiteral("Edit rule"); }
  QString customRulesDeleteTooltip() const override { return QStringLiteral("Delete rule"); }
  QString customRulesEditorEditTitle() const override { return QStringLiteral("Edit Custom Rule"); }
  QString customRulesEditorCreateTitle() const override { return QStringLiteral("Create Custom Rule"); }
  QString customRulesEditorClose() const override { return QStringLiteral("Close"); }
  QString customRulesEditorNameLabel() const override { return QStringLiteral("Rule Name"); }
  QString customRulesEditorNameHint() const override { return QStringLiteral("e.g. Project Code Filter"); }
  QString customRulesEditorPatternLabel() const override { return QStringLiteral("Regex Pattern"); }
  QString customRulesEditorPatternHint() const override { return QStringLiteral("e.g. PROJ-[A-Z0-9]+"); }
  QString customRulesEditorSandbox() const override { return QStringLiteral("Rule Live Sandbox Tester"); }
  QString customRulesEditorSampleLabel() const override { return QStringLiteral("Sample Text"); }
  QString customRulesEditorPreviewTitle() const override { return QStringLiteral("Live Redacted Preview"); }
  QString customRulesEditorCancel() const override { return QStringLiteral("Cancel"); }
  QString customRulesEditorSaveChanges() const override { return QStringLiteral("Save Changes"); }
  QString customRulesEditorAddRule() const override { return QStringLiteral("Add Rule"); }
  QString customRulesDefinedCount(int v) const override;
  QString customRulesEditorMatches(int v) const override;
  QString customRulesRuleAdded(const QString& name) const override;
  QString customRulesRuleUpdated(const QString& name) const override;
  QString customRulesRuleDeleted(const QString& name) const override;
  QString customRulesTemplateInternalId() const override { return QStringLiteral("Internal ID"); }
  QString customRulesTemplateInternalIdText() const override {
    return QStringLiteral("Matches ID numbers like ID-1234");
  }
  QString customRulesTemplateProjectCode() const override { return QStringLiteral("Project Code"); }
  QString customRulesTemplateProjectCodeText() const override {
    return QStringLiteral("Matches project tags like PROJ-ALPHA");
  }
  QString customRulesTemplateEmployeeTag() const override { return QStringLiteral("Employee Tag"); }
  QString customRulesTemplateEmployeeTagText() const override {
    return QStringLiteral("Matches employee IDs like EMP-9482");
  }
  QString customRulesTemplateConfidentialKey() const override { return QStringLiteral("Confidential Key"); }
  QString customRulesTemplateConfidentialKeyText() const override {
    return QStringLiteral("Matches phrases like CONFIDENTIAL: SECRET");
  }

  // -- allowlist
  QString allowlistTitle() const override { return QStringLiteral("Never Redact"); }
  // Two spaces follow the plus sign here, unlike customRulesAddRuleCompact's single space.
  QString allowlistAddEntryButton() const override { return QStringLiteral("+  Add Entry"); }
  QString allowlistHelp() const override {
    return QStringLiteral(
        "Exact values are kept verbatim. An entry starting with @ protects every address on that domain. "
        "The list lasts until Pellorin quits; it is not saved.");
  }
  QString allowlistEmptyTitle() const override { return QStringLiteral("Nothing is allowlisted yet"); }
  QString allowlistDialogTitle() const override { return QStringLiteral("Add a value that is never redacted"); }
  QString allowlistDialogHint() const override { return QStringLiteral("jane.doe@example.com or @example.com"); }
  QString allowlistDialogCancel() const override { return QStringLiteral("Cancel"); }
  QString allowlistDialogAdd() const override { return QStringLiteral("Add Entry"); }
  QString allowlistWholeDomain() const override { return QStringLiteral("Whole domain"); }
  QString allowlistExactValue() const override { return QStringLiteral("Exact value"); }
  QString allowlistRemove() const override { return QStringLiteral("Remove"); }

  // -- settings
  QString settingsTitle() const override { return QStringLiteral("Settings"); }
  QString settingsBack() const override { return QStringLiteral("Back"); }
  QString settingsPrivate() const override { return QStringLiteral("Private"); }
  QString settingsEngineTagline() const override { return QStringLiteral("Zero-Cloud On-Device Engine"); }
  QString settingsSectionHelp() const override { return QStringLiteral("Help"); }
  QString settingsCategoryEngine() const override { return QStringLiteral("Sanitization Engine"); }
  QString settingsCategoryEngineDescription() const override {
    return QStringLiteral(
        "Configure token budgets, tokenizer behavior, and offline OCR engines.");
  }
  QString settingsCategoryRules() const override { return QStringLiteral("Rules & Allowlist"); }
  QString settingsCategoryRulesTitle() const override { return QStringLiteral("Detection Rules & Allowlist"); }
  QString settingsCategoryRulesDescription() const override {
    return QStringLiteral(
        "Manage local regex patterns, custom redaction rules, and exempted terms.");
  }
  QString settingsCategoryDesktop() const override { return QStringLiteral("Desktop"); }
  QString settingsCategoryDesktopDescription() const override {
    return QStringLiteral("System shortcuts and desktop integration preferences.");
  }
  QString settingsCategoryAppearance() const override { return QStringLiteral("Appearance"); }
  QString settingsCategoryAppearanceDescription() const override {
    return QStringLiteral("Customize theme and visual preferences.");
  }
  QString settingsCategoryDiagnostics() const override { return QStringLiteral("Diagnostics"); }
  QString settingsCategoryDiagnosticsDescription() const override {
    return QStringLiteral("Local on-device crash logs (no automatic transmission).");
  }
  QString settingsCategoryLegal() const override { return QStringLiteral("Legal"); }
  QString settingsCategoryLegalDescription() const override {
    return QStringLiteral("Documentation, licenses, and privacy terms.");
  }
  QString settingsZeroCloud() const override { return QStringLiteral("Zero-Cloud Guarantee"); }
  QString settingsZeroCloudSubtitle() const override {
    return QStringLiteral("No network calls; documents are processed in memory");
  }
  QString settingsPatternLibrary() const override { return QStringLiteral("Pattern Library"); }
  QString settingsPatternLibrarySubtitle() const override {
    return QStringLiteral("Detection patterns for health, legal, and financial IDs");
  }
  QString settingsCustomRules() const override { return QStringLiteral("Custom PII Rules"); }
  QString settingsCustomRulesSubtitle() const override {
    return QStringLiteral("Define custom regex pattern redactors");
  }
  QString settingsAllowlist() const override { return QStringLiteral("Never Redact (Allowlist)"); }
  QString settingsAllowlistSubtitle() const override {
    return QStringLiteral("Values and @domain wildcards kept verbatim");
  }
  QString settingsTheme() const override { return QStringLiteral("Theme"); }
  QString settingsThemeSubtitle() const override { return QStringLiteral("Select light, dark, or system default"); }
  QString settingsThemeSystem() const override { return QStringLiteral("System default"); }
  QString settingsThemeLight() const override { return QStringLiteral("Light"); }
  QString settingsThemeDark() const override { return QStringLiteral("Dark"); }
  QString settingsShareCrashLog() const override { return QStringLiteral("Share Crash Log"); }
  QString settingsClearCrashLog() const override { return QStringLiteral("Clear Crash Log"); }
  QString settingsClearCrashLogSubtitle() const override { return QStringLiteral("Remove all recorded crash entries"); }
  QString settingsCrashLogEmpty() const override { return QStringLiteral("No crash entries recorded"); }
  QString settingsCrashLogCleared() const override { return QStringLiteral("Crash log cleared"); }
  QString settingsHowTo() const override { return QStringLiteral("How to use Pellorin"); }
  QString settingsHowToSubtitle() const override { return QStringLiteral("Replay the quick intro tour"); }
  QString settingsRate() const override { return QStringLiteral("Rate Pellorin"); }
  QString settingsRateSubtitle() const override { return QStringLiteral("Support us with a review on our web site"); }
  QString settingsFeedback() const override { return QStringLiteral("Send Feedback"); }
  QString settingsFeedbackSubtitle() const override {
    return QStringLiteral("Report an issue, suggest features, or request patterns");
  }
  QString settingsTerms() const override { return QStringLiteral("Terms of Service & EULA"); }
  QString settingsTermsSubtitle() const override { return QStringLiteral("Review user terms and software license"); }
  QString settingsPrivacy() const override { return QStringLiteral("Privacy Policy"); }
  QString settingsPrivacySubtitle() const override {
    return QStringLiteral("Review our 100% on-device privacy guarantee");
  }
  QString settingsLicenses() const override { return QStringLiteral("Open-source licenses"); }
  QString settingsLicensesSubtitle(bool nameModelBuiltIn) const override {
    // Only the built-in case names the model and its license; the other text speaks of libraries
    // only.
    return nameModelBuiltIn ? QStringLiteral("Third-party notices, incl. the AI Deep Scan model (Apache-2.0)")
                            : QStringLiteral("Third-party notices of the libraries Pellorin uses");
  }
  QString settingsChunkBudget() const override { return QStringLiteral("Chunk Budget"); }
  QString settingsChunkBudgetSubtitle() const override {
    return QStringLiteral("Max tokens per part when auto-chunking");
  }
  QString settingsChunkBudgetDecrease() const override { return QStringLiteral("Decrease chunk budget"); }
  QString settingsChunkBudgetIncrease() const override { return QStringLiteral("Increase chunk budget"); }
  QString settingsOcrLanguages() const override { return QStringLiteral("OCR Languages"); }
  QString settingsOcrLanguagesHint() const override { return QStringLiteral("Languages for on-device OCR fallback"); }
  QString settingsOcrDialogTitle() const override { return QStringLiteral("Select OCR languages"); }
  QString settingsDialogCancel() const override { return QStringLiteral("Cancel"); }
  QString settingsDialogOk() const override { return QStringLiteral("OK"); }
  QString settingsHotkey() const override { return QStringLiteral("Instant Sanitize hotkey"); }
  QString settingsHotkeyUnavailable() const override {
    // The shortcut inside this text is fixed, unlike settingsHotkeySubtitle, which is given one.
    return QStringLiteral(
        "Instant Sanitize (Ctrl+Shift+S in any application) needs an X11 session; this session does not "
        "offer it.");
  }
  QString settingsHotkeyWayland() const override {
    return QStringLiteral("Wayland session: hotkey works, paste-back is copy-only.");
  }
  QString settingsPasteBackTitle() const override { return QStringLiteral("Allow paste-back (Accessibility)"); }
  QString settingsPasteBackText() const override {
    return QStringLiteral(
        "Paste-back needs the display's XTest extension to press Ctrl+V in other apps");
  }
  QString settingsPasteBackCheckAgain() const override { return QStringLiteral("Check Again"); }
  QString settingsHotkeySubtitle(const QString& shortcut) const override;
  QString settingsCrashLogShareNote(const QString& supportAddress) const override;
  QString settingsOcrLanguageEnglish() const override { return QStringLiteral("English"); }
  QString settingsOcrLanguageHebrew() const override { return QStringLiteral("Hebrew"); }
  QString settingsOcrLanguageArabic() const override { return QStringLiteral("Arabic"); }
  QString settingsOcrLanguageRussian() const override { return QStringLiteral("Russian"); }
  QString settingsOcrLanguageGerman() const override { return QStringLiteral("German"); }
  QString settingsOcrLanguageFrench() const override { return QStringLiteral("French"); }
  QString settingsOcrLanguageSpanish() const override { return QStringLiteral("Spanish"); }
  QString settingsOcrLanguagePortuguese() const override { return QStringLiteral("Portuguese"); }
  QString settingsOcrLanguageItalian() const override { return QStringLiteral("Italian"); }
  QString settingsOcrLanguageJapanese() const override { return QStringLiteral("Japanese"); }
  QString settingsOcrLanguageKorean() const override { return QStringLiteral("Korean"); }
  QString settingsOcrLanguageHindi() const override { return QStringLiteral("Hindi"); }
  QString settingsOcrLanguageThai() const override { return QStringLiteral("Thai"); }
  QString settingsOcrLanguageTurkish() const override { return QStringLiteral("Turkish"); }
  QString settingsOcrLanguageChineseSimplified() const override { return QStringLiteral("Chinese (Simplified)"); }

  // -- inspector
  QString inspectorBack() const override { return QStringLiteral("Back to start"); }
  QString inspectorSettings() const override { return QStringLiteral("Settings"); }
  QString inspectorOpenAnotherFile() const override { return QStringLiteral("Open another file"); }
  QString inspectorReadingFile() const override { return QStringLiteral("Reading the file…"); }
  QString inspectorRunningOcr() const override { return QStringLiteral("Running on-device OCR…"); }
  QString inspectorSanitizingDocument() const override { return QStringLiteral("Sanitizing document…"); }
  QString inspectorRawCopied() const override { return QStringLiteral("Raw document copied to clipboard"); }
  QString inspectorNoText() const override { return QStringLiteral("This document has no text."); }
  QString inspectorRestoredCopied() const override { return QStringLiteral("Copied restored text to clipboard"); }
  QString inspectorIdleTagline() const override {
    return QStringLiteral("Privacy tool that strips personal data from documents — entirely offline, no cloud.");
  }
  QString inspectorChipOnDevice() const override { return QStringLiteral("100% On-Device"); }
  QString inspectorChipZeroTelemetry() const override { return QStringLiteral("Zero Telemetry"); }
  QString inspectorChipRamOnly() const override { return QStringLiteral("Processed in Memory"); }
  QString inspectorDropTitle() const override { return QStringLiteral("Drag and drop files here"); }
  QString inspectorDropText() const override {
    return QStringLiteral(
        "Drop a document on this window, or click Open File to browse. "
        "Supports PDF, DOCX, HTML, EPUB, TXT, MD, and images (OCR).");
  }
  QString inspectorOpenFile() const override { return QStringLiteral("Open File"); }
  QString inspectorSanitizeSample() const override { return QStringLiteral("Sanitize sample document"); }
  QString inspectorTrySampleTitle() const override { return QStringLiteral("Try Sample Document"); }
  QString inspectorTrySampleText() const override {
    return QStringLiteral("Test with a mock financial audit report containing PII to see instant redaction.");
  }
  QString inspectorBatchSanitize() const override { return QStringLiteral("Batch Sanitize"); }
  QString inspectorBatchText() const override {
    return QStringLiteral("Process multiple documents simultaneously and combine them into a single output.");
  }
  QString inspectorGuaranteesTitle() const override { return QStringLiteral("PRIVACY GUARANTEES"); }
  QString inspectorGuaranteeEngine() const override { return QStringLiteral("Native Engine"); }
  QString inspectorGuaranteeNoNetwork() const override { return QStringLiteral("No Network Calls"); }
  QString inspectorGuaranteeNoNetworkText() const override {
    return QStringLiteral("Zero cloud telemetry or data uploads");
  }
  QString inspectorGuaranteeRamOnly() const override { return QStringLiteral("Processed in Memory"); }
  QString inspectorGuaranteeRamOnlyText() const override {
    return QStringLiteral("Only OCR and Share write temporary files");
  }
  QString inspectorEngineFallback() const override {
    return QStringLiteral("Engine library not found: basic fallback detectors, text only");
  }
  QString inspectorEngineWithoutNames() const override {
    return QStringLiteral("Compiled on-device engine; name detection not included in this build");
  }
  QString inspectorEngineWithNames() const override { return QStringLiteral("Compiled on-device engine with NER"); }
  QString inspectorProcessing() const override { return QStringLiteral("Processing document"); }
  QString inspectorRetry() const override { return QStringLiteral("Retry"); }
  QString inspectorSaveMarkdown() const override { return QStringLiteral("Save .md"); }
  QString inspectorShare() const override { return QStringLiteral("Share..."); }
  QString inspectorAuditReport() const override { return QStringLiteral("Privacy Audit Report"); }
  QString inspectorNotebooklmExport() const override { return QStringLiteral("NotebookLM Export"); }
  QString inspectorOpenChatGpt() const override { return QStringLiteral("Open in ChatGPT"); }
  QString inspectorOpenClaude() const override { return QStringLiteral("Open in Claude"); }
  QString inspectorRestoreValues() const override { return QStringLiteral("Restore Original Values"); }
  QString inspectorExportShare() const override { return QStringLiteral("Export & Share"); }
  QString inspectorRedactionSummary() const override { return QStringLiteral("Redaction Summary"); }
  QString inspectorPreviousPart() const override { return QStringLiteral("Previous part"); }
  QString inspectorCopyPart() const override { return QStringLiteral("Copy this part"); }
  QString inspectorNextPart() const override { return QStringLiteral("Next part"); }
  QString inspectorCleanMarkdown() const override { return QStringLiteral("Clean Markdown"); }
  QString inspectorRawFile() const override { return QStringLiteral("Raw File"); }
  QString inspectorCopyRawText() const override { return QStringLiteral("Copy raw text"); }
  QString inspectorTargetTokenizer() const override { return QStringLiteral("Target tokenizer"); }
  QString inspectorTokenAnalytics() const override { return QStringLiteral("Token Analytics"); }
  QString inspectorKeep() const override { return QStringLiteral("Keep"); }
  QString inspectorCloseSheet() const override { return QStringLiteral("Close"); }
  QString inspectorRestoreIntro() const override {
    return QStringLiteral(
        "Paste the AI's answer here. The real values are substituted back "
        "on this computer — nothing leaves it.");
  }
  QString inspectorRestoreHint() const override { return QStringLiteral("Paste the AI answer…"); }
  QString inspectorRestoredText() const override { return QStringLiteral("Restored text"); }
  QString inspectorCopyRestoredText() const override { return QStringLiteral("Copy Restored Text"); }
  QString inspectorTokenizer(const QString& name) const override;
  QString inspectorErrorAnnouncement(const QString& message) const override;
  QString inspectorKeepValue(const QString& value) const override;
  QString inspectorResultLine(qint64 ms, int reductionPercent) const override;
  QString inspectorDroppedMany(const QString& opened, qint64 others,
                               const QString& batchShortcut) const override;

  // -- document formats (start page and onboarding)
  QString formatPdf() const override { return QStringLiteral("PDF"); }
  QString formatWord() const override { return QStringLiteral("Word (.docx)"); }
  QString formatSheets() const override { return QStringLiteral("Excel / CSV"); }
  QString formatOcr() const override { return QStringLiteral("OCR Scans"); }
  QString formatText() const override { return QStringLiteral("Markdown / Text"); }

  // -- export sheets
  QString exportOverwriteTitle(const QStringList& names) const override;
  QString exportOverwriteText(const QStringList& names, const QString& folder) const override;
  QString exportOverwriteCancel() const override { return QStringLiteral("Cancel"); }
  QString exportOverwrite() const override { return QStringLiteral("Overwrite"); }
  QString auditReportTitle() const override { return QStringLiteral("Privacy Audit Report"); }
  QString auditReportIntro() const override {
    return QStringLiteral(
        "A timestamped summary of what was found and removed in this document. "
        "Generated on-device; nothing is uploaded.");
  }
  QString auditReportDetailLevel() const override { return QStringLiteral("Detail level"); }
  QString auditReportDetailSummary() const override { return QStringLiteral("Summary"); }
  QString auditReportDetailMasked() const override { return QStringLiteral("Masked previews"); }
  QString auditReportDetailFull() const override { return QStringLiteral("Full values"); }
  QString auditReportFullValuesWarning() const override {
    return QStringLiteral(
        "Full values writes the original PII into the exported file. Anyone who obtains "
        "the file can read it.");
  }
  QString auditReportSavePdf() const override { return QStringLiteral("Save PDF"); }
  QString auditReportSaveMarkdown() const override { return QStringLiteral("Save Markdown"); }
  QString auditReportShare() const override { return QStringLiteral("Share"); }
  QString auditReportSaved() const override { return QStringLiteral("Report saved"); }
  QString notebooklmDefaultTitle() const override { return QStringLiteral("Sanitized document"); }
  QString notebooklmTitle() const override { return QStringLiteral("Export for NotebookLM"); }
  QString notebooklmIntro() const override {
    return QStringLiteral(
        "NotebookLM accepts up to 50 sources per notebook and 500,000 words per "
        "source, and large PDFs often fail to upload. This exports clean Markdown "
        "sources that fit every limit.");
  }
  QString notebooklmCountingWords() const override { return QStringLiteral("Counting words\u2026"); }
  QString notebooklmWordsPerSource() const override { return QStringLiteral("Words per source"); }
  // "475k (max)" is only a label; notebooklmStatsLargest quotes 500,000 as the limit.
  QString notebooklmLimitMax() const override { return QStringLiteral("475k (max)"); }
  QString notebooklmLimit100k() const override { return QStringLiteral("100k"); }
  QString notebooklmLimit50k() const override { return QStringLiteral("50k"); }
  QString notebooklmLimit25k() const override { return QStringLiteral("25k"); }
  QString notebooklmShareAll() const override { return QStringLiteral("Share All"); }
  QString notebooklmSaveAll() const override { return QStringLiteral("Save All to Folder"); }
  QString notebooklmFolderDialogTitle() const override {
    return QStringLiteral("Choose a folder for the NotebookLM sources");
  }
  QString notebooklmSingleSourceHint() const override {
    return QStringLiteral(
        "Fits in a single source \u2014 exported as one clean Markdown file "
        "that uploads reliably.");
  }
  QString notebooklmTooManySources() const override {
    return QStringLiteral(
        "Even merged, this needs more than the 50 sources a NotebookLM "
        "notebook allows. Split the set across two notebooks.");
  }
  QString notebooklmWrittenBefore(const QString& error, const QStringList& written) const override;

  // -- onboarding
  QString onboardingSkip() const override { return QStringLiteral("Skip"); }
  QString onboardingGetStarted() const override { return QStringLiteral("Get started"); }
  QString onboardingTitle() const override { return QStringLiteral("Sanitize before you share"); }
  QString onboardingNoCloudTitle() const override { return QStringLiteral("No Cloud Uploads"); }
  QString onboardingNoCloudText() const override {
    return QStringLiteral("All processing runs locally on your device CPU.");
  }
  QString onboardingRamOnlyTitle() const override { return QStringLiteral("Processed in Memory"); }
  QString onboardingRamOnlyText() const override {
    return QStringLiteral(
        "Documents are sanitized in memory. Only text recognition (OCR) writes a private temporary file, "
        "removed right after; Share puts its files in your cache folder.");
  }
  QString onboardingNoTelemetryTitle() const override { return QStringLiteral("Zero Telemetry"); }
  QString onboardingNoTelemetryText() const override {
    return QStringLiteral("No analytics, conversion trackers, or network SDKs.");
  }
  QString onboardingNoAccountTitle() const override { return QStringLiteral("No Account Needed"); }
  QString onboardingNoAccountText() const override {
    return QStringLiteral("Zero registration, zero logins, full privacy immediately.");
  }
  QString onboardingHowItWorks() const override { return QStringLiteral("How it works"); }
  QString onboardingPatternLibraryTitle() const override { return QStringLiteral("Built-in Pattern Library"); }
  QString onboardingPatternLibraryText() const override {
    return QStringLiteral(
        "Checksum-validated detectors for health, legal, and financial IDs \u2014 NPI, DEA, MRNs, court dockets, and "
        "account numbers. Toggle each one in Settings.");
  }
  QString onboardingChunkingTitle() const override { return QStringLiteral("Smart Auto-Chunking"); }
  QString onboardingChunkingText() const override {
    return QStringLiteral("Splits oversized documents on natural section boundaries automatically.");
  }
  QString onboardingIntro(bool findsNames) const override;
  QString onboardingStepTitle(int step) const override;
  QString onboardingStepText(int step) const override;

  // -- open-source licenses
  QString licensesIntro() const override {
    return QStringLiteral("Pellorin is built on these open-source components. Select one to read its notice.");
  }

  // -- feedback
  QString feedbackTitle() const override { return QStringLiteral("Send Feedback"); }
  QString feedbackSubjectHint() const override { return QStringLiteral("Brief summary"); }
  QString feedbackSubject() const override { return QStringLiteral("Subject"); }
  QString feedbackPatternNameHint() const override { return QStringLiteral("e.g. French Tax ID, Driver License"); }
  QString feedbackSampleHint() const override { return QStringLiteral("e.g. 12 34 567 890 123"); }
  QString feedbackPatternName() const override { return QStringLiteral("Pattern Name / Standard"); }
  QString feedbackSample() const override { return QStringLiteral("Sample Format or Regex"); }
  QString feedbackDetailsHint() const override {
    return QStringLiteral("Describe the issue, requested feature, or pattern context...");
  }
  QString feedbackDetails() const override { return QStringLiteral("Details"); }
  QString feedbackIncludeDevice() const override { return QStringLiteral("Include app version and OS details"); }
  QString feedbackZeroCloudNote() const override {
    return QStringLiteral("Zero-cloud guarantee: Your documents and private data are never included.");
  }
  QString feedbackCancel() const override { return QStringLiteral("Cancel"); }
  QString feedbackCopy() const override { return QStringLiteral("Copy to Clipboard"); }
  QString feedbackSend() const override { return QStringLiteral("Send via Email"); }
  QString feedbackNoMailProgram() const override {
    return QStringLiteral("Could not open email client. Feedback copied to clipboard.");
  }
  QString feedbackCopied(const QString& supportAddress) const override;

  // -- instant sanitize pop-up
  QString instantTitle() const override { return QStringLiteral("Instant Sanitize"); }
  QString instantDeepScan() const override { return QStringLiteral("Deep Scan"); }
  QString instantReplace() const override { return QStringLiteral("Replace in app"); }
  QString instantCopy() const override { return QStringLiteral("Copy sanitized text"); }
  QString instantClose() const override { return QStringLiteral("Close"); }
  // An em dash stands in for sanitized text that came out empty.
  QString instantEmptyText() const override { return QStringLiteral("\u2014"); }
  QString instantPasteFailed() const override {
    return QStringLiteral(
        "Automatic paste was not possible here \u2014 the sanitized text is on your clipboard, paste it manually.");
  }

  // -- actions
  QString actionsMarkdownCopied() const override { return QStringLiteral("Copied sanitized markdown to clipboard"); }
  QString actionsMarkdownSaved() const override { return QStringLiteral("Saved markdown file successfully"); }
  QString actionsAiAppNotOpened() const override {
    // Both failure texts tell the user where the text is, the clipboard, so no work is lost.
    return QStringLiteral("Could not open the AI app. The sanitized markdown is on your clipboard.");
  }
  QString actionsOpeningClaude() const override {
    return QStringLiteral("Copied to clipboard \u2014 opening Claude\u2026");
  }
  QString actionsOpeningChatGpt() const override {
    return QStringLiteral("Copied to clipboard \u2014 opening ChatGPT\u2026");
  }
  // A generic notice with no parameter; it does not name the screen.
  QString actionsScreenUnavailable() const override { return QStringLiteral("This screen is not available yet"); }
};

// The application's texts (English whatever the system locale).
[[nodiscard]] const AppLocalizations& l10n();

// Whether the application has texts for a locale: only English, after
// mapping deprecated language codes.
[[nodiscard]] bool isSupportedLocale(const QLocale& locale);

}  // namespace pellorin
