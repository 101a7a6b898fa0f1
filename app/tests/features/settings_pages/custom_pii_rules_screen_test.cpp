/*
 * Tests for the custom PII rules page and its rule editor: pattern checking, the live preview,
 * saving and editing rules, refused clashes, and rule cards that persist across list changes. The
 * editor previews asynchronously, so the fixture's helpers open the editor or type a pattern and
 * then wait for the sheet's preview counter to grow before anything is read. Rules live in the
 * sanitize configuration, and tests change that configuration directly to imitate edits made
 * elsewhere. Clash checks join all enabled rules into one pattern, and the tests check that every
 * way of saving or switching on a rule refuses a join that fails.
 */
#include "features/custom_rules/custom_pii_rules_screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

#include "core/providers/app_providers.h"
#include "core/settings/custom_rule_pattern.h"
#include "features/custom_rules/rule_card.h"
#include "features/custom_rules/rule_editor_sheet.h"
#include "features/inspector/options_cards.h"
#include "kit/views/settings_page_frame.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/toggle_switch.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::FakePlatform;
using testing::waitUntil;

class CustomPiiRulesScreenTest : public ::testing::Test {
 protected:
  CustomPiiRulesScreenTest() {
    window.resize(1000, 800);
    screen = new CustomPiiRulesScreen(scope, &window);
    screen->resize(window.size());
    window.show();
  }

  // Flushes deferred deletes so earlier editors and snack bars are gone and cannot answer lookups.
  // It then opens the editor and, if it holds a sheet, waits for its first preview; otherwise it
  // returns null.
  RuleEditorSheet* open(const QString& name = {}, const QString& pattern = {},
                        std::optional<CustomPiiRule> edit = std::nullopt) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // earlier modals and snack bars
    AdaptiveModal* modal = screen->openRuleEditor(name, pattern, std::move(edit));
    auto* sheet = modal->findChild<RuleEditorSheet*>();
    if (sheet != nullptr) settle(sheet);
    return sheet;
  }
  // Waits until the newest preview is on screen.
  static void settle(RuleEditorSheet* sheet) {
    // The counter grows by one per preview put on screen, so a value above the snapshot means a
    // newer preview has been shown.
    const int before = sheet->previewsShown();
    EXPECT_TRUE(waitUntil([&] { return sheet->previewsShown() > before; }, 20000));  // generous: shared, loaded machines
  }
  // setText alone does not emit textEdited, so the signal is emitted by hand to trigger the
  // preview a real keystroke would.
  static void typePattern(RuleEditorSheet* sheet, const QString& text) {
    const int before = sheet->previewsShown();
    auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("rulePatternField"));
    field->setText(text);
    Q_EMIT field->textEdited(text);  // as typed by the user
    EXPECT_TRUE(waitUntil([&] { return sheet->previewsShown() > before; }, 20000));  // generous: shared, loaded machines
  }
  static QString text(QWidget* root, const char* name) {
    return root->findChild<QLabel*>(QString::fromLatin1(name))->text();
  }
  static bool saveEnabled(RuleEditorSheet* sheet) {
    return sheet->findChild<QPushButton*>(QStringLiteral("ruleEditorSave"))->isEnabled();
  }
  // Reads the saved rules from the configuration on each call.
  QList<CustomPiiRule> rules() { return scope.read(sanitizeConfigProvider).value().customRules; }

  FakePlatform platform;
  ProviderScope scope;
  QWidget window;
  CustomPiiRulesScreen* screen;
};

// The editor opens to be typed in: what the user types at once is the
// rule's name, not lost keys.
TEST_F(CustomPiiRulesScreenTest, TheEditorOpensWithTheNameFieldFocused) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  RuleEditorSheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("ruleNameField"));
  // The name field holds focus at once, so keys typed straight after opening land in the name.
  EXPECT_EQ(QApplication::focusWidget(), name);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Tickets"));
  EXPECT_EQ(name->text(), QStringLiteral("Tickets"));
}

