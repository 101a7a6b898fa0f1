/*
 * Checks the licence notices built into the program and the page that lists them.
 * embeddedLicenseNotices gives the fixed list, and allLicenseEntries(model) adds a name-model
 * notice in front of it only when asked to. LicensesPage(false) lists those entries and shows the
 * text of whichever row is current.
 */
#include "features/settings/licenses_page.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>

namespace pellorin::settings {
namespace {

TEST(LicenseNotices, TheBuildEmbedsEveryLinkedLibraryAfterTheRegisteredNotices) {
  const QList<LicenseEntry> embedded = embeddedLicenseNotices();
  QStringList names;
  for (const LicenseEntry& e : embedded) {
    names += e.packages;
    // More than 100 characters and no leftover placeholder token, so a notice whose text was never
    // filled in fails here.
    EXPECT_GT(e.text.size(), 100) << e.packages.join(", ").toStdString();
    EXPECT_FALSE(e.text.contains("@@notice@@"));
  }
  for (const char* library : {"Qt 6", "PCRE2", "ICU", "libzip", "Poppler", "Tesseract OCR", "ONNX Runtime",
                              "FreeXL", "libxml2"}) {
    EXPECT_TRUE(names.contains(QString::fromUtf8(library))) << library;
  }
  // Counted so that adding the model's entry never repeats this library.
  EXPECT_EQ(names.count(QStringLiteral("ONNX Runtime")), 1) << "listed once";
}

// The model's notice leads the list only when the engine carries a model;
// a build configured without one lists none.
TEST(LicenseNotices, TheNameModelIsListedOnlyWhenTheEngineCarriesOne) {
  const QList<LicenseEntry> embedded = embeddedLicenseNotices();
  for (const bool model : {false, true}) {
    SCOPED_TRACE(model);
    const QList<LicenseEntry> all = allLicenseEntries(model);
    // Exactly one extra entry when a model is present, placed at the front, while the last entry
    // stays the same in both cases.
    ASSERT_EQ(all.size(), embedded.size() + (model ? 1 : 0));
    EXPECT_EQ(all.back().packages, embedded.back().packages);
    EXPECT_EQ(all.front().packages.contains(QStringLiteral("Name recognition model")), model);
    QStringList names;
    for (const LicenseEntry& e : all) names += e.packages;
    EXPECT_EQ(names.count(QStringLiteral("ONNX Runtime")), 1);
  }
}

TEST(LicensesPage, ShowsTheSelectedNotice) {
  LicensesPage page(false);
  ASSERT_GT(page.list()->count(), 10);
  // The page was built with false, so its last row must match the last entry of
  // allLicenseEntries(false).
  page.list()->setCurrentRow(page.list()->count() - 1);
  EXPECT_EQ(page.text()->toPlainText(), allLicenseEntries(false).back().text);
}

}  // namespace
}  // namespace pellorin::settings
