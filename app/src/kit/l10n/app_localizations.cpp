/*
 * Builds the English texts that take numbers, names or a choice, and holds the single instance
 * that l10n() returns. Every number goes through AppLocalizations::number, which always formats
 * with the US English locale, so 32000 reads "32,000" on any system. Plural forms are chosen by
 * comparing the count with exactly 1, and the helper counted covers the common "1 word" / "3
 * words" case. The English object is a function-local static, built on the first call and returned
 * by reference after that.
 */
#include "kit/l10n/app_localizations.h"

namespace pellorin {
namespace {

// A short alias used by every formatter below that is defined outside the class body.
QString n(qint64 v) { return AppLocalizations::number(v); }

// "1 file" / "3 files".
QString counted(qint64 v, const QString& one, const QString& other) {
  // Only exactly 1 takes the singular; 0 and negative counts take the plural. counted(0, "file",
  // "files") gives "0 files", and counted(1500, ...) gives "1,500 files".
  return v == 1 ? QStringLiteral("1 ") + one : n(v) + QLatin1Char(' ') + other;
}

}  // namespace

QString AppLocalizations::number(qint64 v) {
  // The locale object is built once, on the first call. The fixed locale keeps grouping
  // independent of the user's settings: 1234567 becomes "1,234,567" even where the system would
  // write "1.234.567".
  static const QLocale english(QLocale::English, QLocale::UnitedStates);
  return english.toString(v);
}

QString AppLocalizationsEn::chunkCopied(int part, int total) const {
  // The two-argument arg fills %1 and %2 in one pass, and both numbers are grouped first. (1000,
  // 1200) gives "Copied part 1,000 of 1,200".
  return QStringLiteral("Copied part %1 of %2").arg(n(part), n(total));
}
QString AppLocalizationsEn::partOfChunk(int part, int total) const {
  return QStringLiteral("Part %1 of %2").arg(n(part), n(total));
}
QString AppLocalizationsEn::chunksLabel(int v) const { return n(v) + QStringLiteral(" Chunks"); }
QString AppLocalizationsEn::executionTimeMs(qint64 v) const { return n(v) + QStringLiteral("ms"); }
QString AppLocalizationsEn::redactions(int v) const { return n(v) + QStringLiteral(" Redactions"); }
QString AppLocalizationsEn::tokensAdded(qint64 v) const { return QStringLiteral("+%1 tokens (tags/PII)").arg(n(v)); }
QString AppLocalizationsEn::savedTokens(qint64 v) const { return QStringLiteral("Saved %1 tokens").arg(n(v)); }
// The "%" after %1 is plain text, not a placeholder, so 15 gives "+15% formatted".
QString AppLocalizationsEn::percentExpanded(int v) const { return QStringLiteral("+%1% formatted").arg(n(v)); }
QString AppLocalizationsEn::percentCompressed(int v) const { return QStringLiteral("%1% compressed").arg(n(v)); }
QString AppLocalizationsEn::togglesPatternLibraryCount(int on, int total) const {
  return QStringLiteral("%1/%2").arg(n(on), n(total));
}
QString AppLocalizationsEn::findingsReviewTitle(int v) const {
  // The count is grouped before the noun is chosen: 2500 gives "2,500 values redacted".
  return n(v) + (v == 1 ? QStringLiteral(" value redacted") : QStringLiteral(" values redacted"));
}
QString AppLocalizationsEn::findingsReviewEntry(int v) const {
  return QStringLiteral("Review %1 redacted %2").arg(n(v), v == 1 ? QStringLiteral("value") : QStringLiteral("values"));
}
QString AppLocalizationsEn::instantRedactionsLabel(int v) const {
  // Three cases where findingsReviewTitle has two. 0 gives a no-finding sentence instead of a
  // count, 1 gives the singular, and any other value gives the grouped plural.
  if (v == 0) return QStringLiteral("No PII found");
  if (v == 1) return QStringLiteral("1 value redacted");
  return n(v) + QStringLiteral(" values redacted");
}
QString AppLocalizationsEn::batchSelectedFiles(int v) const {
  return n(v) + (v == 1 ? QStringLiteral(" file selected") : QStringLiteral(" files selected"));
}
QString AppLocalizationsEn::notebooklmSavedCount(int v) const {
  // Only the noun follows the count: 1 gives "Saved 1 file", and 4 gives "Saved 4 files".
  return QStringLiteral("Saved ") + counted(v, QStringLiteral("file"), QStringLiteral("files"));
}
QString AppLocalizationsEn::notebooklmStatsSources(int v) const {
  return QStringLiteral("Exports ") + counted(v, QStringLiteral("source"), QStringLiteral("sources")) +
         QStringLiteral(" for NotebookLM");
}
QString AppLocalizationsEn::notebooklmStatsMerged(int documents, int sources) const {
  // documents is always followed by "documents", and only sources goes through counted. (5, 1)
  // gives "5 documents merged into 1 source".
  return n(documents) + QStringLiteral(" documents merged into ") +
         counted(sources, QStringLiteral("source"), QStringLiteral("sources"));
}
QString AppLocalizationsEn::notebooklmStatsWords(qint64 v) const {
  return counted(v, QStringLiteral("word"), QStringLiteral("words")) + QStringLiteral(" in the sanitized document");
}
QString AppLocalizationsEn::notebooklmStatsLargest(qint64 v) const {
  // A source's count takes in the title line the export puts on top of it,
  // so it can pass the document's own count: say so.
  return QStringLiteral("Largest source: %1 words with its title line (NotebookLM limit: 500,000)").arg(n(v));
}
QString AppLocalizationsEn::settingsCrashLogCount(int v) const {
  // 1 gives "1 crash entry recorded", and 3 gives "3 crash entries recorded".
  return QStringLiteral("%1 crash %2 recorded").arg(n(v), v == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
}
QString AppLocalizationsEn::settingsChunkBudgetValue(qint64 v) const {
  // The same rule as counted, written out. 1 gives "1 token", and 32000 gives "32,000 tokens".
  return v == 1 ? QStringLiteral("1 token") : n(v) + QStringLiteral(" tokens");
}
QString AppLocalizationsEn::settingsAppVersion(const QString& version) const {
  return QStringLiteral("Pellorin v") + version;
}
QString AppLocalizationsEn::patternLibraryNoMatches(const QString& query) const {
  // The query is put inside straight double quotes exactly as typed.
  return QStringLiteral("No patterns match \"%1\"").arg(query);
}
QString AppLocalizationsEn::a11yOnboardingPage(int page, int total) const {
  return QStringLiteral("Page %1 of %2").arg(n(page), n(total));
}
QString AppLocalizationsEn::findingsReviewHint() const {
  return QStringLiteral(
      "Spotted a false positive? Keep the value to exclude it from this and every later run until Pellorin quits. "
      "Values stay on your device.");
}
QString AppLocalizationsEn::customRulesDefinedCount(int v) const {
  return QStringLiteral("Defined Rules (%1)").arg(n(v));
}
QString AppLocalizationsEn::customRulesEditorMatches(int v) const {
  return counted(v, QStringLiteral("match"), QStringLiteral("matches"));
}
QString AppLocalizationsEn::customRulesRuleAdded(const QString& name) const {
  return QStringLiteral("Rule \"%1\" added").arg(name);
}
QString AppLocalizationsEn::customRulesRuleUpdated(const QString& name) const {
  return QStringLiteral("Rule \"%1\" updated").arg(name);
}
QString AppLocalizationsEn::customRulesRuleDeleted(const QString& name) const {
  return QStringLiteral("Rule \"%1\" deleted").arg(name);
}
QString AppLocalizationsEn::settingsHotkeySubtitle(const QString& shortcut) const {
  return QStringLiteral("Sanitize selected text anywhere with ") + shortcut;
}
QString AppLocalizationsEn::settingsCrashLogShareNote(const QString& supportAddress) const {
  // A subject line, then a line break, then the request to email the log to the given address.
  return QStringLiteral("Subject: Pellorin crash log\nPlease email this log to ") + supportAddress;
}

QString AppLocalizationsEn::inspectorTokenizer(const QString& name) const {
  // The name is followed by two spaces and a down-pointing triangle, so "base" gives "Tokenizer:
  // base  ▾".
  return QStringLiteral("Tokenizer: %1  ▾").arg(name);
}
QString AppLocalizationsEn::inspectorErrorAnnouncement(const QString& message) const {
  return QStringLiteral("Error. ") + message;
}
QString AppLocalizationsEn::inspectorKeepValue(const QString& value) const { return QStringLiteral("Keep ") + value; }
QString AppLocalizationsEn::inspectorResultLine(qint64 ms, int reductionPercent) const {
  // A grown output shows its growth as "+N%" rather than "--N%", and an
  // unchanged count no sign at all (not "-0%").
  if (reductionPercent == 0) return QStringLiteral("%1ms • 0% tokens").arg(n(ms));
  // A positive value means fewer tokens: (120, 25) gives "120ms • -25% tokens". For -10 the sign
  // is flipped before formatting, which gives "120ms • +10% tokens".
  return reductionPercent > 0 ? QStringLiteral("%1ms • -%2% tokens").arg(n(ms), n(reductionPercent))
                              : QStringLiteral("%1ms • +%2% tokens").arg(n(ms), n(-reductionPercent));
}
QString AppLocalizationsEn::inspectorDroppedMany(const QString& opened, qint64 others,
                                                 const QString& batchShortcut) const {
  // The multi-argument arg substitutes in one pass, so a file name containing "%2" is kept as it
  // is. Exactly 1 other gives "file was", and any other count gives "files were". ("a.pdf", 2,
  // ...) reads "Opened a.pdf only; 2 other files were not read. ...".
  return QStringLiteral("Opened %1 only; %2 other %3 not read. To sanitize several files together, use Batch "
                        "Sanitize (%4).")
      .arg(opened, n(others), others == 1 ? QStringLiteral("file was") : QStringLiteral("files were"), batchShortcut);
}

QString AppLocalizationsEn::notebooklmWrittenBefore(const QString& error, const QStringList& written) const {
  // The names are joined with ", " and the sentence ends with a period. ("Disk full.", ["a.md",
  // "b.md"]) gives "Disk full. Written before it: a.md, b.md.". An empty list leaves nothing
  // between the colon and the period.
  return error + QStringLiteral(" Written before it: ") + written.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString AppLocalizationsEn::onboardingIntro(bool findsNames) const {
  // Names are promised only with an engine that has a name model.
  return findsNames ? QStringLiteral(
                          "Pellorin removes emails, phone numbers, names, health & financial IDs, and secrets from "
                          "your documents before you paste them into an AI chatbot.")
                    : QStringLiteral(
                          "Pellorin removes emails, phone numbers, health & financial IDs, and secrets from your "
                          "documents before you paste them into an AI chatbot. Name detection is not included in "
                          "this build.");
}
QString AppLocalizationsEn::onboardingStepTitle(int step) const {
  // step indexes a table of four entries, so the caller keeps it between 0 and 3. The texts' step
  // order must stay the same as in onboardingStepText.
  static const char* const titles[] = {"Share or open a document", "Review the findings", "Copy the clean text",
                                       "Export an audit report"};
  return QString::fromUtf8(titles[step]);
}
QString AppLocalizationsEn::onboardingStepText(int step) const {
  static const char* const texts[] = {
      "PDF, DOCX, Excel, CSV, HTML, EPUB, TXT, or images \u2014 everything is processed 100% on your device.",
      "Emails, cards, SSNs, health & legal IDs, court dockets, and secrets are highlighted. Keep false positives "
      "with one-click allowlisting.",
      "Paste clean text or realistic pseudonyms into ChatGPT/Claude. Restore real names on-device anytime.",
      "A timestamped Privacy Audit Report shows exactly what was found and removed \u2014 save it as PDF or "
      "Markdown, generated 100% on your device."};
  // fromUtf8 decodes the narrow literals, so the em dash escapes above come out right only when
  // narrow literals are stored as UTF-8.
  return QString::fromUtf8(texts[step]);
}

QString AppLocalizationsEn::exportOverwriteTitle(const QStringList& names) const {
  // Exactly one name shows the name itself. Any other size, 0 included, shows the grouped count,
  // such as "Overwrite 3 files?".
  if (names.size() == 1) return QStringLiteral("Overwrite %1?").arg(names.first());
  return QStringLiteral("Overwrite %1 files?").arg(n(static_cast<int>(names.size())));
}
QString AppLocalizationsEn::exportOverwriteText(const QStringList& names, const QString& folder) const {
  // With one name, only the folder appears, in curly quotes. With several, the names follow the
  // folder, joined by ", ".
  if (names.size() == 1) {
    return QStringLiteral("A file with this name already exists in \u201c%1\u201d. Do you want to replace it?").arg(folder);
  }
  return QStringLiteral("Files with these names already exist in \u201c%1\u201d: %2. Do you want to replace them?")
      .arg(folder, names.join(QStringLiteral(", ")));
}
QString AppLocalizationsEn::feedbackCopied(const QString& supportAddress) const {
  return QStringLiteral("Feedback copied to clipboard. Please email to ") + supportAddress;
}

const AppLocalizations& l10n() {
  // A function-local static: C++ initialises it once, on the first call, even when threads race,
  // and the same object is returned every time.
  static const AppLocalizationsEn english;
  return english;
}

// Only the language is compared, so English for any country or script counts as supported.
bool isSupportedLocale(const QLocale& locale) {
  // QLocale already maps deprecated codes ("iw" -> Hebrew, "in" -> Indonesian).
  return locale.language() == QLocale::English;
}

}  // namespace pellorin
