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
    EXPECT_GT(e.text.size(), 100) << e.packages.join(", ").toStdString();
    EXPECT_FALSE(e.text.contains("@@notice@@"));
  }
  for (const char* library : {"Qt 6", "PCRE2", "ICU", "libzip", "pugixml", "Poppler", "Tesseract OCR", "ONNX Runtime",
                              "FreeXL", "libxml2"}) {
    EXPECT_TRUE(names.contains(QString::fromUtf8(library))) << library;
  }
  const QList<LicenseEntry> all = allLicenseEntries();
  ASSERT_GT(all.size(), embedded.size());
  EXPECT_EQ(all.back().packages, embedded.back().packages);
  EXPECT_EQ(all.front().packages, registeredLicenses().front().packages);
}

TEST(LicensesPage, ShowsTheSelectedNotice) {
  LicensesPage page;
  ASSERT_GT(page.list()->count(), 10);
  page.list()->setCurrentRow(page.list()->count() - 1);
  EXPECT_EQ(page.text()->toPlainText(), allLicenseEntries().back().text);
}

}  // namespace
}  // namespace pellorin::settings
