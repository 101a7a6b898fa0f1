// The sheets driven by keys alone, as a user without a mouse does: where the
// focus starts, that Tab reaches every control, and what Enter, Space and
// the arrows do. A value comes back into the text only from a key pressed
// on a visibly focused "Keep".
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include "core/providers/app_providers.h"
#include "features/custom_rules/custom_pii_rules_screen.h"
#include "features/custom_rules/rule_editor_sheet.h"
#include "features/export_sheets/audit_report_sheet.h"
#include "features/inspector/findings_model.h"
#include "features/inspector/findings_sheets.h"
#include "features/settings/feedback_dialog.h"
#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/views/adaptive_modal.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::waitUntil;

const QList<RedactionFinding> kFindings = {{"NAME", 1, "Tilda Marsh", "[NAME_1]"},
                                           {"EMAIL", 1, "t@m.example", "[EMAIL_1]"},
                                           {"NAME", 2, "Ivo Brandt", "[NAME_2]"}};

QString focusName() {
  QWidget* w = QApplication::focusWidget();
  if (w == nullptr) return QStringLiteral("<none>");
  // A scroll area around a sheet's fields draws no focus of its own.
  if (qstrcmp(w->metaObject()->className(), "QScrollArea") == 0) return QStringLiteral("<scroll area>");
  return w->objectName();
}

void closeModals() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class SheetsByKeyboardTest : public ::testing::Test {
 protected:
  SheetsByKeyboardTest() {
    window.resize(1000, 760);
    AppTheme::apply(&window, Brightness::light, 1.0);
    rules = new CustomPiiRulesScreen(scope, &window);
    rules->resize(window.size());
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  ~SheetsByKeyboardTest() override {
    for (AdaptiveModal* m : window.findChildren<AdaptiveModal*>()) m->dismiss();
    closeModals();
  }

  AdaptiveModal* modal() const {
    for (AdaptiveModal* m : window.findChildren<AdaptiveModal*>())
      if (m->isVisible()) return m;
    return nullptr;
  }
  // Tab from the focus round the card until it comes back: the names of
  // the controls it passed.
  QStringList tabRound() {
    QStringList names;
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < 20; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      names << focusName();
      if (QApplication::focusWidget() == start) break;
    }
    return names;
  }
  AuditReportSheet::Inputs auditInputs() {
    AuditReportSheet::Inputs in;
    in.result.findings = kFindings;
    in.result.redactions = kFindings.size();
    return in;
  }

  testing::FakePlatform platform;
  ProviderScope scope;
  QWidget window;
  CustomPiiRulesScreen* rules;
};

