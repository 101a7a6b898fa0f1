/*
 * Tests the inspector's helpers. Token metrics turn counts into grouped figures and card texts.
 * The profile controller writes a preset into a shared config State, saves the choice to the fake
 * preferences and reapplies a saved choice when constructed. The findings review groups findings
 * by kind, keeps a value by adding it to the allowlist and re-running the inspector, and restores
 * redacted answers. settle waits for the inspector's asynchronous result.
 */
#include <gtest/gtest.h>

#include "core/providers/state.h"
#include "core/screens/inspector/findings_review.h"
#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/sanitize_profile_controller.h"
#include "core/screens/inspector/token_metrics.h"
#include "core/screens/inspector/inspector_test_support.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

using testing::FakeSanitizer;
using testing::settle;
using testing::successWith;

// A comma goes between each group of three digits counted from the right, so 999 stays bare and
// 1000 gains its first comma.
TEST(TokenMetricsTest, NumbersGetACommaBetweenGroupsOfThree) {
  const std::vector<std::pair<std::int64_t, const char*>> rows = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"}, {12345678, "12,345,678"}};
  for (const auto& [n, text] : rows) EXPECT_EQ(formatTokenCount(n), QString::fromUtf8(text)) << n;
}

// Reduction is (original − sanitized) / original. So 120 → 150 gives −30 / 120 = −0.25, shown as
// "+25% formatted" with the growth flag and note set, and 1234567 → 1000000 saves 234567, about
// 19%. Zero original tokens give a reduction of 0. The saved chip shows the count without commas.
// The chunk chip appears only above one chunk, and the stub chip only for the stub.
TEST(TokenMetricsTest, CardTextsFollowTheFigures) {
  struct Row {
    std::int64_t original, sanitized, redactions, ms, chunks;
    bool stub;
    const char* badge;
    bool grew;
    const char* tokenLine;
    double reduction;
    QStringList chips;
    bool note;
  };
  const std::vector<Row> rows = {
      {0, 0, 0, 3, 1, false, "0% compressed", false, "0 → 0 Tokens", 0.0,
       {"Saved 0 tokens", "0 Redactions", "3ms"}, false},
      {120, 150, 4, 12, 1, false, "+25% formatted", true, "120 → 150 Tokens", -0.25,
       {"+30 tokens (tags/PII)", "4 Redactions", "12ms"}, true},
      {1234567, 1000000, 90, 480, 3, true, "19% compressed", false, "1,234,567 → 1,000,000 Tokens",
       234567.0 / 1234567.0, {"Saved 234567 tokens", "90 Redactions", "480ms", "3 Chunks", "STUB DEMO"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.badge);
    SanitizeSuccess s;
    s.originalTokens = row.original;
    s.sanitizedTokens = row.sanitized;
    s.redactions = row.redactions;
    s.executionMs = row.ms;
    s.chunkCount = row.chunks;
    const TokenMetrics m = tokenMetricsOf(s, row.stub);
    EXPECT_EQ(m.badge, QString::fromUtf8(row.badge));
    EXPECT_EQ(m.grew, row.grew);
    EXPECT_EQ(m.tokenLine, QString::fromUtf8(row.tokenLine));
    EXPECT_DOUBLE_EQ(m.reduction, row.reduction);
    EXPECT_EQ(m.chips, row.chips);
    EXPECT_EQ(m.showGrowthNote, row.note);
  }
}

TEST(SanitizeProfileControllerTest, SelectAppliesThePresetAndRemembersIt) {
  State<SanitizeConfig> config(SanitizeConfig{}.copyWith({.allowlist = QStringList{"Acme"}, .piiMask = 7u}));
  // Built before the controller, whose saved choice is later read back from this fake's
  // preferences.
  testing::FakePlatform platform;
  SanitizeProfileController controller(config);
  EXPECT_FALSE(controller.value().has_value());
  EXPECT_FALSE(matchOf(config.value()).has_value()) << "a custom mask matches no profile";

  // select writes the preset's fields into the shared State and leaves other fields alone. It
  // stores the profile's name under kSanitizeProfileKey.
  controller.select(SanitizationProfile::legal);
  EXPECT_EQ(controller.value(), SanitizationProfile::legal);
  EXPECT_EQ(matchOf(config.value()), SanitizationProfile::legal);
  EXPECT_EQ(config.value().allowlist, QStringList{"Acme"}) << "fields outside the preset are kept";
  EXPECT_EQ(platform.preferences->values.value(QString::fromLatin1(kSanitizeProfileKey)), QStringLiteral("legal"));
}

// At construction the controller reads the saved name. No name, or an unknown one, leaves no
// profile and the default mask, and the adjuster is not applied. A known name applies its preset
// and then the adjuster, which here ORs kPartialMaskBit into the mask.
TEST(SanitizeProfileControllerTest, TheSavedProfileIsAppliedWithThePatternOverridesOnTop) {
  struct Row {
    std::optional<QString> saved;
    std::optional<SanitizationProfile> state;
    std::uint32_t mask;
  };
  const std::vector<Row> rows = {
      {std::nullopt, std::nullopt, kDefaultPiiMask},
      {QStringLiteral("pirate"), std::nullopt, kDefaultPiiMask},
      {QStringLiteral("developer"), SanitizationProfile::developer, 155u | kPartialMaskBit},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.saved.value_or(QStringLiteral("(none)")).toStdString());
    State<SanitizeConfig> config{SanitizeConfig{}};
    testing::FakePlatform platform;
    if (row.saved) platform.preferences->values.insert(QString::fromLatin1(kSanitizeProfileKey), *row.saved);
    // The second argument adjusts each applied preset before it is written to the State.
    SanitizeProfileController controller(config, [](const SanitizeConfig& c) {
      return c.copyWith({.piiMask = c.piiMask | kPartialMaskBit});
    });
    EXPECT_EQ(controller.value(), row.state);
    EXPECT_EQ(config.value().piiMask, row.mask);
  }
}