// Each row sets a pattern and checks the match badge, whether saving is allowed and how the error
// text begins. The outer spaces of " [A-Z]+- " are trimmed: the later preview shows three prefixes
// replaced as CUSTOM_1 to CUSTOM_3 while the surrounding spaces stay.
TEST_F(CustomPiiRulesScreenTest, EditorChecksThePatternAndPreviewsTheSample) {
  RuleEditorSheet* sheet = open();
  ASSERT_NE(sheet, nullptr);
  // An empty pattern shows its error at once, which explains why saving is off before anything is
  // typed.
  EXPECT_EQ(text(sheet, "rulePatternError"), QStringLiteral("Pattern cannot be empty")) << "why Add Rule is off";
  EXPECT_FALSE(saveEnabled(sheet));
  sheet->findChild<QLineEdit*>(QStringLiteral("ruleNameField"))->setText(QStringLiteral("Tags"));

  struct Row {
    QString pattern;
    const char* badge;
    bool canSave;
    QString errorStart;
  };
  const QString sample = QString::fromUtf8(RuleEditorSheet::kStartSample);
  const Row rows[] = {
      {QStringLiteral("   "), "0 matches", false, QStringLiteral("Pattern cannot be empty")},
      {QStringLiteral("("), "0 matches", false, QStringLiteral("A parenthesis is not closed")},
      {QStringLiteral("ID-\\d+"), "1 match", true, QString()},
      {QStringLiteral(" [A-Z]+- "), "3 matches", true, QString()},
      {QStringLiteral("\\u0041"), "0 matches", false, QStringLiteral("Escapes such as \\u")},
  };
  for (const Row& row : rows) {
    typePattern(sheet, row.pattern);
    EXPECT_EQ(text(sheet, "rulePreviewBadge"), QString::fromLatin1(row.badge)) << row.pattern.toStdString();
    EXPECT_EQ(saveEnabled(sheet), row.canSave) << row.pattern.toStdString();
    EXPECT_TRUE(text(sheet, "rulePatternError").startsWith(row.errorStart)) << row.pattern.toStdString();
  }
  // A catastrophic pattern stops at the engine's limits instead of freezing
  // the window, and cannot be saved.
  auto* sampleField = sheet->findChild<QPlainTextEdit*>(QStringLiteral("ruleSampleField"));
  // Sixty-four "a" characters followed by "!" make the nested repetition in "(a+)+$" backtrack
  // heavily on a string it cannot match.
  const QString runaway = QString(64, QLatin1Char('a')) + QLatin1Char('!');
  sampleField->setPlainText(runaway);
  settle(sheet);
  typePattern(sheet, QStringLiteral("(a+)+$"));
  EXPECT_EQ(text(sheet, "rulePreviewBadge"), QStringLiteral("0 matches"));
  // The preview text is left unchanged, and the error explains that the pattern hit a search
  // limit.
  EXPECT_EQ(text(sheet, "rulePreviewText"), runaway);
  EXPECT_TRUE(text(sheet, "rulePatternError").startsWith(QStringLiteral("This pattern hit a search limit")));
  EXPECT_FALSE(saveEnabled(sheet));

  // The sample is restored and settled before typing, so the counter snapshot taken in typePattern
  // already includes the sample's own preview.
  sampleField->setPlainText(sample);
  settle(sheet);
  typePattern(sheet, QStringLiteral(" [A-Z]+- "));
  EXPECT_EQ(text(sheet, "rulePreviewText"),
            QStringLiteral("Contact employee [CUSTOM_1]4821 regarding [CUSTOM_2]ALPHA or [CUSTOM_3]9932."));
  // A name of spaces blocks saving.
  sheet->findChild<QLineEdit*>(QStringLiteral("ruleNameField"))->setText(QStringLiteral("  "));
  // Waits for the preview triggered by the name change before reading the save state.
  settle(sheet);
  EXPECT_FALSE(saveEnabled(sheet));
}

