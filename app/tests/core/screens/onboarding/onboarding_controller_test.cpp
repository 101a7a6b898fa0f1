// Onboarding's stored completion flag: read once at start, written when the
// introduction is finished.
#include <gtest/gtest.h>

#include "core/screens/onboarding/onboarding_status.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

// The preferences key the controller reads at start and writes on completion.
const QString kKey = QStringLiteral("com.pellorin.onboarding_completed");

// Only a stored bool true counts as completed. A text "true", no stored value and no preferences
// service all leave onboarding needed.
TEST(OnboardingControllerTest, StoredValueDecidesAfterLoading) {
  struct Row {
    const char* what;
    QVariant stored;
    bool hasPreferences;
    OnboardingStatus expected;
  };
  const Row rows[] = {
      {"first launch", {}, true, OnboardingStatus::needed},
      {"stored false", false, true, OnboardingStatus::needed},
      {"stored true", true, true, OnboardingStatus::completed},
      {"a text is not a bool", QStringLiteral("true"), true, OnboardingStatus::needed},
      {"no preferences", {}, false, OnboardingStatus::needed},
  };
  for (const Row& row : rows) {
    testing::FakePreferences prefs;
    if (row.stored.isValid()) prefs.values.insert(kKey, row.stored);
    // The controller gets its preferences through a getter, which may return null.
    OnboardingController controller([&]() -> PreferencesService* { return row.hasPreferences ? &prefs : nullptr; });
    // Right after construction the status is loading. The stored value only applies after queued
    // events run.
    EXPECT_EQ(controller.value(), OnboardingStatus::loading) << row.what;
    testing::drainEvents();
    EXPECT_EQ(controller.value(), row.expected) << row.what;
  }
}

TEST(OnboardingControllerTest, CompletingWhileLoadingIsNeverUndone) {
  testing::FakePreferences prefs;
  prefs.values.insert(kKey, false);
  OnboardingController controller([&] { return &prefs; });
  // Completing before the load finishes sets completed and writes true at once. The queued load,
  // which would have read false, must not turn it back.
  controller.complete();
  EXPECT_EQ(controller.value(), OnboardingStatus::completed);
  EXPECT_EQ(prefs.values.value(kKey), QVariant(true));
  testing::drainEvents();
  EXPECT_EQ(controller.value(), OnboardingStatus::completed);
}

TEST(OnboardingControllerTest, CompletingWithoutPreferencesHoldsForTheRun) {
  // With no preferences to write to, completion is kept only in memory, so it lasts until the app
  // quits.
  OnboardingController controller([]() -> PreferencesService* { return nullptr; });
  testing::drainEvents();
  controller.complete();
  EXPECT_EQ(controller.value(), OnboardingStatus::completed);
}

}  // namespace
}  // namespace pellorin