// Groups follow the order in which each kind first appears, and each group lists its findings'
// indexes: EMAIL holds 0 and 2, then PHONE holds 1.
TEST(FindingsReviewTest, GroupsFollowTheFirstOccurrenceOfEachKind) {
  const QList<RedactionFinding> findings = {{"EMAIL", 1, "a@x.example", "[EMAIL_1]"},
                                            {"PHONE", 1, "555-0100", "[PHONE_1]"},
                                            {"EMAIL", 2, "b@x.example", "[EMAIL_2]"}};
  EXPECT_EQ(groupFindingsByKind(findings),
            (QList<FindingGroup>{{QStringLiteral("EMAIL"), {0, 2}}, {QStringLiteral("PHONE"), {1}}}));
}

TEST(FindingsReviewTest, KeepAddsTheValueOnceAndRunsTheDocumentAgainWithoutTheSpinner) {
  State<SanitizeConfig> config{SanitizeConfig{}};
  auto engine = std::make_shared<FakeSanitizer>();
  // The config getter reads the State on each run, so a re-run sees the updated allowlist. The
  // first run's answer is finished by hand.
  InspectorNotifier inspector({nullptr, engine, nullptr, [&] { return config.value(); }, {}});
  inspector.processDocument();
  engine->textCalls.at(0).answer.finish(successWith(QStringLiteral("[NAME_1] wrote")));
  ASSERT_TRUE(settle([&] { return inspector.value().isSuccess(); }));

  // Adding the value returns true and starts a second run, while the earlier success stays shown
  // until that run answers.
  EXPECT_TRUE(keepValue(config, inspector, QStringLiteral("Acme Tiles")));
  EXPECT_EQ(config.value().allowlist, QStringList{"Acme Tiles"});
  EXPECT_TRUE(inspector.value().isSuccess()) << "the result stays until the new one arrives";
  ASSERT_EQ(engine->textCalls.size(), 2u);
  EXPECT_EQ(engine->textCalls[1].config.allowlist, QStringList{"Acme Tiles"}) << "the run uses the new list";

  // Keeping a value already in the list returns false, leaves the list as it is and starts no run.
  EXPECT_FALSE(keepValue(config, inspector, QStringLiteral("Acme Tiles")));
  EXPECT_EQ(config.value().allowlist, QStringList{"Acme Tiles"});
  EXPECT_EQ(engine->textCalls.size(), 2u) << "a value already kept starts no run";
}

// restoreAnswer swaps each replacement in the answer back to its original, whether that is a
// bracket token, a partial mask or a pseudonym. changed is true only when something was swapped,
// and a whitespace-only answer comes back empty and unchanged.
TEST(FindingsReviewTest, RestorePutsBackTokensMasksAndPseudonyms) {
  const QList<RedactionFinding> findings = {
      {"EMAIL", 1, "dana.rusk@firm.example", "[EMAIL_1]"},
      {"CARD", 1, "4111 1111 1111 1111", "**** **** **** 1111"},
      {"SSN", 1, "900-47-2261", "XXX-XX-2261"},
      {"PHONE", 1, "(312) 555-0148", "+1-555-0100"},
      {"EMAIL", 2, "ops@firm.example", "alex.abbott@example.com"},
  };
  struct Row {
    const char* answer;
    const char* restored;
    bool changed;
  };
  const std::vector<Row> rows = {
      {"Write to [EMAIL_1] today.", "Write to dana.rusk@firm.example today.", true},
      {"Card **** **** **** 1111, SSN XXX-XX-2261", "Card 4111 1111 1111 1111, SSN 900-47-2261", true},
      {"Call +1-555-0100 or mail alex.abbott@example.com",
       "Call (312) 555-0148 or mail ops@firm.example", true},
      {"Nothing to put back.", "Nothing to put back.", false},
      {"   \n ", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    const RestoreOutcome out = restoreAnswer(findings, QString::fromUtf8(row.answer));
    EXPECT_EQ(out.restored, QString::fromUtf8(row.restored));
    EXPECT_EQ(out.changed, row.changed);
  }
}

// The singular form is used only for exactly one, so zero takes the plural.
TEST(FindingsReviewTest, CountTextsUseTheSingularForOne) {
  EXPECT_EQ(findingsReviewTitle(1), QStringLiteral("1 value redacted"));
  EXPECT_EQ(findingsReviewTitle(3), QStringLiteral("3 values redacted"));
  EXPECT_EQ(findingsReviewEntry(1), QStringLiteral("Review 1 redacted value"));
  EXPECT_EQ(findingsReviewEntry(2), QStringLiteral("Review 2 redacted values"));
  EXPECT_EQ(entityCountLabel(0), QStringLiteral("0 Entities"));
  EXPECT_EQ(entityCountLabel(1), QStringLiteral("1 Entity"));
}

}  // namespace
}  // namespace pellorin
