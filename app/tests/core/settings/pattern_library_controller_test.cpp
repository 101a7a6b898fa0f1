/*
 * Checks that the pattern library controller reads its overrides from the preference store on
 * first read and composes them over the sanitize configuration's PII mask. It also checks that
 * switch changes are written back as JSON text only when they change what is recorded. Each test
 * reaches the controller through patternLibraryProvider and checks the effect through
 * sanitizeConfigProvider. Stored text is compared as exact strings, so key order, array order and
 * spacing are all part of what is checked.
 */
#include "core/settings/pattern_library_controller.h"

#include <gtest/gtest.h>

#include "core/providers/app_providers.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::FakePlatform;

// Looks up a catalogue row by id, so the tests use the real row with its real bit; an unknown id
// throws, which gtest reports as a failure of the calling test.
const PatternCatalogEntry& entry(const char* id) {
  for (const PatternCatalogEntry& e : patternCatalog()) {
    if (e.id == QLatin1String(id)) return e;
  }
  throw std::logic_error("no catalogue entry");
}

class PatternLibraryControllerTest : public ::testing::Test {
 protected:
  // Gives an invalid QVariant when nothing was ever written under the key, which the tests use to
  // show that no write happened.
  QVariant stored() const { return platform.preferences->values.value(PatternLibraryController::kPreferenceKey); }
  // Reads the live mask from the configuration provider, so it reflects whatever composition the
  // controller has already applied.
  std::uint32_t mask() { return scope.read(sanitizeConfigProvider).value().piiMask; }

  // Declared before scope, so the fake platform is built before any provider is read and outlives
  // the scope.
  FakePlatform platform;
  ProviderScope scope;
};

TEST_F(PatternLibraryControllerTest, ComposesStoredOverridesOverTheMaskOnFirstRead) {
  platform.preferences->values.insert(PatternLibraryController::kPreferenceKey,
                                      QStringLiteral(R"({"enabled":[65536],"disabled":[32]})"));
  // The first read loads the stored overrides, so the mask gains bit 65536 and loses bit 32 before
  // any switch is touched.
  auto& library = scope.read(patternLibraryProvider);
  EXPECT_EQ(library.value(), (PatternLibraryState{{65536}, {32}}));
  EXPECT_EQ(mask(), (kDefaultPiiMask | 65536u) & ~32u);
}

TEST_F(PatternLibraryControllerTest, BadStoredTextMeansNoOverridesAndStaysStored) {
  platform.preferences->values.insert(PatternLibraryController::kPreferenceKey, QStringLiteral("[32]"));
  auto& library = scope.read(patternLibraryProvider);
  // A top-level array is not the stored shape, so it decodes to no overrides and the mask stays at
  // its default.
  EXPECT_EQ(library.value(), PatternLibraryState{});
  EXPECT_EQ(mask(), kDefaultPiiMask);
  // Merely reading the unusable text does not overwrite it.
  EXPECT_EQ(stored().toString(), QStringLiteral("[32]"));
}

TEST_F(PatternLibraryControllerTest, SwitchChangesRecordComposeAndStore) {
  auto& library = scope.read(patternLibraryProvider);
  // Turning ssn off records its bit 32 as disabled and clears it from the mask at once.
  library.setPatternEnabled(entry("ssn"), false);
  EXPECT_EQ(mask() & 32u, 0u);
  EXPECT_EQ(stored().toString(), QStringLiteral(R"({"enabled":[],"disabled":[32]})"));
  // Bit 65536 is not in the default mask (the later test shows a wish the mask already grants
  // stores nothing), so turning partial_mask on is recorded as enabled.
  library.setPatternEnabled(entry("partial_mask"), true);
  EXPECT_EQ(stored().toString(), QStringLiteral(R"({"enabled":[65536],"disabled":[32]})"));
  // Turning ssn back on moves 32 from disabled to enabled instead of dropping it; the arrays stay
  // sorted, so 32 comes before 65536.
  library.setPatternEnabled(entry("ssn"), true);
  EXPECT_EQ(stored().toString(), QStringLiteral(R"({"enabled":[32,65536],"disabled":[]})"));
  EXPECT_EQ(mask(), kDefaultPiiMask | 65536u);
}

TEST_F(PatternLibraryControllerTest, AWishTheMaskAlreadyGrantsOrARowWithoutBitStoresNothing) {
  auto& library = scope.read(patternLibraryProvider);
  library.setPatternEnabled(entry("email"), true);  // already on in the default mask
  // deep_scan and custom_rules have no mask bit, so switching them records nothing, and deepScan
  // stays false.
  library.setPatternEnabled(entry("deep_scan"), true);
  library.setPatternEnabled(entry("custom_rules"), false);
  EXPECT_EQ(library.value(), PatternLibraryState{});
  EXPECT_FALSE(stored().isValid());
  EXPECT_EQ(mask(), kDefaultPiiMask);
  EXPECT_FALSE(scope.read(sanitizeConfigProvider).value().deepScan);
}

TEST_F(PatternLibraryControllerTest, ASwitchChangeReappliesEveryOverrideOverTheCurrentMask) {
  platform.preferences->values.insert(PatternLibraryController::kPreferenceKey,
                                      QStringLiteral(R"({"enabled":[],"disabled":[32]})"));
  auto& library = scope.read(patternLibraryProvider);
  // A profile sets the mask afterwards without the overrides.
  scope.read(sanitizeConfigProvider).update([](const SanitizeConfig& c) { return c.copyWith({.piiMask = 155u | 32u}); });
  EXPECT_EQ(mask(), 155u | 32u);
  // Turning iban on recomposes every override over the current mask: (155|32) gains 64 and loses
  // the disabled 32 again, giving 155|64.
  library.setPatternEnabled(entry("iban"), true);
  EXPECT_EQ(mask(), 155u | 64u);
  // The profile controller's entry after restoring a profile.
  scope.read(sanitizeConfigProvider).update([](const SanitizeConfig& c) { return c.copyWith({.piiMask = kDefaultPiiMask}); });
  // Recomposes over whatever mask is current without changing the recorded overrides, so the
  // default mask loses 32 again.
  library.applyOverridesToConfig();
  EXPECT_EQ(mask(), kDefaultPiiMask & ~32u);
}

TEST_F(PatternLibraryControllerTest, DeepScanChangesTheConfigurationOnly) {
  auto& library = scope.read(patternLibraryProvider);
  // Deep scan is set in the configuration only; no preference is written for it.
  library.setDeepScan(true);
  EXPECT_TRUE(scope.read(sanitizeConfigProvider).value().deepScan);
  EXPECT_FALSE(stored().isValid());
}

TEST(PatternLibraryControllerWithoutStore, StillChangesTheConfiguration) {
  // Without a preference store, the switch still changes the mask.
  ProviderScope scope;  // no platform services registered
  auto& library = scope.read(patternLibraryProvider);
  library.setPatternEnabled(entry("ssn"), false);
  EXPECT_EQ(scope.read(sanitizeConfigProvider).value().piiMask & 32u, 0u);
}

}  // namespace
}  // namespace pellorin
