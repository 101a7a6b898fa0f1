/*
 * Checks the pattern library screen through a live widget tree. The fixture builds the screen
 * inside a shown 1000x800 window over a fresh provider scope and fake platform. Its helpers read
 * only what is visible, looking widgets up by object name and reading dynamic properties such as
 * "category" and "entryId". The screen tests act through clicks, key presses, toggleCategory and
 * setSearchText, then check the shown rows, the section counts, the stored preferences and the
 * scroll position. Separate tests check the search proxy, the catalogue model's change reports,
 * and how stored overrides combine with the sanitize profile at start-up.
 */
#include "features/pattern_library/pattern_library_screen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "core/bridge/engine_facts.h"
#include "core/providers/app_providers.h"
#include "core/screens/inspector/inspector_providers.h"
#include "core/screens/inspector/sanitize_profile_controller.h"
#include "core/settings/pattern_library_controller.h"
#include "features/inspector/options_cards.h"
#include "features/pattern_library/pattern_catalog_model.h"
#include "features/pattern_library/pattern_search_proxy.h"
#include "support/fake_platform.h"
#include "kit/views/toggle_switch.h"

namespace pellorin {
namespace {

using testing::FakePlatform;
using testing::waitUntil;

// Members are built in declaration order. The fake platform therefore exists before the provider
// scope, and the window exists before the screen that is parented to it and is deleted with it.
class PatternLibraryScreenTest : public ::testing::Test {
 protected:
  PatternLibraryScreenTest() {
    window.resize(1000, 800);
    // The suggestion callback records the widget it is handed, so tests can count its calls and
    // check which page asked for the form.
    screen = new PatternLibraryScreen(scope, [this](QWidget* context) { suggestedFrom << context; }, &window);
    screen->resize(window.size());
    window.show();
  }

  // The shown sections: their category and header count.
  QList<std::pair<int, QString>> sections() const {
    QList<std::pair<int, QString>> out;
    for (QWidget* header : screen->findChildren<QWidget*>(QStringLiteral("categoryHeader"))) {
      // isVisibleTo(screen) skips headers that a search has hidden, even while the window itself
      // is shown. A count reads enabled over total: for example 3/4 once email is switched off in
      // the four-row contact section.
      if (!header->isVisibleTo(screen)) continue;
      out.append({header->property("category").toInt(),
                  header->findChild<QLabel*>(QStringLiteral("categoryCount"))->text()});
    }
    return out;
  }
  QStringList rowIds() const {
    QStringList out;
    // Rows come back in findChildren order, so the expected id lists depend on the order in which
    // the screen created its rows.
    for (QWidget* row : shownRows()) out << row->property("entryId").toString();
    return out;
  }
  QList<QWidget*> shownRows() const {
    QList<QWidget*> out;
    for (QWidget* row : screen->findChildren<QWidget*>(QStringLiteral("patternRow"))) {
      if (row->isVisibleTo(screen)) out << row;
    }
    return out;
  }
  bool isShown(const char* objectName) const {
    auto* w = screen->findChild<QWidget*>(QString::fromLatin1(objectName));
    // A widget that is missing counts as not shown, so the helper never dereferences null.
    return w != nullptr && w->isVisibleTo(screen);
  }

  FakePlatform platform;
  ProviderScope scope;
  QWidget window;
  PatternLibraryScreen* screen;
  // Holds the contexts in the order the callback received them.
  QList<QWidget*> suggestedFrom;
};

TEST_F(PatternLibraryScreenTest, StartsWithContactExpandedAndCountsEverySection) {
  // Only the contact section (category 0) starts expanded, so only its four rows are visible.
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
  // Expanding this section lets the suggest_pattern row receive a real mouse click.
  screen->toggleCategory(PatternCategory::aiAndCustom);
  QWidget* row = nullptr;
  for (QWidget* r : screen->findChildren<QWidget*>(QStringLiteral("patternRow"))) {
    if (r->property("entryId").toString() == QLatin1String("suggest_pattern")) row = r;
  }
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(row, Qt::LeftButton);  // the row acts once the click is over
  // The row acts after the click completes, so the test waits for the second callback instead of
  // checking at once.
  ASSERT_TRUE(waitUntil([&] { return suggestedFrom.size() == 2; }));
  // Both controls pass the screen itself as the context.
  EXPECT_EQ(suggestedFrom, (QList<QWidget*>{screen, screen}));
}

TEST_F(PatternLibraryScreenTest, SearchExpandsMatchingSectionsOnly) {
  // Padding and upper case check that the query is trimmed and matched without regard to case.
  screen->setSearchText(QStringLiteral("  SSN "));
  QList<int> shown;
  for (const auto& [category, count] : sections()) shown << category;
  EXPECT_FALSE(shown.isEmpty());
  // No contact entry matches SSN, so category 0 is hidden instead of shown empty.
  EXPECT_FALSE(shown.contains(0));
  EXPECT_TRUE(rowIds().contains(QStringLiteral("ssn")));
  EXPECT_FALSE(isShown("noMatchText"));
  EXPECT_TRUE(isShown("catalogFooter"));

  screen->setSearchText(QStringLiteral(" zebra crossing "));
  EXPECT_TRUE(sections().isEmpty());
  ASSERT_TRUE(isShown("noMatchText"));
  // The message quotes the trimmed query, without its surrounding spaces.
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("noMatchText"))->text(),
            QStringLiteral("No patterns match \"zebra crossing\""));
  EXPECT_FALSE(isShown("catalogFooter"));

