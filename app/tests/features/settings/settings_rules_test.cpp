/*
 * Table-driven checks of the plain helpers behind the settings screen: clamping and wording of the
 * chunk budget, subtitles for the OCR languages and the crash log, the OCR language table and its
 * toggle, and the state of the hotkey tile. Each helper maps plain values to plain values, so no
 * widgets or platform are set up. Each row or call is checked on its own.
 */
#include "features/settings/settings_rules.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace pellorin::settings {
namespace {

TEST(ChunkBudget, StepsStayWithinTheBounds) {
  struct Row {
    long long value;
    int step;
    int expected;
  };
  // Each value plus its step is clamped into 1000..200000. For example, 199500 + step gives 200000
  // rather than 200500, and 1500 - step gives 1000. The step is 1000, because 32000 moves to 33000
  // or 31000. Values beyond 32-bit range show that the clamp accepts a wide integer and still
  // lands on a bound.
  const Row rows[] = {
      {1000, -kChunkBudgetStep, 1000},     {199500, kChunkBudgetStep, 200000}, {200000, kChunkBudgetStep, 200000},
      {32000, kChunkBudgetStep, 33000},    {32000, -kChunkBudgetStep, 31000},  {1500, -kChunkBudgetStep, 1000},
      {-5'000'000'000LL, 0, 1000},         {5'000'000'000LL, 0, 200000},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(clampChunkBudget(row.value + row.step), row.expected) << row.value << " + " << row.step;
  }
}

TEST(ChunkBudget, TextUsesTheLocaleGroupingAndPlural) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  // The grouping separator comes from the locale (a comma here, a dot for German), and the
  // singular "token" is used only for 1.
  EXPECT_EQ(chunkBudgetText(32000, english), "32,000 tokens");
  EXPECT_EQ(chunkBudgetText(1, english), "1 token");
  EXPECT_EQ(chunkBudgetText(200000, english), "200,000 tokens");
  EXPECT_EQ(chunkBudgetText(32000, QLocale(QLocale::German)), "32.000 tokens");
}

TEST(OcrLanguages, SubtitleNamesKnownCodesAndKeepsUnknownOnes) {
  struct Row {
    QStringList codes;
    QString expected;
  };
  // Known codes become names and unknown ones are kept as typed, in the given order; an empty list
  // gives a generic description instead of an empty subtitle.
  const Row rows[] = {
      {{"heb", "xyz"}, "Hebrew, xyz"},
      {{}, "Languages for on-device OCR fallback"},
      {{"chi_sim", "eng"}, "Chinese (Simplified), English"},
  };
  for (const Row& row : rows) EXPECT_EQ(ocrLanguagesSubtitle(row.codes), row.expected);
}

TEST(OcrLanguages, DialogTableAndWorkingSet) {
  // 15 entries, from "eng" first to "tur" last; adding or reordering languages changes these
  // checks.
  ASSERT_EQ(ocrLanguageTable().size(), 15);
  EXPECT_EQ(ocrLanguageTable().front().code, "eng");
  EXPECT_EQ(ocrLanguageTable().back().code, "tur");
  // Checking Thai then unchecking English keeps the others in order and appends Thai.
  QStringList working{"eng", "heb", "ara"};
  // Trace: adding "tha" to [eng, heb, ara] appends it, giving [eng, heb, ara, tha]; removing "eng"
  // then leaves [heb, ara, tha]. Checking a code that is already present does not add a second
  // copy.
  working = toggleOcrLanguage(working, "tha", true);
  working = toggleOcrLanguage(working, "eng", false);
  EXPECT_EQ(working, (QStringList{"heb", "ara", "tha"}));
  EXPECT_EQ(toggleOcrLanguage({"heb"}, "heb", true), QStringList{"heb"});
}

TEST(CrashLog, SubtitleCountsEntries) {
  // Zero has its own wording, and 1 takes the singular "entry".
  EXPECT_EQ(crashLogSubtitle(0), "No crash entries recorded");
  EXPECT_EQ(crashLogSubtitle(1), "1 crash entry recorded");
  EXPECT_EQ(crashLogSubtitle(3), "3 crash entries recorded");
}

TEST(HotkeyTile, StateFollowsTheCapabilities) {
  const QString normal = "Sanitize selected text anywhere with Ctrl+Shift+S";
  const QString wayland = "Wayland session: hotkey works, paste-back is copy-only.";
  struct Row {
    const char* name;
    bool loaded;
    std::optional<DesktopIntegrationCaps> caps;
    bool stored;
    HotkeyTileState expected;
  };
  using K = HotkeyTileKind;
  // Not loaded means pending whatever the caps say; no caps, or neither of the first two caps
  // flags set, means unavailable. Otherwise the tile is a switch row. Its subtitle is the Wayland
  // text exactly when the last caps field is "wayland", and the switch is on only when the stored
  // value is true and the first flag is set.
  const Row rows[] = {
      {"pending", false, DesktopIntegrationCaps{true, true, true, "x11"}, true, {K::pending, {}, false, false, false}},
      {"no caps", true, std::nullopt, true, {K::unavailable, {}, false, false, false}},
      {"nothing offered", true, DesktopIntegrationCaps{false, false, true, "x11"}, true, {K::unavailable, {}, false, false, false}},
      {"x11 all granted, stored on", true, DesktopIntegrationCaps{true, true, true, "x11"}, true, {K::switchRow, normal, true, true, false}},
      {"stored off", true, DesktopIntegrationCaps{true, true, true, "x11"}, false, {K::switchRow, normal, false, true, false}},
      {"accessibility missing", true, DesktopIntegrationCaps{true, true, false, std::nullopt}, false, {K::switchRow, normal, false, true, true}},
      {"wayland: key but no injection", true, DesktopIntegrationCaps{true, false, false, "wayland"}, true, {K::switchRow, wayland, true, true, false}},
      {"injection only, not granted", true, DesktopIntegrationCaps{false, true, false, "x11"}, true, {K::switchRow, normal, false, false, true}},
      {"injection only, granted", true, DesktopIntegrationCaps{false, true, true, "wayland"}, true, {K::switchRow, wayland, false, true, false}},
  };
  for (const Row& row : rows) {
    const HotkeyTileState got = hotkeyTileState(row.loaded, row.caps, row.stored);
    EXPECT_EQ(got.kind, row.expected.kind) << row.name;
    EXPECT_EQ(got.subtitle, row.expected.subtitle) << row.name;
    EXPECT_EQ(got.switchOn, row.expected.switchOn) << row.name;
    EXPECT_EQ(got.switchEnabled, row.expected.switchEnabled) << row.name;
    EXPECT_EQ(got.showAccessibilityBanner, row.expected.showAccessibilityBanner) << row.name;
  }
}

TEST(HotkeyTile, SwitchAfterChangeNeedsTheHotkey) {
  // Turning the switch on sticks only when the first caps flag is set; asking for off gives off
  // whatever the flags are.
  EXPECT_TRUE(hotkeySwitchAfterChange(true, {true, false, false, {}}));
  EXPECT_FALSE(hotkeySwitchAfterChange(true, {false, true, true, {}}));
  EXPECT_FALSE(hotkeySwitchAfterChange(false, {true, true, true, {}}));
}

}  // namespace
}  // namespace pellorin::settings
