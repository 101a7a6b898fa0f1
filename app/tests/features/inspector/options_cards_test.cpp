// The "Sanitization Rules" card offscreen: each switch reports its own
// field, and a configuration handed back is shown on the same widgets.
#include "features/inspector/options_cards.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

#include "support/fake_platform.h"
#include "kit/views/toggle_switch.h"

namespace pellorin {
namespace {

// Fixture that puts a TogglesCard in a 600×900 host and records every configuration the card
// emits, so each test can compare the widgets against the last one reported.
class TogglesCardTest : public ::testing::Test {
 protected:
  TogglesCardTest() {
    host.resize(600, 900);
    card = new TogglesCard(&host);
    // Each optionsChanged emission is appended, so reported.last() is always the newest
    // configuration and its size counts the emissions.
    QObject::connect(card, &TogglesCard::optionsChanged, [this](const SanitizeConfig& next) { reported << next; });
    host.show();
  }

  // Returns nullptr when no ToggleSwitch has that object name, which the tests check before
  // dereferencing.
  ToggleSwitch* toggle(const QString& name) const { return card->findChild<ToggleSwitch*>(name); }
  bool shown(const QString& name) const {
    QWidget* w = card->findChild<QWidget*>(name);
    // Visibility is judged relative to the card, so a row hidden inside the card counts as not
    // shown even while the host window is visible.
    return w != nullptr && w->isVisibleTo(card);
  }
  // Hands the last reported configuration back, as the inspector does.
  void accept() {
    ASSERT_FALSE(reported.isEmpty());
    // Mirrors the inspector by feeding the emitted configuration back in, so the card has to
    // rebuild from it while keeping the widgets it already has.
    card->setConfig(reported.last(), true);
    // Widgets the card drops are deleted later, so this flush is needed before QPointers go null
    // and findChild stops finding stale rows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  testing::FakePlatform platform;
  QWidget host;
  // Owned by host through its parent, so it is destroyed with host and never deleted here.
  TogglesCard* card;
  QList<SanitizeConfig> reported;
};

TEST_F(TogglesCardTest, EachSwitchReportsOnlyItsFieldAndKeepsItsWidget) {
  struct Row {
    const char* name;
    std::function<bool(const SanitizeConfig&)> field;
  };
  const Row rows[] = {
      {"scrubPiiSwitch", [](const SanitizeConfig& c) { return c.scrubPii; }},
      {"deepScanSwitch", [](const SanitizeConfig& c) { return c.deepScan; }},
      {"pseudonymizeSwitch", [](const SanitizeConfig& c) { return c.pseudonymize; }},
      {"useCustomPiiSwitch", [](const SanitizeConfig& c) { return c.useCustomPii; }},
      {"stripHeadersFootersSwitch", [](const SanitizeConfig& c) { return c.stripHeadersFooters; }},
      {"normalizeLayoutSwitch", [](const SanitizeConfig& c) { return c.normalizeLayout; }},
      {"wrapXmlSwitch", [](const SanitizeConfig& c) { return c.wrapXml; }},
      {"autoChunkSwitch", [](const SanitizeConfig& c) { return c.autoChunk; }},
  };
  // Starts from the default configuration, which is also the baseline used while nothing has been
  // reported yet.
  card->setConfig(SanitizeConfig{}, true);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString name = QString::fromLatin1(row.name);
    QPointer<ToggleSwitch> before = toggle(name);
    ASSERT_TRUE(before);
    // Each row is checked against the state the previous row left behind, not against the
    // defaults.
    const SanitizeConfig was = reported.isEmpty() ? SanitizeConfig{} : reported.last();
    const bool value = row.field(was);
    EXPECT_EQ(before->isChecked(), value);
    before->click();
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(row.field(reported.last()), !value);
    accept();
    // The same pointer after accept() shows the switch was updated in place rather than rebuilt.
    EXPECT_EQ(toggle(name), before.data());
    EXPECT_EQ(before->isChecked(), !value);
    // Every other switch still shows what it showed.
    for (const Row& other : rows) {
      if (&other == &row) continue;
      EXPECT_EQ(toggle(QString::fromLatin1(other.name))->isChecked(), other.field(was)) << other.name;
    }
    // Scrubbing back on, so the dependent rows can be clicked.
    if (!reported.last().scrubPii) {
      toggle(QStringLiteral("scrubPiiSwitch"))->click();
      accept();
    }
  }
}

// A rule's row is kept by the rule's id: it survives other rules coming
// and going, shows the rule's current text, and goes with its rule.
TEST_F(TogglesCardTest, RuleRowsAreKeptByRuleId) {
  const CustomPiiRule a{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("A\\d"), true};
  const CustomPiiRule b{QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("B\\d"), false};
  card->setConfig(SanitizeConfig{}.copyWith({.useCustomPii = true, .customRules = QList<CustomPiiRule>{a, b}}), true);
  QPointer<ToggleSwitch> second = toggle(QStringLiteral("customRuleSwitch_2"));
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->isChecked());
  QPointer<QWidget> firstRow = card->findChild<QWidget*>(QStringLiteral("customRuleSwitch_1Row"));

  // Clicking rule 2 should flip only its enabled flag, leaving rule 1 and the order of the list as
  // they were.
  second->click();
  ASSERT_EQ(reported.size(), 1);
  EXPECT_EQ(reported.last().customRules, (QList<CustomPiiRule>{a, b.copyWith(true)}));

  CustomPiiRule renamed = b.copyWith(true);
  renamed.name = QStringLiteral("B2");
  // Drops rule 1 and renames rule 2, so rule 1's row should go while rule 2 keeps its switch and
  // shows the new name.
  card->setConfig(reported.last().copyWith({.customRules = QList<CustomPiiRule>{renamed}}), true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(firstRow.isNull());
  EXPECT_EQ(toggle(QStringLiteral("customRuleSwitch_2")), second.data());
  EXPECT_TRUE(second->isChecked());
  EXPECT_EQ(second->accessibleName(), QStringLiteral("B2"));
  const QWidget* useRow = card->findChild<QWidget*>(QStringLiteral("useCustomPiiSwitchRow"));
  bool counted = false;
  // One rule is left and it is enabled, so the count on the useCustomPii row reads "1/1 rules
  // active".
  for (const QLabel* l : useRow->findChildren<QLabel*>()) counted |= l->text() == QStringLiteral("1/1 rules active");
  EXPECT_TRUE(counted);

  card->setConfig(reported.last().copyWith({.useCustomPii = false, .customRules = QList<CustomPiiRule>{renamed}}), true);
  // When useCustomPii is off, the rule's row is hidden even though the rule is still in the list.
  EXPECT_FALSE(shown(QStringLiteral("customRuleSwitch_2Row")));
}

TEST_F(TogglesCardTest, TheNameRowShowsOnlyWithAnEngineThatFindsNames) {
  // The second argument of setConfig alone decides whether the deep-scan row appears, whatever the
  // configuration holds.
  card->setConfig(SanitizeConfig{}, false);
  EXPECT_FALSE(shown(QStringLiteral("deepScanSwitchRow")));
  card->setConfig(SanitizeConfig{}, true);
  EXPECT_TRUE(shown(QStringLiteral("deepScanSwitchRow")));
}

}  // namespace
}  // namespace pellorin
