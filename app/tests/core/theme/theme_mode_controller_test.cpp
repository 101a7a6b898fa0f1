/*
 * Checks that the theme mode controller shows system at once without waiting for the saved
 * preference, and takes the saved value once pending events have run. It also checks that the
 * controller writes the preference and signals a change only when the mode really changes, and
 * that a choice made before the saved value arrives is kept. Each row builds its own FakePlatform
 * and ProviderScope, so no stored value carries over between rows.
 */
#include "core/theme/theme_mode_controller.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::FakePlatform;
using testing::waitUntil;

TEST(ThemeModeController, LoadsTheSavedModeAfterStartingAsSystem) {
  struct Row {
    QVariant saved;
    ThemeMode expected;
  };
  // Only the exact texts light and dark are recognised; any other saved text, including a
  // different case, leaves system.
  const Row rows[] = {
      {QVariant(), ThemeMode::system},
      {QStringLiteral("light"), ThemeMode::light},
      {QStringLiteral("dark"), ThemeMode::dark},
      {QStringLiteral("sepia"), ThemeMode::system},
      {QStringLiteral("Dark"), ThemeMode::system},  // the stored text is matched exactly
  };
  for (const Row& row : rows) {
    FakePlatform platform;
    if (row.saved.isValid()) platform.preferences->values.insert(ThemeModeController::kPreferenceKey, row.saved);
    ProviderScope scope;
    auto& theme = scope.read(themeModeProvider);
    EXPECT_EQ(theme.value(), ThemeMode::system);  // the first frame never waits for the preference
    // The saved mode arrives asynchronously, so pending events must run before it can be seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(theme.value(), row.expected) << row.saved.toString().toStdString();
  }
}

TEST(ThemeModeController, SetThemeModeWritesThePreferenceOnlyOnChange) {
  FakePlatform platform;
  ProviderScope scope;
  auto& theme = scope.read(themeModeProvider);
  QCoreApplication::processEvents();
  int changes = 0;
  QObject::connect(&theme, &Listenable::changed, [&] { ++changes; });
  theme.setThemeMode(ThemeMode::dark);
  EXPECT_EQ(platform.preferences->values.value(ThemeModeController::kPreferenceKey).toString(), "dark");
  // Emptying the store lets the second, unchanged call show that it writes nothing and emits no
  // further change.
  platform.preferences->values.clear();
  theme.setThemeMode(ThemeMode::dark);
  EXPECT_TRUE(platform.preferences->values.isEmpty());
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace pellorin

namespace pellorin {
namespace {

TEST(ThemeModeController, AChoiceMadeBeforeTheSavedModeIsReadWins) {
  testing::FakePlatform platform;
  platform.preferences->values.insert(ThemeModeController::kPreferenceKey, QStringLiteral("light"));
  ProviderScope scope;
  auto& theme = scope.read(themeModeProvider);
  // The choice comes before events run, so the pending load of light must not replace it, and the
  // store ends up holding dark.
  theme.setThemeMode(ThemeMode::dark);
  QCoreApplication::processEvents();
  EXPECT_EQ(theme.value(), ThemeMode::dark);
  EXPECT_EQ(platform.preferences->values.value(ThemeModeController::kPreferenceKey).toString(), "dark");
}

}  // namespace
}  // namespace pellorin
