/*
 * Tests for the settings screen, its instant-sanitize, chunk-budget and OCR-language tiles, and
 * its crash-log and legal rows. A fake hot-key backend supplies the host's answers and counts
 * calls, FakePlatform records shares and opened links, and a ProviderScope holds the configuration
 * the widgets read and write. Most steps click real widgets and then poll with waitUntil, because
 * the tiles update from futures and posted events rather than inside the click. Other tests resize
 * the screen across the two-pane width to check which layout is built, which widgets are reused
 * and that each built layout keeps following the configuration.
 */
#include "features/settings/settings_screen.h"

#include <algorithm>

#include <QTest>
#include <QApplication>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPromise>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/providers/app_providers.h"
#include "core/providers/provider_scope.h"
#include "core/services/ocr_language_controller.h"
#include "features/settings/settings_tiles.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using settings::HotkeyTileKind;
using settings::InstantSanitizeTile;
using testing::FakePlatform;
using testing::waitUntil;

// A desktop integration whose answers the test sets; its calls are recorded.
class FakeHotkeyBackend final : public HotkeyBackend {
 public:
  // Counts every call so tests can tell how often the tile asked the host, then hands back
  // `cached` as it stands, which may be nullopt.
  QFuture<std::optional<DesktopIntegrationCaps>> start() override {
    ++starts;
    return QtFuture::makeReadyFuture(cached);
  }
  // Appends each requested value in call order and stores it, so storedSwitch reports the last
  // value written.
  QFuture<void> setEnabled(bool on) override {
    enabledCalls.append(on);
    stored = on;
    return QtFuture::makeReadyFuture();
  }
  // Returns `fresh`, kept apart from `cached`, so a test can change what a later query reports
  // without touching what start() said.
  QFuture<DesktopIntegrationCaps> caps() override { return QtFuture::makeReadyFuture(fresh); }
  QFuture<void> requestAccessibility() override {
    ++accessibilityRequests;
    return QtFuture::makeReadyFuture();
  }
  bool storedSwitch() const override { return stored; }

  // The answer start() yields; nullopt is a valid answer.
  std::optional<DesktopIntegrationCaps> cached;
  DesktopIntegrationCaps fresh;
  // Starts true; tests set it to false to see that the toggle takes its initial state from here.
  bool stored = true;
  int starts = 0;
  int accessibilityRequests = 0;
  QList<bool> enabledCalls;
};

// Trace: the cached answer plus a stored false gives an enabled, unchecked toggle and an
// accessibility button. A click writes true once. Setting the third flag of `fresh` and clicking
// the button makes the tile request access, query again and drop the banner while the switch stays
// on.
TEST(InstantSanitizeTile, ShowsWhatTheHostOffersAndKeepsTheEnablingRuleAfterAChange) {
  auto backend = std::make_shared<FakeHotkeyBackend>();
  backend->cached = DesktopIntegrationCaps{true, true, false, QStringLiteral("x11")};
  backend->stored = false;
  QWidget host;
  host.resize(600, 200);
  auto* tile = new InstantSanitizeTile(backend, &host);
  host.show();
  // The tile starts out pending and leaves that state only after start()'s future has resolved and
  // been handled, so polling is needed even though the fake future is ready at once.
  ASSERT_TRUE(waitUntil([&] { return tile->state().kind != HotkeyTileKind::pending; }));
  EXPECT_EQ(backend->starts, 1);
  // Widgets added to a shown tile appear on the next pass of the event loop.
  ASSERT_TRUE(waitUntil([&] { return tile->toggle() != nullptr && tile->toggle()->isVisibleTo(&host); }));
  // Unchecked because `stored` is false, not because of anything in the capabilities.
  EXPECT_FALSE(tile->toggle()->isChecked());
  EXPECT_TRUE(tile->toggle()->isEnabled());
  ASSERT_NE(tile->accessibilityButton(), nullptr);

  tile->toggle()->click();
  ASSERT_TRUE(waitUntil([&] { return !backend->enabledCalls.isEmpty(); }));
  // Exactly one entry, true: a single click sends the new value once and sends no follow-up write.
  EXPECT_EQ(backend->enabledCalls, QList<bool>{true});
  ASSERT_TRUE(waitUntil([&] { return tile->toggle()->isChecked(); }));
  EXPECT_NE(tile->accessibilityButton(), nullptr);  // until the host is asked again

  backend->fresh = DesktopIntegrationCaps{true, true, true, QStringLiteral("x11")};
  tile->accessibilityButton()->click();
  // The banner goes only after the request has been made and the following caps() call has
  // returned `fresh`.
  ASSERT_TRUE(waitUntil([&] { return !tile->state().showAccessibilityBanner; }));
  EXPECT_EQ(backend->accessibilityRequests, 1);
  // Re-reading the host must not reset the switch the user turned on.
  EXPECT_TRUE(tile->state().switchOn);
}