  // Clearing the search brings back the page as it was before it.
  screen->setSearchText(QString());
  EXPECT_FALSE(isShown("noMatchText"));
  EXPECT_TRUE(isShown("catalogFooter"));
  EXPECT_EQ(rowIds(), (QStringList{"email", "phone", "ipv6", "ip"}));
}

// Typing filters the rows in place: the field keeps the focus and the rows
// stay the widgets they were, so nothing the user points at goes away.
TEST_F(PatternLibraryScreenTest, TypingFiltersWithoutRecreatingRows) {
  // Making the window active lets setFocus take effect, so focusWidget can be compared afterwards.
  QApplication::setActiveWindow(&window);
  auto* search = screen->findChild<QLineEdit*>(QStringLiteral("patternSearch"));
  search->setFocus();
  // A QPointer becomes null if its row is deleted, which would expose a rebuild of the rows.
  QList<QPointer<QWidget>> before;
  // Hidden rows are included too: filtering must keep every row widget, not only the visible ones.
  for (QWidget* row : screen->findChildren<QWidget*>(QStringLiteral("patternRow"))) before << row;

  QTest::keyClicks(search, QStringLiteral("iban"));
  QCoreApplication::processEvents();
  EXPECT_EQ(rowIds(), QStringList{QStringLiteral("iban")});
  EXPECT_EQ(QApplication::focusWidget(), search);
  QList<QPointer<QWidget>> after;
  for (QWidget* row : screen->findChildren<QWidget*>(QStringLiteral("patternRow"))) after << row;
  // The same widgets appear in the same order, so filtering only hid and showed rows.
  EXPECT_EQ(after, before);
  for (const QPointer<QWidget>& row : before) EXPECT_FALSE(row.isNull());
}

// A header opens and closes its section; while a search holds every
// section open, a press on it changes nothing and it shows no arrow.
TEST_F(PatternLibraryScreenTest, HeadersFoldSectionsOnlyWhileNotSearching) {
  auto header = [&](PatternCategory category) {
    for (QWidget* h : screen->findChildren<QWidget*>(QStringLiteral("categoryHeader"))) {
      if (h->property("category").toInt() == int(category)) return h;
    }
    return static_cast<QWidget*>(nullptr);
  };
  auto arrow = [&](PatternCategory category) {
    auto* label = header(category)->findChild<QLabel*>(QStringLiteral("categoryArrow"));
    // An arrow hidden during a search reads as an empty string.
    return label->isVisibleTo(screen) ? label->text() : QString();
  };
  // Opening secrets leaves contact open, so both sections' rows appear.
  QTest::mouseClick(header(PatternCategory::secrets), Qt::LeftButton);
  EXPECT_EQ(rowIds(), (QStringList{"email", "phone", "ipv6", "ip", "secret"}));
  EXPECT_EQ(arrow(PatternCategory::secrets), QStringLiteral("▴"));
  QTest::mouseClick(header(PatternCategory::contactOnline), Qt::LeftButton);
  EXPECT_EQ(rowIds(), QStringList{"secret"});
  EXPECT_EQ(arrow(PatternCategory::contactOnline), QStringLiteral("▾"));

  // The search forces its matching section open, so the click on the header below is ignored.
  screen->setSearchText(QStringLiteral("plus-addressing"));
  QTest::mouseClick(header(PatternCategory::contactOnline), Qt::LeftButton);
  EXPECT_EQ(rowIds(), QStringList{"email"});
  EXPECT_EQ(arrow(PatternCategory::contactOnline), QString());
  screen->setSearchText(QString());
  // The folding state set before the search comes back once the search is cleared.
  EXPECT_EQ(rowIds(), QStringList{"secret"}) << "the search left the folding as it was";
}

TEST_F(PatternLibraryScreenTest, ASwitchStoresTheOverrideAndTheRowFollowsTheMask) {
  // The first switch belongs to email, the first row of the first section.
  screen->findChildren<ToggleSwitch*>(QStringLiteral("patternSwitch")).first()->click();  // email off
  // The config update arrives asynchronously. Bit 1 of piiMask is email's, as the model test below
  // also uses.
  ASSERT_TRUE(waitUntil([&] { return (scope.read(sanitizeConfigProvider).value().piiMask & 1u) == 0; }));
  EXPECT_EQ(platform.preferences->values.value(PatternLibraryController::kPreferenceKey).toString(),
            QStringLiteral(R"({"enabled":[],"disabled":[1]})"));
  ASSERT_TRUE(waitUntil([&] {
    return !screen->findChildren<ToggleSwitch*>(QStringLiteral("patternSwitch")).first()->isChecked();
  }));
  // The section count updates from the new mask: one of contact's four rows is now off.
  EXPECT_EQ(sections().first().second, QStringLiteral("3/4"));
}

