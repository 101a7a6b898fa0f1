/*
 * Tests the OCR language table and OcrLanguageController, which keeps a list of supported codes in
 * a QSettings ini file inside a temporary folder. Each controller gets a factory that opens a new
 * QSettings on the same path, so a test can write a value before a controller loads it and can
 * read back what a controller stored. A controller reports the default at once and takes the
 * stored value only after its deferred load, so settle() sits between building a controller and
 * checking what it loaded.
 */
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/services/ocr_language_controller.h"
#include "core/services/ocr_languages.h"
#include "support/await_future.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

using pellorin::testing::spinUntil;

class OcrLanguagesTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString iniPath() const { return dir.filePath(QStringLiteral("prefs.ini")); }
  OcrLanguageController::SettingsFactory factory() const {
    // The path is captured by value, so every QSettings the controller opens points at the same
    // ini file while the fixture's folder lives.
    return [path = iniPath()] { return std::make_unique<QSettings>(path, QSettings::IniFormat); };
  }
  void store(const QVariant& value) const {
    QSettings s(iniPath(), QSettings::IniFormat);
    s.setValue(OcrLanguageController::kPreferenceKey, value);
  }
  // Opens its own QSettings, so it sees what any controller wrote to the file.
  QVariant stored() const { return QSettings(iniPath(), QSettings::IniFormat).value(OcrLanguageController::kPreferenceKey); }
  // Lets the controller's deferred load run.
  static void settle() { spinUntil([] { return false; }, 30); }
};

TEST_F(OcrLanguagesTest, TheTableIsTheFifteenCodesInDialogOrder) {
  QStringList codes;
  for (const OcrLanguage& l : kOcrLanguages) codes.append(QString::fromUtf8(l.code.data(), qsizetype(l.code.size())));
  EXPECT_EQ(codes.join(u' '), QStringLiteral("eng heb ara rus deu fra spa por ita chi_sim jpn kor hin tha tur"));
  // The default pair is the first two codes of the table.
  EXPECT_EQ(defaultOcrLanguages(), (QStringList{"eng", "heb"}));
}

TEST_F(OcrLanguagesTest, LoadingKeepsTheSupportedStoredCodes) {
  const struct {
    const char* name;
    QVariant stored;
    QStringList expected;
  } cases[] = {
      {"nothing stored", QVariant(), {"eng", "heb"}},
      {"a list", QStringList{"tha", "eng"}, {"tha", "eng"}},
      {"one code (read back as a plain string)", QStringList{"deu"}, {"deu"}},
      {"unknown codes dropped, order kept", QStringList{"xyz", "chi_sim", "ENG", "ara"}, {"chi_sim", "ara"}},
      {"only unknown codes", QStringList{"xyz"}, {}},
      {"an empty list", QStringList{}, {"eng", "heb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no file, so nothing stored by an earlier case leaks into the next
    // load.
    QFile::remove(iniPath());
    // An invalid QVariant marks the case where the key is never written.
    if (c.stored.isValid()) store(c.stored);
    OcrLanguageController controller(factory());
    EXPECT_EQ(controller.value(), (QStringList{"eng", "heb"})) << "the default stands until the load";
    settle();
    // Loading keeps the stored order and drops codes not in the table, matching letter case
    // exactly, so "ENG" goes. A stored list whose codes are all unknown loads as empty, while a
    // missing or empty list loads as the default.
    EXPECT_EQ(controller.value(), c.expected);
  }
}

TEST_F(OcrLanguagesTest, SetLanguagesKeepsSupportedCodesAndStoresThem) {
  const struct {
    const char* name;
    QStringList given;
    QStringList expected;
  } cases[] = {
      {"supported codes in the given order", {"tur", "eng", "xyz"}, {"tur", "eng"}},
      {"only unknown codes give the default", {"xyz"}, {"eng", "heb"}},
      {"nothing gives the default", {}, {"eng", "heb"}},
      {"one code", {"jpn"}, {"jpn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OcrLanguageController controller(factory());
    // Awaited so that the ini read just below already holds the choice.
    controller.setLanguages(c.given).waitForFinished();
    // Unlike loading, giving only unknown codes or none falls back to the default.
    EXPECT_EQ(controller.value(), c.expected);
    EXPECT_EQ(stored().toStringList(), c.expected);
    settle();  // the deferred load must not undo the choice
    EXPECT_EQ(controller.value(), c.expected);
    // A second controller on the same file plays the next run, which must load the saved choice.
    OcrLanguageController nextRun(factory());
    settle();
    EXPECT_EQ(nextRun.value(), c.expected);
  }
}

TEST_F(OcrLanguagesTest, AStoreThatCannotBeWrittenKeepsTheChoiceInMemory) {
  // A plain file takes the name the settings would need as a folder, so the ini beneath it can
  // never be created.
  const QString blocked = dir.filePath(QStringLiteral("not-a-folder"));
  QFile f(blocked);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  OcrLanguageController controller(
      [blocked] { return std::make_unique<QSettings>(blocked + QStringLiteral("/prefs.ini"), QSettings::IniFormat); });
  settle();
  EXPECT_EQ(controller.value(), (QStringList{"eng", "heb"}));
  controller.setLanguages({"kor"}).waitForFinished();
  // The choice holds in memory even though it could not be saved.
  EXPECT_EQ(controller.value(), QStringList{"kor"});
}

}  // namespace
}  // namespace pellorin