// The banner's widgets are laid out anew at 460 px: narrow, the button
// stands under the text. They are the same widgets, still connected.
TEST(InstantSanitizeTile, TheBannerRearrangesTheSameWidgetsWithTheWidth) {
  // `fresh` equals `cached`, so re-querying after the click changes nothing, and the test checks
  // only that the click still reaches the backend.
  auto backend = std::make_shared<FakeHotkeyBackend>();
  backend->cached = DesktopIntegrationCaps{true, true, false, QStringLiteral("x11")};
  backend->fresh = *backend->cached;
  QWidget host;
  host.resize(700, 400);
  auto* tile = new InstantSanitizeTile(backend, &host);
  // 600 px is above the 460 px break, so the button starts beside the text.
  tile->resize(600, 200);
  host.show();
  ASSERT_TRUE(waitUntil([&] { return tile->accessibilityButton() != nullptr && tile->accessibilityButton()->isVisible(); }));
  QAbstractButton* button = tile->accessibilityButton();
  auto* banner = tile->findChild<QWidget*>(QStringLiteral("accessibilityBanner"));
  ASSERT_NE(banner, nullptr);
  // Processes pending events so the resize is delivered and activates the layout so geometry is
  // current. It then reports whether the button's top lies below the lowest label's bottom.
  const auto buttonBelowText = [&] {
    QCoreApplication::processEvents();
    banner->layout()->activate();
    const QList<QLabel*> labels = banner->findChildren<QLabel*>();
    int textBottom = 0;
    for (QLabel* l : labels) textBottom = std::max(textBottom, l->geometry().bottom());
    return button->geometry().top() > textBottom;
  };
  EXPECT_FALSE(buttonBelowText());
  // At 400 px, below 460, the button must move under the text.
  tile->resize(400, 300);
  EXPECT_TRUE(buttonBelowText());
  // The same pointer shows the banner was re-laid out, not rebuilt.
  EXPECT_EQ(tile->accessibilityButton(), button);
  tile->resize(600, 200);
  EXPECT_FALSE(buttonBelowText());
  // A click after two rearrangements still reaches the backend, so the button's connection
  // survived.
  button->click();
  ASSERT_TRUE(waitUntil([&] { return backend->accessibilityRequests == 1; }));
}

// A null backend is unavailable at once, with no pending phase. A backend whose answer offers
// nothing becomes unavailable after start() and never creates a toggle.
TEST(InstantSanitizeTile, UnavailableWithoutABackendOrAnythingOffered) {
  QWidget host;
  auto* none = new InstantSanitizeTile(nullptr, &host);
  EXPECT_EQ(none->state().kind, HotkeyTileKind::unavailable);
  auto backend = std::make_shared<FakeHotkeyBackend>();
  backend->cached = DesktopIntegrationCaps{false, false, false, QStringLiteral("wayland")};
  auto* nothing = new InstantSanitizeTile(backend, &host);
  ASSERT_TRUE(waitUntil([&] { return nothing->state().kind != HotkeyTileKind::pending; }));
  EXPECT_EQ(nothing->state().kind, HotkeyTileKind::unavailable);
  EXPECT_EQ(nothing->toggle(), nullptr);
}

// `platform` is declared before `scope`, so it is constructed first and destroyed last.
class SettingsScreenTest : public ::testing::Test {
 protected:
  FakePlatform platform;
  ProviderScope scope;
};

// 759 px gives one column and 760 px gives two panes, so the break includes 760. The first
// selected category is the engine page.
TEST_F(SettingsScreenTest, LayoutSwitchesAtTheTwoPaneWidth) {
  SettingsScreen screen(scope);
  screen.resize(759, 700);
  screen.show();
  EXPECT_FALSE(screen.isTwoPane());
  screen.resize(760, 700);
  EXPECT_TRUE(screen.isTwoPane());
  EXPECT_EQ(screen.category(), SettingsScreen::Category::engine);
}