// Saving the first rule turns custom PII on and stores the pattern trimmed. Editing it keeps its
// id and first place in a list of two. Switching it off keeps its card and leaves only the other
// rule's pattern in the joined regex.
TEST_F(CustomPiiRulesScreenTest, SavingAddsThenUpdatesTheRuleAndTogglingKeepsItsPlace) {
  scope.read(sanitizeConfigProvider).update([](const SanitizeConfig& c) { return c.copyWith({.useCustomPii = false}); });
  RuleEditorSheet* sheet = open(QStringLiteral("Employee Tag"), QStringLiteral("  EMP-\\d{4,6} "));
  EXPECT_EQ(text(sheet, "rulePreviewBadge"), QStringLiteral("1 match"));
  EXPECT_EQ(text(sheet, "rulePreviewText"),
            QStringLiteral("Contact employee [CUSTOM_1] regarding PROJ-ALPHA or ID-9932."));
  sheet->findChild<QPushButton*>(QStringLiteral("ruleEditorSave"))->click();
  ASSERT_EQ(rules().size(), 1);
  EXPECT_EQ(rules()[0].pattern, QStringLiteral("EMP-\\d{4,6}"));  // saved trimmed
  EXPECT_TRUE(scope.read(sanitizeConfigProvider).value().useCustomPii);
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("snackBar"))->text(), QStringLiteral("Rule \"Employee Tag\" added"));

  scope.read(sanitizeConfigProvider).update([&](const SanitizeConfig& c) {
    auto list = c.customRules;
    // Fields are given in order: id, name, pattern, enabled.
    list.append({QStringLiteral("2"), QStringLiteral("Other"), QStringLiteral("X\\d"), true});
    return c.copyWith({.customRules = list});
  });
  const CustomPiiRule first = rules()[0];
  sheet = open({}, {}, first);
  // Opened with an existing rule, the save button reads "Save Changes" and the save updates that
  // rule rather than adding a new one.
  EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("ruleEditorSave"))->text(), QStringLiteral("Save Changes"));
  typePattern(sheet, QStringLiteral("EMP-\\d+"));
  sheet->findChild<QPushButton*>(QStringLiteral("ruleEditorSave"))->click();
  ASSERT_EQ(rules().size(), 2);
  EXPECT_EQ(rules()[0].id, first.id);
  EXPECT_EQ(rules()[0].pattern, QStringLiteral("EMP-\\d+"));
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("snackBar"))->text(), QStringLiteral("Rule \"Employee Tag\" updated"));

  screen->findChildren<ToggleSwitch*>(QStringLiteral("ruleSwitch")).first()->click();
  ASSERT_TRUE(waitUntil([&] { return !rules()[0].enabled; }));
  EXPECT_EQ(rules()[0].id, first.id);
  EXPECT_EQ(screen->findChildren<QFrame*>(QStringLiteral("ruleCard")).size(), 2);
  // With one rule switched off, the joined regex is just the remaining enabled rule's pattern.
  EXPECT_EQ(scope.read(sanitizeConfigProvider).value().customPiiRegex(), std::optional<QString>(QStringLiteral("X\\d")));
}

// Two rules that each compile but clash once joined (one group name twice):
// the editor says so under the pattern field and stays open with what was
// typed, so nothing is lost; renaming the group lets it save.
TEST_F(CustomPiiRulesScreenTest, AClashingRuleKeepsTheEditorOpenWithTheErrorUnderThePattern) {
  RuleEditorSheet* first = open(QStringLiteral("Ticket"), QStringLiteral("(?<id>TCK-\\d+)"));
  first->findChild<QPushButton*>(QStringLiteral("ruleEditorSave"))->click();
  ASSERT_EQ(rules().size(), 1);

  RuleEditorSheet* second = open();
  QPointer<RuleEditorSheet> alive(second);
  second->findChild<QLineEdit*>(QStringLiteral("ruleNameField"))->setText(QStringLiteral("Employee"));
  typePattern(second, QStringLiteral("(?<id>EMP-\\d+)"));
  const QString error = text(second, "rulePatternError");
  EXPECT_EQ(error, QStringLiteral("This pattern clashes with the rule \"Ticket\": both name a group \"id\". Rules "
                                  "are joined into one pattern, so change one of them."));
  // The message is phrased for users and does not mention the regex engine.
  EXPECT_FALSE(error.contains(QStringLiteral("PCRE2")));
  EXPECT_TRUE(second->findChild<QLabel*>(QStringLiteral("rulePatternError"))->isVisibleTo(second));
  EXPECT_FALSE(saveEnabled(second));
  second->findChild<QPushButton*>(QStringLiteral("ruleEditorSave"))->click();  // ignored while disabled
  QTest::keyClick(second->findChild<QLineEdit*>(QStringLiteral("rulePatternField")), Qt::Key_Return);
  // Flushes deferred deletes so an editor that closed would really be gone before `alive` is
  // checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(alive) << "the editor closed on a rule it cannot save";
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->findChild<QLineEdit*>(QStringLiteral("rulePatternField"))->text(),
            QStringLiteral("(?<id>EMP-\\d+)"));
  EXPECT_EQ(second->findChild<QLineEdit*>(QStringLiteral("ruleNameField"))->text(), QStringLiteral("Employee"));
  EXPECT_EQ(rules().size(), 1);

  typePattern(second, QStringLiteral("(?<employee>EMP-\\d+)"));
  EXPECT_EQ(text(second, "rulePatternError"), QString());
  ASSERT_TRUE(saveEnabled(second));
  second->findChild<QPushButton*>(QStringLiteral("ruleEditorSave"))->click();
  ASSERT_EQ(rules().size(), 2);
  EXPECT_EQ(rules()[1].pattern, QStringLiteral("(?<employee>EMP-\\d+)"));
  EXPECT_FALSE(joinedCustomPatternError(scope.read(sanitizeConfigProvider).value()));

  // Editing a rule checks it against the others, not against itself.
  RuleEditorSheet* edit = open({}, {}, rules()[0]);
  typePattern(edit, QStringLiteral("(?<id>TCK-\\d{3,})"));
  EXPECT_EQ(text(edit, "rulePatternError"), QString());
  typePattern(edit, QStringLiteral("(?<employee>TCK-\\d+)"));
  EXPECT_TRUE(text(edit, "rulePatternError").startsWith(QStringLiteral("This pattern clashes with the rule \"Employee\"")));
}

