#include "features/pattern_library/pattern_library_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/bridge/engine_facts.h"
#include "core/providers/app_providers.h"
#include "core/screens/inspector/inspector_providers.h"
#include "core/screens/inspector/sanitize_profile_controller.h"
#include "core/settings/pattern_library_controller.h"
#include "features/inspector/options_cards.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::FakePlatform;
using testing::waitUntil;

class PatternLibraryScreenTest : public ::testing::Test {
 protected:
  PatternLibraryScreenTest() {
    window.resize(1000, 800);
    screen = new PatternLibraryScreen(scope, [this](QWidget* context) { suggestedFrom << context; }, &window);
    screen->resize(window.size());
    window.show();
  }

  // The shown sections: their category and header count.
  QList<std::pair<int, QString>> sections() const {
    QList<std::pair<int, QString>> out;
    for (QWidget* header : screen->findChildren<QWidget*>(QStringLiteral("categoryHeader"))) {
      out.append({header->property("category").toInt(),
                  header->findChild<QLabel*>(QStringLiteral("categoryCount"))->text()});
    }
    return out;
  }
  QStringList rowIds() const {
    QStringList out;
    for (QWidget* row : screen->findChildren<QWidget*>(QStringLiteral("patternRow"))) {
      out << row->property("entryId").toString();
    }
    return out;
  }

  FakePlatform platform;
  ProviderScope scope;
  QWidget window;
  PatternLibraryScreen* screen;
  QList<QWidget*> suggestedFrom;
};

TEST_F(PatternLibraryScreenTest, StartsWithContactExpandedAndCountsEverySection) {
  EXPECT_EQ(rowIds(), (QStringList{"email", "phone", "ipv6", "ip"}));
  const bool deep = engineRecognisesNames(scope);
  const QList<std::pair<int, QString>> expected{
      {0, "4/4"}, {1, "3/3"}, {2, "17/17"}, {3, "2/3"}, {4, "1/1"}, {5, deep ? "0/3" : "0/2"}};
  EXPECT_EQ(sections(), expected);
}

// The app bar's action and the catalogue's suggestion row both reach the
// feedback form, over this page.
TEST_F(PatternLibraryScreenTest, BothSuggestionControlsOpenTheForm) {
  screen->findChild<QPushButton*>(QStringLiteral("suggestPatternAction"))->click();
  screen->toggleCategory(PatternCategory::aiAndCustom);
  QWidget* row = nullptr;
  for (QWidget* r : screen->findChildren<QWidget*>(QStringLiteral("patternRow"))) {
    if (r->property("entryId").toString() == QLatin1String("suggest_pattern")) row = r;
  }
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(row, Qt::LeftButton);  // the row acts once the click is over
  ASSERT_TRUE(waitUntil([&] { return suggestedFrom.size() == 2; }));
  EXPECT_EQ(suggestedFrom, (QList<QWidget*>{screen, screen}));
}

TEST_F(PatternLibraryScreenTest, SearchExpandsMatchingSectionsOnly) {
  screen->setSearchText(QStringLiteral("  SSN "));
  QList<int> shown;
  for (const auto& [category, count] : sections()) shown << category;
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_FALSE(shown.contains(0));
  EXPECT_TRUE(rowIds().contains(QStringLiteral("ssn")));
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("noMatchText")), nullptr);

  screen->setSearchText(QStringLiteral(" zebra crossing "));
  EXPECT_TRUE(sections().isEmpty());
  ASSERT_NE(screen->findChild<QLabel*>(QStringLiteral("noMatchText")), nullptr);
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("noMatchText"))->text(),
            QStringLiteral("No patterns match \"zebra crossing\""));
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("catalogFooter")), nullptr);
}

TEST_F(PatternLibraryScreenTest, ASwitchStoresTheOverrideAndTheRowFollowsTheMask) {
  screen->findChildren<ToggleSwitch*>(QStringLiteral("patternSwitch")).first()->click();  // email off
  ASSERT_TRUE(waitUntil([&] { return (scope.read(sanitizeConfigProvider).value().piiMask & 1u) == 0; }));
  EXPECT_EQ(platform.preferences->values.value(PatternLibraryController::kPreferenceKey).toString(),
            QStringLiteral(R"({"enabled":[],"disabled":[1]})"));
  ASSERT_TRUE(waitUntil([&] {
    return !screen->findChildren<ToggleSwitch*>(QStringLiteral("patternSwitch")).first()->isChecked();
  }));
  EXPECT_EQ(sections().first().second, QStringLiteral("3/4"));
}

}  // namespace
}  // namespace pellorin

namespace pellorin {
namespace {

// The stored overrides hold from start-up: composed over the default mask
// when no profile was saved, and over a restored profile's preset.
TEST(PatternLibraryAtStartUp, OverridesAreComposedWhenTheProfileIsRestored) {
  struct Row {
    QVariant savedProfile;
    std::uint32_t expected;
  };
  const Row rows[] = {
      {QVariant(), (kDefaultPiiMask | 65536u) & ~32u},
      {name(SanitizationProfile::developer), (155u | 65536u) & ~32u},
  };
  for (const Row& row : rows) {
    testing::FakePlatform platform;
    platform.preferences->values.insert(PatternLibraryController::kPreferenceKey,
                                        QStringLiteral(R"({"enabled":[65536],"disabled":[32]})"));
    if (row.savedProfile.isValid()) platform.preferences->values.insert(kSanitizeProfileKey, row.savedProfile);
    ProviderScope scope;
    scope.read(sanitizeProfileProvider);
    EXPECT_EQ(scope.read(sanitizeConfigProvider).value().piiMask, row.expected) << row.savedProfile.toString().toStdString();
  }
}

}  // namespace
}  // namespace pellorin
