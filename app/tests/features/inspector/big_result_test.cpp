// Long results: the findings review's model.
#include <QTreeView>

#include <gtest/gtest.h>

#include "features/inspector/findings_model.h"
#include "features/inspector/findings_sheets.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// Kinds cycle EMAIL, PHONE, EMAIL, IPV4, so EMAIL gets half the findings and the others a quarter
// each. For 100,000 that is 50,000, 25,000 and 25,000. Finding i has value "value i" and
// placeholder "[KIND_i+1]".
QList<RedactionFinding> manyFindings(int count) {
  const char* kinds[] = {"EMAIL", "PHONE", "EMAIL", "IPV4"};
  QList<RedactionFinding> findings;
  findings.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QString kind = QString::fromLatin1(kinds[i % 4]);
    findings.append({kind, i + 1, QStringLiteral("value %1").arg(i), QStringLiteral("[%1_%2]").arg(kind).arg(i + 1)});
  }
  return findings;
}

TEST(FindingsModelTest, GroupsByKindWithCountsAndShowsEachFinding) {
  const QList<RedactionFinding> findings = manyFindings(100'000);
  FindingsModel model(findings);
  // Three groups, not four: both EMAIL slots of the cycle land in one group.
  ASSERT_EQ(model.rowCount(), 3);
  const QStringList kinds = {QStringLiteral("EMAIL"), QStringLiteral("PHONE"), QStringLiteral("IPV4")};
  const QList<int> counts = {50'000, 25'000, 25'000};
  for (int g = 0; g < 3; ++g) {
    const QModelIndex group = model.index(g, FindingsModel::valueColumn);
    EXPECT_EQ(group.data().toString(), kinds[g]);
    // A group row's keep column holds the group's count, and the group itself has no finding.
    EXPECT_EQ(model.index(g, FindingsModel::keepColumn).data().toString(), QString::number(counts[g]));
    EXPECT_EQ(model.rowCount(group), counts[g]);
    EXPECT_EQ(model.finding(group), nullptr);
  }
  // The second EMAIL is the list's third finding.
  const QModelIndex emails = model.index(0, 0);
  // Row 1 under EMAIL is i = 2, the list's second EMAIL, so its value is "value 2" and its
  // placeholder "[EMAIL_3]".
  const QModelIndex second = model.index(1, FindingsModel::valueColumn, emails);
  EXPECT_EQ(second.data().toString(), QStringLiteral("value 2"));
  EXPECT_EQ(second.data(FindingsModel::SubtitleRole).toString(), QStringLiteral("[EMAIL_3]"));
  EXPECT_EQ(model.index(1, FindingsModel::keepColumn, emails).data().toString(), QStringLiteral("Keep"));
  EXPECT_EQ(model.parent(second), emails);
  // The model hands back the address of the same element as in `findings`.
  EXPECT_EQ(model.finding(second), &findings.at(2));
  // EMAIL rows run 0 to 49,999, so row 50,000 is out of range and gives an invalid index.
  EXPECT_FALSE(model.index(50'000, 0, emails).isValid());
}

// A hundred thousand findings shown through the model must leave the sheet with fewer than 100
// child widgets.
TEST(FindingsModelTest, TheReviewSheetOfAHundredThousandFindingsMakesNoWidgetPerRow) {
  QWidget window;
  window.resize(1280, 840);
  window.show();
  auto* sheet = FindingsReviewSheet::open(manyFindings(100'000), &window);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->list()->model()->rowCount(), 3);
  EXPECT_LT(sheet->findChildren<QWidget*>().size(), 100);
}

}  // namespace
}  // namespace pellorin
