// The real window by keyboard alone, keys typed through XTest: Tab to
// "Open File" on the home page and Enter opens the file dialog; the result
// of the file read comes up with the focus on its main action; in the
// findings review, moving through the list keeps nothing, and a value is
// kept only by a key pressed on its focused "Keep".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include "core/providers/app_providers.h"
#include "core/providers/provider_scope.h"
#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/inspector_providers.h"
#include "features/inspector/findings_model.h"
#include "features/inspector/findings_sheets.h"
#include "pellorin/app/app_engine.h"
#include "test_documents.h"
#include "window_under_test.h"
#include "x11_test_support.h"

namespace pellorin::testing {
namespace {

QFileDialog* shownFileDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

template <typename T>
T* visibleChild(QWidget& root, const QString& name) {
  for (T* w : root.findChildren<T*>(name))
    if (w->isVisible()) return w;
  return nullptr;
}

QString focusName() {
  QWidget* w = QApplication::focusWidget();
  return w != nullptr ? w->objectName() : QStringLiteral("<none>");
}

TEST(RealWindowByKeyboard, EnterOpensTheFileAndReviewKeepsOnlyFromAFocusedKeep) {
  WindowUnderTest& under = windowUnderTest();
  if (under.window == nullptr) GTEST_SKIP() << "needs an X server (label x11)";
  QMainWindow& window = *under.window;
  if (auto* skip = window.findChild<QPushButton*>(QStringLiteral("onboardingSkip")); skip != nullptr && skip->isVisible())
    skip->click();
  InspectorNotifier& inspector = under.engine->scope().read(inspectorProvider);
  auto& config = under.engine->scope().read(sanitizeConfigProvider);
  inspector.reset();  // the home page, whatever an earlier test left
  window.activateWindow();
  ASSERT_TRUE(spinUntilX([&] { return QApplication::activeWindow() == &window; }, 10000));

  // Home: the focus on "Open File", then Enter.
  FakeKeyboard keyboard;
  QPushButton* open = nullptr;
  ASSERT_TRUE(spinUntilX([&] { return (open = visibleChild<QPushButton>(window, QStringLiteral("openFileButton"))); },
                         10000));
  for (int i = 0; i < 12 && QApplication::focusWidget() != open; ++i) {
    keyboard.chord({XK_Tab});
    spinFor(50);
  }
  ASSERT_EQ(QApplication::focusWidget(), open) << "Tab never reached Open File; focus on " << focusName().toStdString();
  keyboard.chord({XK_Return});
  QPointer<QFileDialog> dialog;
  ASSERT_TRUE(spinUntilX(
      [&] {
        dialog = shownFileDialog();
        return dialog != nullptr && QApplication::activeWindow() == dialog;
      },
      10000))
      << "Enter on the focused Open File opened no dialog";

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("two mails.txt"));
  ASSERT_TRUE(writeFile(path, "Write to jane.roe@example.com or to sam.sales@example.com\n"));
  QPointer<QLineEdit> name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_TRUE(name);
  name->setFocus();
  name->setText(path);
  ASSERT_TRUE(spinUntilX([&] { return name->hasFocus(); }, 5000));
  keyboard.chord({XK_Return});
  ASSERT_TRUE(spinUntilX(
      [&] {
        return inspector.value().isSuccess() && inspector.currentDocument() &&
               inspector.currentDocument()->name == QStringLiteral("two mails.txt");
      },
      60000))
      << "no result";
  ASSERT_EQ(inspector.value().success().result.findings.size(), 2);

  // The result: the focus on its main action, not on a chip of the options.
  ASSERT_TRUE(spinUntilX([&] { return QApplication::activeWindow() == &window; }, 10000));
  EXPECT_TRUE(spinUntilX([&] { return focusName() == QStringLiteral("copySanitizedMarkdown"); }, 5000))
      << "the focus is on " << focusName().toStdString();

  // The review, opened by Enter on its focused button.
  auto* review = visibleChild<QPushButton>(window, QStringLiteral("reviewFindings"));
  ASSERT_NE(review, nullptr);
  review->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(spinUntilX([&] { return review->hasFocus(); }, 5000));
  keyboard.chord({XK_Return});
  QPointer<FindingsReviewSheet> sheet;
  ASSERT_TRUE(spinUntilX([&] { return (sheet = window.findChild<FindingsReviewSheet*>()) != nullptr && sheet->isVisible(); },
                         5000));
  QTreeView* list = sheet->list();
  ASSERT_TRUE(spinUntilX([&] { return list->hasFocus(); }, 5000));

  // Down, then Enter: the row is selected and its Keep focused; nothing kept.
  keyboard.chord({XK_Down});
  keyboard.chord({XK_Return});
  ASSERT_TRUE(spinUntilX([&] { return list->currentIndex().column() == FindingsModel::keepColumn; }, 5000));
  spinFor(200);
  ASSERT_FALSE(sheet.isNull()) << "Enter on a value closed the review";
  EXPECT_TRUE(config.value().allowlist.isEmpty());
  const QString value = list->currentIndex().siblingAtColumn(FindingsModel::valueColumn).data().toString();
  EXPECT_TRUE(list->selectionModel()->isRowSelected(list->currentIndex().row(), list->currentIndex().parent()));

  // Enter on the focused Keep keeps that value and closes the sheet.
  keyboard.chord({XK_Return});
  ASSERT_TRUE(spinUntilX([&] { return config.value().allowlist.contains(value); }, 10000));
  EXPECT_EQ(config.value().allowlist, QStringList{value});
  EXPECT_TRUE(spinUntilX([&] { return sheet.isNull() || !sheet->isVisible(); }, 5000));

  config.set(config.value().copyWith({.allowlist = QStringList{}}));
  ASSERT_TRUE(spinUntilX([&] { return !inspector.value().isParsing(); }, 60000));
}

}  // namespace
}  // namespace pellorin::testing