// Every sheet opens with the focus where the user starts: a field to type
// in, the list to move through, or the main answer; and Tab goes round every
// control of the card, the visible close button included.
TEST_F(SheetsByKeyboardTest, SheetsOpenOnTheirFirstControlAndTabReachesEveryOne) {
  const struct {
    const char* sheet;
    std::function<void()> open;
    const char* firstFocus;
    bool typesThere;
    QStringList reachedByTab;
  } cases[] = {
      {"findings review", [&] { FindingsReviewSheet::open(kFindings, &window); }, "findingsList", false,
       {"sheetClose", "findingsList"}},
      {"restore", [&] { RestoreNamesSheet::open(kFindings, &window); }, "restoreAnswer", true,
       {"sheetClose", "restoreAnswer"}},
      {"rule editor", [&] { rules->openRuleEditor(); }, "ruleNameField", true,
       {"ruleEditorClose", "ruleNameField", "rulePatternField", "editorTemplateChip", "ruleSampleField",
        "ruleEditorCancel"}},
      {"audit report", [&] { AuditReportSheet::show(&window, auditInputs()); }, "auditSavePdf", false,
       // The detail selector is one stop, its chosen segment; the arrows
       // move inside it.
       {"detailSummary", "auditSavePdf", "auditSaveMarkdown", "auditShare"}},
      {"feedback", [&] { settings::FeedbackDialog::show(&window, settings::FeedbackCategory::general); }, "feedbackSubject",
       true, {"feedbackSubject", "feedbackDetails"}},
      {"feedback, pattern request",
       [&] { settings::FeedbackDialog::show(&window, settings::FeedbackCategory::patternRequest); }, "feedbackPatternName",
       true, {"feedbackPatternName", "feedbackSample", "feedbackDetails"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    c.open();
    ASSERT_NE(modal(), nullptr);
    EXPECT_EQ(focusName(), QString::fromLatin1(c.firstFocus));
    if (c.typesThere) {
      QWidget* field = QApplication::focusWidget();
      QTest::keyClicks(field, QStringLiteral("typed"));
      const QString text = qobject_cast<QLineEdit*>(field) != nullptr ? qobject_cast<QLineEdit*>(field)->text()
                                                                       : qobject_cast<QPlainTextEdit*>(field)->toPlainText();
      EXPECT_EQ(text, QStringLiteral("typed")) << "the first keys typed are not lost";
    }
    const QStringList round = tabRound();
    EXPECT_EQ(round.last(), QString::fromLatin1(c.firstFocus)) << "Tab comes round: " << round.join(u' ').toStdString();
    for (const QString& control : c.reachedByTab)
      EXPECT_TRUE(round.contains(control)) << control.toStdString() << " not in " << round.join(u' ').toStdString();
    EXPECT_FALSE(round.contains(QStringLiteral("<none>"))) << "Tab lost the focus";
    EXPECT_FALSE(round.contains(QStringLiteral("<scroll area>"))) << "Tab stops where no focus shows";
    modal()->dismiss();
    closeModals();
  }
}

// The review list by keys: moving never keeps; Enter or Space on a value
// puts the focus on its "Keep", and only a key pressed there keeps it.
TEST_F(SheetsByKeyboardTest, ReviewKeepsAValueOnlyFromItsFocusedKeep) {
  const struct {
    const char* name;
    QList<Qt::Key> keys;
    std::optional<QString> kept;  // none: the sheet stays open
    int focusedRow;               // among the findings, in the list's order
    int focusedColumn;
  } cases[] = {
      {"the arrows only move", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, std::nullopt, 1, FindingsModel::valueColumn},
      {"Enter on a value goes to its Keep", {Qt::Key_Down, Qt::Key_Return}, std::nullopt, 1, FindingsModel::keepColumn},
      {"Space on a value goes to its Keep", {Qt::Key_Space}, std::nullopt, 0, FindingsModel::keepColumn},
      {"Right goes to Keep, Left back", {Qt::Key_Right, Qt::Key_Left}, std::nullopt, 0, FindingsModel::valueColumn},
      {"Enter on Keep keeps", {Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}, QStringLiteral("Ivo Brandt"), 0, 0},
      {"Enter twice keeps", {Qt::Key_Return, Qt::Key_Return}, QStringLiteral("Tilda Marsh"), 0, 0},
      {"Space on Keep keeps", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Space}, QStringLiteral("t@m.example"),
       0, 0},
  };
  // In the list's order: NAME Tilda Marsh, NAME Ivo Brandt, EMAIL t@m.example.
  const QStringList rows = {QStringLiteral("Tilda Marsh"), QStringLiteral("Ivo Brandt"), QStringLiteral("t@m.example")};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList kept;
    QPointer<FindingsReviewSheet> sheet = FindingsReviewSheet::open(kFindings, &window);
    QObject::connect(sheet.data(), &FindingsReviewSheet::keep, [&](const QString& v) { kept << v; });
    QTreeView* list = sheet->list();
    ASSERT_TRUE(list->hasFocus());
    for (Qt::Key key : c.keys) QTest::keyClick(list, key);
    closeModals();
    if (c.kept) {
      EXPECT_EQ(kept, QStringList{*c.kept});
      EXPECT_TRUE(sheet.isNull()) << "keeping closes the sheet";
      continue;
    }
    EXPECT_TRUE(kept.isEmpty());
    ASSERT_FALSE(sheet.isNull());
    const QModelIndex current = list->currentIndex();
    EXPECT_EQ(current.data().toString() == QStringLiteral("Keep") ? FindingsModel::keepColumn : FindingsModel::valueColumn,
              c.focusedColumn);
    EXPECT_EQ(current.siblingAtColumn(FindingsModel::valueColumn).data().toString(), rows.at(c.focusedRow));
    EXPECT_TRUE(list->selectionModel()->isRowSelected(current.row(), current.parent()))
        << "the row the keys moved to is selected";
    modal()->dismiss();
    closeModals();
  }
}