// Trace: at 1000 the minus button leaves 1000, so 1000 is the floor. At 199500 the plus button
// gives 200000, not a larger sum, so 200000 is the ceiling, and a further plus leaves it there.
// The screen is never shown, so the tile works unshown.
TEST_F(SettingsScreenTest, ChunkBudgetButtonsWriteTheClampedBudget) {
  SettingsScreen screen(scope);
  screen.resize(1000, 700);
  auto& config = scope.read(sanitizeConfigProvider);
  config.update([](const SanitizeConfig& c) { return c.copyWith({.chunkBudget = 1000}); });
  auto* tile = screen.chunkBudgetTile();
  ASSERT_NE(tile, nullptr);
  tile->minusButton()->click();
  EXPECT_EQ(config.value().chunkBudget, 1000);
  config.update([](const SanitizeConfig& c) { return c.copyWith({.chunkBudget = 199500}); });
  tile->plusButton()->click();
  EXPECT_EQ(config.value().chunkBudget, 200000);
  EXPECT_EQ(tile->budget(), 200000);
  tile->plusButton()->click();
  EXPECT_EQ(config.value().chunkBudget, 200000);
}

TEST_F(SettingsScreenTest, CrashLogRowsFollowTheLog) {
  QTemporaryDir dir;
  // The log file lives in a temporary directory that is removed when `dir` goes out of scope.
  auto log = std::make_shared<CrashLogService>(dir.filePath(QStringLiteral("crash_log.jsonl")));
  // The instance is process-wide, so it is set before the screen is built and cleared at the end
  // so later tests do not see this log.
  CrashLogService::setProcessInstance(log);
  SettingsScreen screen(scope);
  screen.resize(1000, 700);
  screen.selectCategory(SettingsScreen::Category::diagnostics);
  auto* share = screen.row(QStringLiteral("Share Crash Log"));
  auto* clear = screen.row(QStringLiteral("Clear Crash Log"));
  ASSERT_NE(share, nullptr);
  ASSERT_NE(clear, nullptr);
  // With an empty log both rows are disabled and the subtitle says there are no entries.
  EXPECT_EQ(share->subtitle(), "No crash entries recorded");
  EXPECT_FALSE(share->isEnabled());
  EXPECT_FALSE(clear->isEnabled());

  (void)log->recordError(QStringLiteral("TypeError: x"));
  ASSERT_TRUE(waitUntil([&] { return share->isEnabled(); }));
  EXPECT_EQ(share->subtitle(), "1 crash entry recorded");
  share->click();
  // One share call, whose first file must be plain text holding the recorded error and a closing
  // line asking the user to send the log.
  ASSERT_EQ(platform.share->shared.size(), 1);
  const SharedFile& file = platform.share->shared[0][0];
  EXPECT_EQ(file.mimeType, "text/plain");
  EXPECT_TRUE(file.bytes.contains("TypeError: x"));
  EXPECT_TRUE(file.bytes.contains("Please email this log to support@pellorin.app"));

  // Clearing disables the clear row and resets the share row's subtitle to the empty wording.
  clear->click();
  ASSERT_TRUE(waitUntil([&] { return !clear->isEnabled(); }));
  EXPECT_EQ(share->subtitle(), "No crash entries recorded");
  CrashLogService::setProcessInstance(nullptr);
}

// Each legal row must open exactly one link, its own.
TEST_F(SettingsScreenTest, LegalRowsOpenTheirAddresses) {
  SettingsScreen screen(scope);
  screen.resize(1000, 700);
  screen.selectCategory(SettingsScreen::Category::legal);
  struct Row {
    const char* title;
    const char* url;
  };
  const Row rows[] = {
      {"Rate Pellorin", "https://pellorin.app/download?action=write-review"},
      {"Terms of Service & EULA", "https://pellorin.app/terms"},
      {"Privacy Policy", "https://pellorin.app/privacy"},
  };
  for (const Row& row : rows) {
    // Cleared before each row so the count of one belongs to that row alone.
    platform.links->opened.clear();
    auto* r = screen.row(QString::fromUtf8(row.title));
    ASSERT_NE(r, nullptr) << row.title;
    r->click();
    ASSERT_EQ(platform.links->opened.size(), 1) << row.title;
    EXPECT_EQ(platform.links->opened[0].toString(), row.url);
  }
}

