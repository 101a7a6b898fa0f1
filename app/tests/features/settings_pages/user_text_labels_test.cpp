// Names and values the user typed or a document carried are shown as
// typed: a file named like markup must not be drawn as markup.
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QLabel>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

#include "core/providers/app_providers.h"
#include "features/allowlist/allowlist_screen.h"
#include "features/custom_rules/custom_pii_rules_screen.h"
#include "features/inspector/findings_sheets.h"
#include "features/inspector/options_cards.h"
#include "features/inspector/state_bodies.h"
#include "kit/views/snack_bar.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

// Qt::mightBeRichText treats this text as markup. If a label renders it as rich text, the font tag
// is consumed and the drawn text no longer contains the whole string.
const QString kHostile = QStringLiteral("<font color=red size=7>BIG.txt");

// What a label draws: its text, or the text left once read as markup.
QString drawn(const QLabel* label) {
  // This follows QLabel's own rule: RichText always renders as markup, and AutoText does so only
  // when the text looks like markup.
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  if (!rich) return label->text();
  QTextDocument doc;
  // Parsing the text as HTML and reading back plain text removes the tags, just as the label would
  // draw it.
  doc.setHtml(label->text());
  return doc.toPlainText();
}

// What a tool tip draws (Qt always guesses for tool tips).
QString drawnToolTip(const QString& tip) {
  // Tool tips have no format setting, so only the markup guess decides.
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument doc;
  doc.setHtml(tip);
  return doc.toPlainText();
}

QLabel* labelShowing(QWidget* root, const QString& part) {
  for (QLabel* l : root->findChildren<QLabel*>()) {
    // Returns the first label whose text contains part, or null when no label contains it.
    if (l->text().contains(part)) return l;
  }
  return nullptr;
}

class UserTextTest : public ::testing::Test {
 protected:
  UserTextTest() { window.resize(1000, 800); }
  testing::FakePlatform platform;
  ProviderScope scope;
  QWidget window;
};

TEST_F(UserTextTest, LabelsShowUserAndDocumentTextAsTyped) {
  // The rule name and allowlist entry are set before any screen is built, so each build reads the
  // hostile text from config.
  auto& config = scope.read(sanitizeConfigProvider);
  const CustomPiiRule rule{QStringLiteral("r1"), kHostile, QStringLiteral("X\\d"), true};
  SanitizeConfig next = config.value().copyWith({.useCustomPii = true, .customRules = QList<CustomPiiRule>{rule}});
  next.allowlist = QStringList{kHostile};
  config.set(next);
  struct Place {
    const char* what;
    std::function<QLabel*()> build;  // the label that shows the hostile text
  };
  // Each builder parents its widget to window, which owns it and deletes it at the end of the
  // test.
  const Place places[] = {
      {"allowlist value",
       [&] { return (new AllowlistScreen(scope, &window))->findChild<QLabel*>(QStringLiteral("allowlistValue")); }},
      {"custom rule name",
       [&] { return (new CustomPiiRulesScreen(scope, &window))->findChild<QLabel*>(QStringLiteral("ruleName")); }},
      {"inspector rule switch",
       [&] {
         auto* card = new TogglesCard(&window);
         card->setConfig(config.value(), false);
         return labelShowing(card, kHostile);
       }},
      {"error message naming the file",
       [&] {
         auto* body = new ErrorBody(&window);
         body->setFailure({SanitizeErrorCode::fileOpenFailed, QStringLiteral("Could not read ") + kHostile},
                          TokenizerType::o200kBase);
         return labelShowing(body, kHostile);
       }},
      {"snack bar naming a rule",
       [&] {
         SnackBar::show(&window, QStringLiteral("Rule \"%1\" deleted").arg(kHostile));
         return window.findChild<QLabel*>(QStringLiteral("snackBar"));
       }},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    QLabel* label = p.build();
    ASSERT_NE(label, nullptr);
    // The check passes only when the label shows the tag characters literally.
    EXPECT_TRUE(drawn(label).contains(kHostile)) << drawn(label).toStdString();
  }
}

TEST_F(UserTextTest, FoundValuesInToolTipsAreShownAsTyped) {
  const QList<RedactionFinding> findings{{QStringLiteral("NAME"), 1, kHostile, QStringLiteral("[NAME_1]")}};
  window.show();
  FindingsReviewSheet* sheet = FindingsReviewSheet::open(findings, &window);
  ASSERT_NE(sheet, nullptr);
  // The review is a view over a model: its rows' tool tips come from the
  // model's tool-tip role.
  auto* list = sheet->findChild<QAbstractItemView*>(QStringLiteral("findingsList"));
  ASSERT_NE(list, nullptr);
  QStringList tips;
  const QAbstractItemModel* model = list->model();
  // The model has two levels: groups at the top and findings as their children. Only the
  // children's tool tips are checked.
  for (int g = 0; g < model->rowCount(); ++g) {
    const QModelIndex group = model->index(g, 0);
    for (int r = 0; r < model->rowCount(group); ++r) {
      const QString tip = model->index(r, 0, group).data(Qt::ToolTipRole).toString();
      if (!tip.isEmpty()) tips << drawnToolTip(tip);
    }
  }
  EXPECT_TRUE(tips.contains(kHostile)) << tips.join(u'|').toStdString();
}

}  // namespace
}  // namespace pellorin