// Where the keyboard is shows: a ring round the focused row, or round its
// Keep once the focus is there, and neither once the list lost the focus.
TEST_F(SheetsByKeyboardTest, ReviewDrawsTheRingWhereTheKeyboardIs) {
  FindingsReviewSheet* sheet = FindingsReviewSheet::open(kFindings, &window);
  QTreeView* list = sheet->list();
  const QColor ring = AppColors::of(Brightness::light).text;
  // Whether a pixel within 2 of `p` on its line is in the ring's colour.
  const auto ringAt = [&](QPoint p) {
    const QImage image = list->viewport()->grab().toImage();
    for (int x = std::max(0, p.x() - 2); x <= p.x() + 2; ++x) {
      const QColor seen = image.pixelColor(x, p.y());
      if (std::abs(seen.red() - ring.red()) + std::abs(seen.green() - ring.green()) +
              std::abs(seen.blue() - ring.blue()) < 150)
        return true;
    }
    return false;
  };
  QTest::keyClick(list, Qt::Key_Down);
  QCoreApplication::processEvents();  // the list's final layout
  const QModelIndex value = list->currentIndex();
  const QPoint rowEdge(1, list->visualRect(value).center().y());
  // The left edge of Keep's pill: at most 60 wide, centred in its cell.
  const auto keepEdge = [&] {
    const QRect cell = list->visualRect(value.siblingAtColumn(FindingsModel::keepColumn));
    return QPoint(cell.center().x() - std::min(cell.width() - 8, 60) / 2 + 1, cell.center().y());
  };
  EXPECT_TRUE(ringAt(rowEdge)) << "the focused row is not ringed";
  EXPECT_FALSE(ringAt(keepEdge()));
  QTest::keyClick(list, Qt::Key_Right);
  EXPECT_FALSE(ringAt(rowEdge));
  EXPECT_TRUE(ringAt(keepEdge())) << "the focused Keep is not ringed";
  QTest::keyClick(list, Qt::Key_Tab);
  ASSERT_FALSE(list->hasFocus());
  EXPECT_FALSE(ringAt(rowEdge));
  EXPECT_FALSE(ringAt(keepEdge()));
}

// Close by keys: Enter on the close button, and Escape; nothing is kept.
TEST_F(SheetsByKeyboardTest, ReviewClosesFromItsCloseButtonAndEscape) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    QStringList kept;
    QPointer<FindingsReviewSheet> sheet = FindingsReviewSheet::open(kFindings, &window);
    QObject::connect(sheet.data(), &FindingsReviewSheet::keep, [&](const QString& v) { kept << v; });
    QTest::keyClick(sheet->list(), Qt::Key_Down);
    if (key == Qt::Key_Return) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(focusName(), QStringLiteral("sheetClose"));
    }
    QTest::keyClick(QApplication::focusWidget(), key);
    closeModals();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(kept.isEmpty());
  }
}

// Tab leaves the answer field instead of typing into it, reaches the copy
// button, and the card is as tall as what it holds.
TEST_F(SheetsByKeyboardTest, RestoreTabsToCopyAndFitsItsContent) {
  QPointer<RestoreNamesSheet> sheet = RestoreNamesSheet::open(kFindings, &window);
  QString copied;
  QObject::connect(sheet.data(), &RestoreNamesSheet::copyRestored, [&](const QString& text) { copied = text; });
  auto* answer = sheet->findChild<QPlainTextEdit*>(QStringLiteral("restoreAnswer"));
  ASSERT_EQ(QApplication::focusWidget(), answer);
  QTest::keyClicks(answer, QStringLiteral("Ask [NAME_1]."));
  QStringList passed;
  for (int i = 0; i < 4 && focusName() != QStringLiteral("copyRestoredText"); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    passed << focusName();
  }
  EXPECT_EQ(answer->toPlainText(), QStringLiteral("Ask [NAME_1].")) << "no tab typed";
  ASSERT_EQ(focusName(), QStringLiteral("copyRestoredText")) << passed.join(u' ').toStdString();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(copied, QStringLiteral("Ask Tilda Marsh."));

  // No band of empty card under the button, before and after the restored
  // box shows.
  QWidget* card = modal()->card();
  for (const QString& text : {QString(), QStringLiteral("Ask [NAME_1].")}) {
    answer->setPlainText(text);
    closeModals();
    auto* copy = sheet->findChild<QPushButton*>(QStringLiteral("copyRestoredText"));
    const int below = card->height() - copy->mapTo(card, QPoint(0, copy->height())).y();
    EXPECT_LE(below, 48) << "empty space under the copy button with answer \"" << text.toStdString() << '"';
  }
}

