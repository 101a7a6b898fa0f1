#include <QVariantMap>

#include <gtest/gtest.h>

#include "core/services/ocr_language_controller.h"
#include "pellorin/app/ocr_languages.h"
#include "support/await_future.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

using pellorin::testing::spinUntil;

// Preferences kept in memory, with their types, as the platform's are.
class MemoryPreferences : public PreferencesService {
 public:
  QVariant value(const QString& key) const override { return values.value(key); }
  void setValue(const QString& key, const QVariant& value) override { values.insert(key, value); }
  void remove(const QString& key) override { values.remove(key); }
  QVariantMap values;
};

class OcrLanguagesTest : public ::testing::Test {
 protected:
  MemoryPreferences preferences;
  OcrLanguageController::PreferencesSource factory() {
    return [this] { return &preferences; };
  }
  void store(const QVariant& value) { preferences.setValue(OcrLanguageController::kPreferenceKey, value); }
  QVariant stored() const { return preferences.value(OcrLanguageController::kPreferenceKey); }
  // Lets the controller's deferred load run.
  static void settle() { spinUntil([] { return false; }, 30); }
};

TEST_F(OcrLanguagesTest, TheTableIsTheFifteenCodesInDialogOrder) {
  QStringList codes;
  for (const OcrLanguage& l : kOcrLanguages) codes.append(QString::fromUtf8(l.code.data(), qsizetype(l.code.size())));
  EXPECT_EQ(codes.join(u' '), QStringLiteral("eng heb ara rus deu fra spa por ita chi_sim jpn kor hin tha tur"));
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
      {"one code", QStringList{"deu"}, {"deu"}},
      {"not a list", QVariant(7), {"eng", "heb"}},
      {"unknown codes dropped, order kept", QStringList{"xyz", "chi_sim", "ENG", "ara"}, {"chi_sim", "ara"}},
      {"only unknown codes", QStringList{"xyz"}, {}},
      {"an empty list", QStringList{}, {"eng", "heb"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    preferences.values.clear();
    if (c.stored.isValid()) store(c.stored);
    OcrLanguageController controller(factory());
    EXPECT_EQ(controller.value(), (QStringList{"eng", "heb"})) << "the default stands until the load";
    settle();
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
    controller.setLanguages(c.given).waitForFinished();
    EXPECT_EQ(controller.value(), c.expected);
    EXPECT_EQ(stored().toStringList(), c.expected);
    settle();  // the deferred load must not undo the choice
    EXPECT_EQ(controller.value(), c.expected);
    OcrLanguageController nextRun(factory());
    settle();
    EXPECT_EQ(nextRun.value(), c.expected);
  }
}

TEST_F(OcrLanguagesTest, WithoutAPreferenceStoreTheChoiceLivesInMemory) {
  OcrLanguageController controller([] { return static_cast<PreferencesService*>(nullptr); });
  settle();
  EXPECT_EQ(controller.value(), (QStringList{"eng", "heb"}));
  controller.setLanguages({"kor"}).waitForFinished();
  EXPECT_EQ(controller.value(), QStringList{"kor"});
}

}  // namespace
}  // namespace pellorin