// At 600 px wide every section is in one list, so rows from all categories and the budget tile can
// be found without selecting a category.
TEST_F(SettingsScreenTest, OneColumnListsEverySection) {
  SettingsScreen screen(scope);
  screen.resize(600, 900);
  ASSERT_FALSE(screen.isTwoPane());
  for (const char* title : {"How to use Pellorin", "OCR Languages", "Pattern Library", "Custom PII Rules",
                            "Never Redact (Allowlist)", "Zero-Cloud Guarantee", "Theme", "Share Crash Log",
                            "Clear Crash Log", "Rate Pellorin", "Send Feedback", "Terms of Service & EULA",
                            "Privacy Policy", "Open-source licenses"}) {
    EXPECT_NE(screen.row(QString::fromUtf8(title)), nullptr) << title;
  }
  EXPECT_NE(screen.chunkBudgetTile(), nullptr);
}

// Clicking the check boxes changes only the dialog's working set; the stored list changes after
// OK. The expected list keeps the old order minus "eng" and appends "tha" at the end.
TEST_F(SettingsScreenTest, OcrDialogStoresTheWorkingSetOnlyOnOk) {
  auto& languages = scope.read(ocrLanguagesProvider);
  // Lets work posted when the provider was first read run before the baseline `before` is taken.
  QCoreApplication::processEvents();
  QWidget window;
  window.resize(1000, 800);
  auto* tile = new settings::OcrLanguagesTile(languages, &window);
  window.show();
  const QStringList before = languages.value();
  QWidget* modal = tile->openDialog();
  // Check boxes are named "ocr_" plus the language code.
  modal->findChild<QCheckBox*>(QStringLiteral("ocr_tha"))->click();
  modal->findChild<QCheckBox*>(QStringLiteral("ocr_eng"))->click();
  QStringList expected = before;
  expected.removeAll(QStringLiteral("eng"));
  expected.append(QStringLiteral("tha"));
  // Clicks only the button labelled OK; the other buttons are left alone.
  for (QPushButton* b : modal->findChildren<QPushButton*>()) {
    if (b->text() == QStringLiteral("OK")) b->click();
  }
  ASSERT_TRUE(waitUntil([&] { return languages.value() == expected; }));
  // The tile's subtitle must equal what the shared subtitle function makes of the stored list.
  EXPECT_EQ(tile->subtitle(), settings::ocrLanguagesSubtitle(expected));
}

// The dialog opens with its main button focused, so Enter alone answers OK.
TEST_F(SettingsScreenTest, OcrDialogOpensOnOkAndEnterStoresTheSet) {
  auto& languages = scope.read(ocrLanguagesProvider);
  QCoreApplication::processEvents();
  QWidget window;
  window.resize(1000, 800);
  auto* tile = new settings::OcrLanguagesTile(languages, &window);
  window.show();
  window.activateWindow();
  // Focus can only be checked in an active window, so the test waits for activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget* modal = tile->openDialog();
  auto* ok = modal->findChild<QPushButton*>(QStringLiteral("ocrLanguagesOk"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), ok);
  const QStringList before = languages.value();
  auto* thai = modal->findChild<QCheckBox*>(QStringLiteral("ocr_tha"));
  // Space toggles the box. Return, pressed while focus is on the check box, still triggers the
  // dialog's main button.
  thai->setFocus();
  QTest::keyClick(thai, Qt::Key_Space);
  QTest::keyClick(thai, Qt::Key_Return);  // from a check box: the main answer
  // The new language is appended after the existing ones.
  ASSERT_TRUE(waitUntil([&] { return languages.value() == before + QStringList{QStringLiteral("tha")}; }));
}