// Enter in the name or the pattern saves a valid rule; an invalid one stays
// open. A new editor says at once why it cannot be saved yet.
TEST_F(SheetsByKeyboardTest, RuleEditorSavesOnEnterWhenTheRuleIsValid) {
  const struct {
    const char* name;
    QString ruleName;
    QString pattern;
    const char* enterIn;
    bool saved;
  } cases[] = {
      {"Enter in the name", QStringLiteral("Tickets"), QStringLiteral("TCK-\\d+"), "ruleNameField", true},
      {"Enter in the pattern", QStringLiteral("Codes"), QStringLiteral("PRJ-\\d+"), "rulePatternField", true},
      {"no name", QString(), QStringLiteral("ABC-\\d+"), "rulePatternField", false},
      {"broken pattern", QStringLiteral("Broken"), QStringLiteral("("), "rulePatternField", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qsizetype before = scope.read(sanitizeConfigProvider).value().customRules.size();
    QPointer<AdaptiveModal> m = rules->openRuleEditor();
    auto* sheet = m->findChild<RuleEditorSheet*>();
    ASSERT_TRUE(waitUntil([&] { return sheet->previewsShown() > 0; }, 20000));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("rulePatternError"))->text(),
              QStringLiteral("Pattern cannot be empty"));
    QTest::keyClicks(QApplication::focusWidget(), c.ruleName);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("rulePatternField"));
    const int shown = sheet->previewsShown();
    QTest::keyClicks(QApplication::focusWidget(), c.pattern);
    ASSERT_TRUE(waitUntil([&] { return sheet->previewsShown() > shown && sheet->previewsShown() >= 1; }, 20000));
    // Let the last preview (one per typed key) arrive.
    ASSERT_TRUE(waitUntil(
        [&] {
          const int n = sheet->previewsShown();
          QTest::qWait(50);
          return sheet->previewsShown() == n;
        },
        20000));
    auto* field = sheet->findChild<QLineEdit*>(QString::fromLatin1(c.enterIn));
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Return);
    closeModals();
    EXPECT_EQ(m.isNull(), c.saved);
    EXPECT_EQ(scope.read(sanitizeConfigProvider).value().customRules.size(), before + (c.saved ? 1 : 0));
    if (m) m->dismiss();
    closeModals();
  }
}

// The audit report opens on "Save PDF", where Enter saves; Enter on a
// focused segment chooses it.
TEST_F(SheetsByKeyboardTest, AuditReportEnterSavesFromTheFocusedButton) {
  QPointer<AuditReportSheet> sheet = AuditReportSheet::show(&window, auditInputs());
  ASSERT_EQ(focusName(), QStringLiteral("auditSavePdf"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return platform.dialogs->saveRequests.size() == 1; }));
  EXPECT_TRUE(platform.dialogs->saveRequests[0].defaultName.endsWith(QStringLiteral(".pdf")));
  ASSERT_TRUE(waitUntil([&] { return sheet && sheet->findChild<QPushButton*>(QStringLiteral("auditSavePdf"))->isEnabled(); }));
  auto* summary = sheet->findChild<QPushButton*>(QStringLiteral("detailSummary"));
  summary->setFocus(Qt::TabFocusReason);
  QTest::keyClick(summary, Qt::Key_Right);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  ASSERT_EQ(focusName(), QStringLiteral("detailFull"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(sheet->detail(), AuditReportDetail::full);
}

}  // namespace
}  // namespace pellorin