// A switch low on the page changes the mask without moving the page.
TEST_F(PatternLibraryScreenTest, ASwitchKeepsTheScrollPosition) {
  // Opening four more sections makes the content taller than the viewport, so the page can scroll
  // to 200.
  for (PatternCategory c : {PatternCategory::financial, PatternCategory::governmentHealth,
                            PatternCategory::legalRecords, PatternCategory::secrets}) {
    screen->toggleCategory(c);
  }
  QCoreApplication::processEvents();
  QScrollBar* bar = screen->findChild<QScrollArea*>()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 200);
  bar->setValue(200);
  // The switch at index 20 lies below the first screenful and must still be visible to the screen.
  ToggleSwitch* last = screen->findChildren<ToggleSwitch*>(QStringLiteral("patternSwitch")).at(20);
  ASSERT_TRUE(last->isVisibleTo(screen));
  const bool was = last->isChecked();
  last->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(last->isChecked(), !was);
  // The rows repaint in place instead of being rebuilt, which would reset the scroll bar.
  EXPECT_EQ(bar->value(), 200);
}

}  // namespace
}  // namespace pellorin

namespace pellorin {
namespace {

// The search: trimmed, any case, over title, description and example.
TEST(PatternSearchProxy, LetsThroughRowsHoldingTheQuery) {
  struct Row {
    const char* text;
    QStringList someIds;  // among the rows that pass
    QStringList notIds;   // never among them
  };
  const Row rows[] = {
      {"", {"email", "iban", "suggest_pattern"}, {}},
      {"   ", {"email", "iban"}, {}},
      {"  IBAN ", {"iban"}, {"email"}},
      {"Plus-Addressing", {"email"}, {"iban", "phone"}},
      {"[iban_1]", {"iban"}, {"email", "card"}},
      {"zebra crossing", {}, {"email", "iban"}},
  };
  PatternCatalogModel model;
  PatternSearchProxy proxy;
  proxy.setSourceModel(&model);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    proxy.setSearchText(QString::fromUtf8(row.text));
    QStringList passing;
    for (int i = 0; i < proxy.rowCount(); ++i) {
      passing << proxy.index(i, 0).data(PatternCatalogModel::IdRole).toString();
    }
    for (const QString& id : row.someIds) EXPECT_TRUE(passing.contains(id)) << id.toStdString();
    for (const QString& id : row.notIds) EXPECT_FALSE(passing.contains(id)) << id.toStdString();
    if (row.someIds.isEmpty()) {
      EXPECT_TRUE(passing.isEmpty());
    }
    // searching() is true only for a query that is not blank after trimming.
    EXPECT_EQ(proxy.searching(), !QString::fromUtf8(row.text).trimmed().isEmpty());
  }
}

// Only rows whose switch flips are reported, so views repaint no more.
TEST(PatternCatalogModel, ReportsTheRowsAConfigurationFlips) {
  PatternCatalogModel model;
  SanitizeConfig config;
  // The first setConfig sets a baseline before the connection exists, so its own changes are not
  // counted.
  model.setConfig(config);
  QStringList flipped;
  QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
    // One dataChanged signal may cover a range of rows, so every row in the range is collected.
    for (int r = from.row(); r <= to.row(); ++r) flipped << model.entry(r).id;
  });
  config.piiMask &= ~1u;  // e-mail
  config.deepScan = !config.deepScan;
  model.setConfig(config);
  // Sorting makes the check independent of the order in which the signals arrive.
  std::sort(flipped.begin(), flipped.end());
  EXPECT_EQ(flipped, (QStringList{"deep_scan", "email"}));
}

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
    // Each row gets a fresh platform and scope, so preferences and provider state never carry over
    // between rows.
    testing::FakePlatform platform;
    platform.preferences->values.insert(PatternLibraryController::kPreferenceKey,
                                        QStringLiteral(R"({"enabled":[65536],"disabled":[32]})"));
    if (row.savedProfile.isValid()) platform.preferences->values.insert(kSanitizeProfileKey, row.savedProfile);
    ProviderScope scope;
    // Reading the profile provider first restores the saved profile before the config is read.
    scope.read(sanitizeProfileProvider);
    EXPECT_EQ(scope.read(sanitizeConfigProvider).value().piiMask, row.expected) << row.savedProfile.toString().toStdString();
  }
}

}  // namespace
}  // namespace pellorin