// Rule "B" compiles alone but not beside "A" (one group name twice); every
// switch that would join them again refuses with the message saving gives.
TEST_F(CustomPiiRulesScreenTest, SwitchingOnARuleThatClashesIsRefusedLikeSavingIt) {
  const QList<CustomPiiRule> clashing{{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("(?<code>A\\d)"), true},
                                      {QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("(?<code>B\\d)"), false}};
  QList<CustomPiiRule> bothOn = clashing;
  bothOn[1].enabled = true;
  struct Case {
    const char* where;
    bool useCustomPii;
    QList<CustomPiiRule> rules;
    bool onRulesPage;        // else the inspector's rule switches
    const char* switchName;  // on the inspector's card
  };
  const Case cases[] = {
      {"rules page switch", true, clashing, true, nullptr},
      {"inspector rule switch", true, clashing, false, "customRuleSwitch_2"},
      {"inspector custom rules switch", false, bothOn, false, "useCustomPiiSwitch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    auto& config = scope.read(sanitizeConfigProvider);
    // Resets the configuration for each case so no case sees another's state.
    config.set(config.value().copyWith({.useCustomPii = c.useCustomPii, .customRules = c.rules}));
    const SanitizeConfig before = config.value();
    QString snack;
    if (c.onRulesPage) {
      // Removes a previous case's snack bar so the one read belongs to this click.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      // The second card belongs to rule B.
      auto* toggle = screen->findChildren<ToggleSwitch*>(QStringLiteral("ruleSwitch")).at(1);
      toggle->click();
      QCoreApplication::processEvents();
      EXPECT_FALSE(toggle->isChecked()) << "the refused switch shows the rule as it stays";
      auto* bar = window.findChild<QLabel*>(QStringLiteral("snackBar"));
      snack = bar != nullptr ? bar->text() : QString();
    } else {
      // A separate host for the inspector card, destroyed at the end of the iteration.
      QWidget host;
      host.resize(600, 900);
      auto* card = new TogglesCard(&host);
      card->setConfig(before, false);
      host.show();
      // Anything the card emits is written to the configuration, so an unchanged configuration
      // shows the card emitted nothing.
      QObject::connect(card, &TogglesCard::optionsChanged, &config, [&](const SanitizeConfig& next) { config.set(next); });
      auto* toggle = card->findChild<ToggleSwitch*>(QString::fromLatin1(c.switchName));
      ASSERT_NE(toggle, nullptr);
      toggle->click();
      auto* bar = host.findChild<QLabel*>(QStringLiteral("snackBar"));
      snack = bar != nullptr ? bar->text() : QString();
      ASSERT_FALSE(joinedCustomPatternError(config.value()).has_value());
    }
    EXPECT_EQ(config.value(), before);
    EXPECT_TRUE(snack.startsWith(QStringLiteral("Rule \"B\" clashes with another rule: "))) << snack.toStdString();
  }
}

// Cards are kept by rule id: a switch, an edit or a delete touches the card
// of that rule only, in place, and the page stays where it was scrolled.
TEST_F(CustomPiiRulesScreenTest, CardsOutliveChangesOfTheirRulesAndTheScrollPositionStays) {
  window.resize(800, 320);
  screen->resize(window.size());
  QList<CustomPiiRule> many;
  for (int i = 0; i < 12; ++i) {
    many.append({QString::number(i), QStringLiteral("Rule %1").arg(i), QStringLiteral("R%1").arg(i), true});
  }
  auto& config = scope.read(sanitizeConfigProvider);
  config.set(config.value().copyWith({.customRules = many}));
  // The cards on show, top to bottom.
  const auto shownCards = [&] {
    QList<RuleCard*> cards;
    for (RuleCard* card : screen->findChildren<RuleCard*>()) {
      if (!card->isHidden()) cards.append(card);
    }
    std::ranges::sort(cards, {}, [](RuleCard* card) { return card->y(); });
    return cards;
  };
  const auto names = [&] {
    QStringList list;
    for (RuleCard* card : shownCards()) list << card->findChild<QLabel*>(QStringLiteral("ruleName"))->text();
    return list;
  };
  QScrollBar* bar = screen->findChild<SettingsPageFrame*>()->scrollArea()->verticalScrollBar();
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 200; })) << "the list must scroll for this test";
  bar->setValue(bar->maximum() / 2);
  const int scrolled = bar->value();
  const QList<RuleCard*> before = shownCards();
  ASSERT_EQ(before.size(), 12);

  // Switched from the keyboard: the focus stays on the switch.
  QApplication::setActiveWindow(&window);
  auto* toggle = before[7]->findChild<ToggleSwitch*>(QStringLiteral("ruleSwitch"));
  toggle->setFocus();
  ASSERT_TRUE(waitUntil([&] { return toggle->hasFocus(); }));
  QTest::keyClick(toggle, Qt::Key_Space);
  QCoreApplication::processEvents();
  EXPECT_FALSE(rules()[7].enabled);
  EXPECT_FALSE(toggle->isChecked());
  // Focus stays on the switch after the toggle, so its card was not rebuilt.
  EXPECT_TRUE(toggle->hasFocus());
  EXPECT_EQ(shownCards(), before);
  EXPECT_EQ(bar->value(), scrolled);

  // An edit from elsewhere (the editor, the inspector) renames the card.
  config.update([](const SanitizeConfig& c) {
    auto list = c.customRules;
    list[3].name = QStringLiteral("Renamed");
    return c.copyWith({.customRules = list});
  });
  QCoreApplication::processEvents();
  EXPECT_EQ(shownCards(), before);
  // The card held before the change now shows the new name, so it was updated in place.
  EXPECT_EQ(before[3]->findChild<QLabel*>(QStringLiteral("ruleName"))->text(), QStringLiteral("Renamed"));

  before[5]->findChild<QToolButton*>(QStringLiteral("ruleDelete"))->click();
  QCoreApplication::processEvents();
  QList<RuleCard*> expected = before;
  expected.removeAt(5);
  EXPECT_EQ(shownCards(), expected);
  // Rule 5 is gone and every other name keeps its place, including "Renamed" at index 3.
  EXPECT_EQ(names(), (QStringList{"Rule 0", "Rule 1", "Rule 2", "Renamed", "Rule 4", "Rule 6", "Rule 7", "Rule 8",
                                  "Rule 9", "Rule 10", "Rule 11"}));
  EXPECT_EQ(bar->value(), scrolled);
  // The heading's count follows the list: 12 minus the deleted rule gives 11.
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("definedRulesHeading"))->text(), QStringLiteral("Defined Rules (11)"));

  // A rule moved to the front (a new list) shows in the new order.
  config.update([](const SanitizeConfig& c) {
    auto list = c.customRules;
    // After the delete the list holds eleven rules, so index 10 is "Rule 11", which moves to the
    // front.
    list.move(10, 0);
    return c.copyWith({.customRules = list});
  });
  QCoreApplication::processEvents();
  EXPECT_EQ(names().first(), QStringLiteral("Rule 11"));

  config.update([](const SanitizeConfig& c) { return c.copyWith({.customRules = QList<CustomPiiRule>{}}); });
  QCoreApplication::processEvents();
  EXPECT_TRUE(shownCards().isEmpty());
  EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("noRulesTitle"))->isVisibleTo(screen));
}

}  // namespace
}  // namespace pellorin
