/*
 * Tests the sanitization presets. applyTo overwrites only a preset's own fields in a config, and
 * matchOf recognises a config as a preset whenever those fields agree, whatever the other fields
 * hold.
 */
#include <gtest/gtest.h>

#include "shared/models/sanitize_profile.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// The base turns scrubPii off and sets fields outside the presets. Each profile must switch
// scrubPii back on while keeping the layout, tokenizer, chunk budget and allowlist from the base.
TEST(SanitizeProfileTest, ApplyingAProfileMakesItTheMatchAndKeepsUnrelatedFields) {
  const SanitizeConfig base = SanitizeConfig{}.copyWith({.scrubPii = false,
                                                         .normalizeLayout = false,
                                                         .tokenizer = TokenizerType::claude,
                                                         .chunkBudget = 500,
                                                         .allowlist = QStringList{QStringLiteral("Acme")}});
  for (SanitizationProfile p : kAllProfiles) {
    SCOPED_TRACE(name(p).toStdString());
    const SanitizeConfig applied = applyTo(p, base);
    EXPECT_EQ(matchOf(applied), p);
    EXPECT_TRUE(applied.scrubPii);
    EXPECT_FALSE(applied.normalizeLayout);
    EXPECT_EQ(applied.tokenizer, TokenizerType::claude);
    EXPECT_EQ(applied.chunkBudget, 500);
    EXPECT_EQ(applied.allowlist, base.allowlist);
  }
  EXPECT_EQ(applyTo(SanitizationProfile::developer, base).piiMask, 155u);
  EXPECT_TRUE(applyTo(SanitizationProfile::gdpr, base).wrapXml);
}

// A default config matches standard; changing scrubPii, the mask or pseudonymize breaks the match.
TEST(SanitizeProfileTest, MatchOf) {
  const SanitizeConfig standard;
  EXPECT_EQ(matchOf(standard), SanitizationProfile::standard);
  EXPECT_EQ(matchOf(standard.copyWith({.scrubPii = false})), std::nullopt);
  EXPECT_EQ(matchOf(standard.copyWith({.piiMask = kDefaultPiiMask | kPartialMaskBit})), std::nullopt);
  EXPECT_EQ(matchOf(standard.copyWith({.pseudonymize = true})), std::nullopt);
  // Fields outside the preset do not matter.
  EXPECT_EQ(matchOf(standard.copyWith({.normalizeLayout = false, .chunkBudget = 9})), SanitizationProfile::standard);
}

}  // namespace
}  // namespace pellorin
