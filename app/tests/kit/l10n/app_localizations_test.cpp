/*
 * Checks that every message from l10n() comes out in English, with the singular or plural form
 * picked by its count and large numbers grouped with commas. It also checks that this output stays
 * the same after the process-wide default QLocale is switched to Hebrew. isSupportedLocale must
 * reject Hebrew under both of its language codes and accept British English. Each test gathers its
 * cases in a table and compares them in one loop.
 */
#include "kit/l10n/app_localizations.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

#include "support/qt_printers.h"

namespace pellorin {
namespace {

TEST(AppLocalizations, MessagesFollowTheEnglishPluralRule) {
  // The reference is bound once, and every row's actual string is computed while the array is
  // initialised, before any comparison runs.
  const AppLocalizations& t = l10n();
  struct Row {
    QString actual;
    const char* expected;
  };
  // Rows pair a count of 1 with other counts so each message shows both forms, and counts of four
  // or more digits show the comma separator, 32000 becoming "32,000". Zero is handled per message:
  // instantRedactionsLabel(0) gives its own wording, while batchSelectedFiles(0) takes the plural.
  // inspectorResultLine flips the sign of its second argument: 42 shows as -42%, -15 as +15%.
  const Row rows[] = {
      {t.instantRedactionsLabel(0), "No PII found"},
      {t.instantRedactionsLabel(1), "1 value redacted"},
      {t.instantRedactionsLabel(7), "7 values redacted"},
      {t.settingsChunkBudgetValue(32000), "32,000 tokens"},
      {t.settingsChunkBudgetValue(1), "1 token"},
      {t.chunkCopied(2, 5), "Copied part 2 of 5"},
      {t.partOfChunk(1, 3), "Part 1 of 3"},
      {t.chunksLabel(4), "4 Chunks"},
      {t.executionTimeMs(1250), "1,250ms"},
      {t.redactions(12), "12 Redactions"},
      {t.tokensAdded(40), "+40 tokens (tags/PII)"},
      {t.savedTokens(1200), "Saved 1,200 tokens"},
      {t.percentExpanded(3), "+3% formatted"},
      {t.percentCompressed(18), "18% compressed"},
      {t.togglesPatternLibraryCount(12, 30), "12/30"},
      {t.findingsReviewTitle(1), "1 value redacted"},
      {t.findingsReviewTitle(3), "3 values redacted"},
      {t.findingsReviewEntry(1), "Review 1 redacted value"},
      {t.findingsReviewEntry(2), "Review 2 redacted values"},
      {t.batchSelectedFiles(1), "1 file selected"},
      {t.batchSelectedFiles(0), "0 files selected"},
      {t.notebooklmSavedCount(1), "Saved 1 file"},
      {t.notebooklmSavedCount(4), "Saved 4 files"},
      {t.notebooklmStatsSources(1), "Exports 1 source for NotebookLM"},
      {t.notebooklmStatsMerged(6, 2), "6 documents merged into 2 sources"},
      {t.notebooklmStatsMerged(2, 1), "2 documents merged into 1 source"},
      {t.notebooklmStatsWords(1), "1 word in the sanitized document"},
      {t.notebooklmStatsWords(25000), "25,000 words in the sanitized document"},
      {t.notebooklmStatsLargest(480000), "Largest source: 480,000 words with its title line (NotebookLM limit: 500,000)"},
      {t.settingsCrashLogCount(1), "1 crash entry recorded"},
      {t.settingsCrashLogCount(3), "3 crash entries recorded"},
      {t.settingsAppVersion("0.1.0"), "Pellorin v0.1.0"},
      {t.patternLibraryNoMatches("iban"), "No patterns match \"iban\""},
      {t.a11yOnboardingPage(2, 4), "Page 2 of 4"},
      {t.appTitle(), "Pellorin"},
      {t.inspectorResultLine(1250, 42), "1,250ms • -42% tokens"},
      {t.inspectorResultLine(8, -15), "8ms • +15% tokens"},
      {t.inspectorResultLine(8, 0), "8ms • 0% tokens"},  // no change has no sign
      {t.inspectorDroppedMany("a.pdf", 1, "Ctrl+B"),
       "Opened a.pdf only; 1 other file was not read. To sanitize several files together, use Batch Sanitize "
       "(Ctrl+B)."},
      {t.inspectorDroppedMany("a.pdf", 1200, "Ctrl+B"),
       "Opened a.pdf only; 1,200 other files were not read. To sanitize several files together, use Batch Sanitize "
       "(Ctrl+B)."},
  };
  // The expected text is decoded as UTF-8 so non-ASCII characters, such as the bullet in the
  // inspector line, compare as the same code points the QString holds.
  for (const Row& r : rows) EXPECT_EQ(r.actual, QString::fromUtf8(r.expected));
}

TEST(AppLocalizations, AHebrewSystemLocaleStillGetsEnglish) {
  // The default QLocale is copied here so it can be put back at the end. setDefault changes the
  // whole process, so later tests would otherwise run under Hebrew. Only EXPECT checks come before
  // the restore, so it runs even when one of them fails.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Hebrew, QLocale::Israel));
  // The budget text keeps its English wording and comma grouping, so it does not follow the new
  // default locale.
  EXPECT_EQ(l10n().settingsChunkBudgetValue(32000), "32,000 tokens");
  EXPECT_FALSE(isSupportedLocale(QLocale(QLocale::Hebrew)));
  EXPECT_FALSE(isSupportedLocale(QLocale(QStringLiteral("iw"))));  // the old code for Hebrew
  EXPECT_TRUE(isSupportedLocale(QLocale(QStringLiteral("en_GB"))));
  QLocale::setDefault(saved);
}

}  // namespace
}  // namespace pellorin