// The two-pane's pages are made on their first selection and kept: a click
// on a category shows its page at once, and coming back finds the same
// widgets. The hot-key tile asks the host again each time it is back.
TEST_F(SettingsScreenTest, CategoryButtonsShowTheirPageInPlace) {
  auto backend = std::make_shared<FakeHotkeyBackend>();
  backend->cached = DesktopIntegrationCaps{true, false, false, QStringLiteral("x11")};
  // The third argument makes the screen use this backend for its hot-key tile.
  SettingsScreen screen(scope, nullptr, [&](ProviderScope&) { return backend; });
  screen.resize(1000, 700);
  screen.show();
  ASSERT_TRUE(screen.isTwoPane());
  const auto button = [&](const char* label) {
    // Category buttons are named "category_" followed by their label.
    return screen.findChild<QPushButton*>(QStringLiteral("category_") + QString::fromUtf8(label));
  };
  settings::ChunkBudgetTile* budget = screen.chunkBudgetTile();
  ASSERT_NE(budget, nullptr);
  // Starts made while building the screen are excluded, so only starts caused by the clicks are
  // counted.
  const int startsBefore = backend->starts;
  QList<InstantSanitizeTile*> desktopTiles;  // the one on show at each visit

  struct Step {
    const char* label;
    SettingsScreen::Category category;
    const char* rowShown;  // a row of that page; null for the desktop page
  };
  // The desktop page is visited twice so the test can compare the tile of both visits.
  const Step steps[] = {
      {"Legal", SettingsScreen::Category::legal, "Rate Pellorin"},
      {"Desktop", SettingsScreen::Category::desktop, nullptr},
      {"Rules & Allowlist", SettingsScreen::Category::rules, "Custom PII Rules"},
      {"Desktop", SettingsScreen::Category::desktop, nullptr},
      {"Sanitization Engine", SettingsScreen::Category::engine, "OCR Languages"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    button(step.label)->click();
    EXPECT_EQ(screen.category(), step.category);
    for (const char* label : {"Sanitization Engine", "Rules & Allowlist", "Desktop", "Appearance", "Diagnostics", "Legal"}) {
      // Exactly one category button, the clicked one, is checked after each click.
      EXPECT_EQ(button(label)->isChecked(), QString::fromUtf8(label) == QString::fromUtf8(step.label)) << label;
    }
    if (step.rowShown != nullptr) {
      EXPECT_NE(screen.row(QString::fromUtf8(step.rowShown)), nullptr);
    } else {
      // Records the visible hot-key tile on each desktop visit.
      for (InstantSanitizeTile* tile : screen.findChildren<InstantSanitizeTile*>()) {
        if (tile->isVisible()) desktopTiles.append(tile);
      }
    }
    // row() searches only the page on show, so a diagnostics row must not be found from any of
    // these pages.
    EXPECT_EQ(screen.row(QStringLiteral("Share Crash Log")), nullptr) << "only the shown page's rows";
  }
  // The engine page's tile is the object first built, kept across every switch.
  EXPECT_EQ(screen.chunkBudgetTile(), budget);
  ASSERT_EQ(desktopTiles.size(), 2);
  EXPECT_EQ(desktopTiles[0], desktopTiles[1]);
  EXPECT_EQ(backend->starts - startsBefore, 2) << "once per showing of the desktop page";
}

// Both layouts, once built, follow the configuration; switching between
// them keeps the selected category.
TEST_F(SettingsScreenTest, EveryBuiltLayoutFollowsTheBudgetAndTheCategoryStays) {
  SettingsScreen screen(scope);
  screen.resize(1000, 700);
  screen.show();
  settings::ChunkBudgetTile* twoPaneTile = screen.chunkBudgetTile();
  ASSERT_NE(twoPaneTile, nullptr);
  screen.selectCategory(SettingsScreen::Category::diagnostics);
  screen.resize(600, 900);
  ASSERT_FALSE(screen.isTwoPane());
  settings::ChunkBudgetTile* oneColumnTile = screen.chunkBudgetTile();
  ASSERT_NE(oneColumnTile, nullptr);
  EXPECT_NE(oneColumnTile, twoPaneTile);

  auto& config = scope.read(sanitizeConfigProvider);
  // Written straight to the configuration, not through a tile, so both tiles must pick it up.
  config.update([](const SanitizeConfig& c) { return c.copyWith({.chunkBudget = 5000}); });
  EXPECT_EQ(oneColumnTile->budget(), 5000);
  EXPECT_EQ(twoPaneTile->budget(), 5000);

  screen.resize(1000, 700);
  ASSERT_TRUE(screen.isTwoPane());
  EXPECT_EQ(screen.category(), SettingsScreen::Category::diagnostics);
  EXPECT_NE(screen.row(QStringLiteral("Share Crash Log")), nullptr);
  screen.selectCategory(SettingsScreen::Category::engine);
  EXPECT_EQ(screen.chunkBudgetTile(), twoPaneTile);
  twoPaneTile->plusButton()->click();
  // 5000 plus one step gives 6000, so the plus step is 1000, and the one-column tile, which is not
  // on show, follows too.
  EXPECT_EQ(config.value().chunkBudget, 6000);
  EXPECT_EQ(oneColumnTile->budget(), 6000);
}

}  // namespace
}  // namespace pellorin
