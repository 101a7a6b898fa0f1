#include <QLabel>
#include <QCoreApplication>
#include <QVBoxLayout>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include "kit/theme/app_theme.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/app_icons.h"
#include "kit/views/code_view.h"
#include "kit/views/desktop_drop_target.h"
#include "kit/views/primary_copy_button.h"
#include "kit/views/privacy_chip.h"
#include "kit/views/snack_bar.h"
#include "kit/views/token_reduction_bar.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

TEST(TokenReductionBar, ClampsTheFractionAndReadsItAsAPercentage) {
  struct Row {
    double in;
    double shown;
    const char* text;
  };
  const Row rows[] = {{-0.2, 0, "0%"}, {1.7, 1, "100%"}, {0.424, 0.424, "42%"}, {0.425, 0.425, "43%"}};
  for (const Row& r : rows) {
    TokenReductionBar bar(r.in);
    EXPECT_DOUBLE_EQ(bar.fraction(), r.shown);
    EXPECT_EQ(bar.accessibleName(), "Token reduction");
    EXPECT_EQ(bar.accessibleDescription(), r.text);
  }
}

TEST(DesktopDropTarget, HandsOverTheNonEmptyPathsOfADrop) {
  struct Row {
    QList<QUrl> urls;
    bool called;
    QStringList paths;
  };
  const Row rows[] = {
      {{QUrl::fromLocalFile("/home/a/folder"), QUrl::fromLocalFile("/home/a/file.pdf")},
       true,
       {"/home/a/folder", "/home/a/file.pdf"}},
      {{QUrl(QStringLiteral("file:")), QUrl(QStringLiteral("https://example.org/a.pdf"))}, false, {}},
      {{}, false, {}},
  };
  for (const Row& r : rows) {
    QStringList got;
    bool called = false;
    DesktopDropTarget target(new QWidget, [&](const QStringList& p) {
      called = true;
      got = p;
    });
    EXPECT_TRUE(target.acceptDrops());
    QMimeData data;
    data.setUrls(r.urls);
    target.deliver(data);
    EXPECT_EQ(called, r.called);
    EXPECT_EQ(got, r.paths);
  }
}

TEST(AdaptiveModal, IsASheetInNarrowWindowsAndADialogInWideOnes) {
  EXPECT_FALSE(AdaptiveModal::layoutFor(QSizeF(700, 800)).dialog);
  const AdaptiveModalLayout wide = AdaptiveModal::layoutFor(QSizeF(1280, 840));
  EXPECT_TRUE(wide.dialog);
  EXPECT_DOUBLE_EQ(wide.size.width(), 680);
  EXPECT_DOUBLE_EQ(wide.size.height(), 604.8);
  EXPECT_DOUBLE_EQ(AdaptiveModal::layoutFor(QSizeF(1280, 300)).size.height(), 236);  // inside the padding
  EXPECT_DOUBLE_EQ(AdaptiveModal::layoutFor(QSizeF(1280, 2000)).size.height(), 620);

  QMainWindow window;
  window.resize(1280, 840);
  window.show();
  QVariant answered = QStringLiteral("unset");
  AdaptiveModal* modal = showAdaptiveModal(&window, [](AdaptiveModal*) { return new QWidget; });
  QObject::connect(modal, &AdaptiveModal::answered, [&](const QVariant& v) { answered = v; });
  EXPECT_TRUE(modal->isVisible());
  EXPECT_EQ(modal->cardGeometry().size(), QSize(680, 605));
  modal->answer(true);
  modal->dismiss();  // the first answer wins
  EXPECT_EQ(answered, QVariant(true));

  // A short form fits its content instead of the full card.
  AdaptiveModal* form = showAdaptiveModal(&window, [](AdaptiveModal* m) {
    m->setFitContent(true);
    auto* content = new QLabel(QStringLiteral("one line"));
    content->setFixedHeight(60);
    return content;
  });
  EXPECT_EQ(form->cardGeometry().width(), 680);
  EXPECT_LT(form->cardGeometry().height(), 200);
  EXPECT_GE(form->cardGeometry().height(), 60);
  form->dismiss();

  // A message shown later under the form makes room for itself.
  QLabel* message = nullptr;
  AdaptiveModal* growing = showAdaptiveModal(&window, [&](AdaptiveModal* m) {
    m->setFitContent(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* line = new QLabel(QStringLiteral("one line"), content);
    line->setFixedHeight(60);
    column->addWidget(line);
    message = new QLabel(QStringLiteral("a message"), content);
    message->setFixedHeight(80);
    message->hide();
    column->addWidget(message);
    return content;
  });
  const int before = growing->cardGeometry().height();
  message->show();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_GE(growing->cardGeometry().height(), before + 80);
  growing->dismiss();
}

TEST(PrimaryCopyButton, IsEnabledOnlyWithAnAction) {
  int copies = 0;
  PrimaryCopyButton none;
  EXPECT_FALSE(none.isEnabled());
  EXPECT_EQ(none.text(), "Copy Sanitized Markdown");
  EXPECT_EQ(none.graphicsEffect(), nullptr);
  PrimaryCopyButton button([&] { ++copies; });
  EXPECT_TRUE(button.isEnabled());
  EXPECT_EQ(button.height(), 56);
  EXPECT_NE(button.graphicsEffect(), nullptr);
  button.click();
  EXPECT_EQ(copies, 1);
}

TEST(PrivacyChip, IsReadAsOneElementByItsLabel) {
  PrivacyChip chip(IconKind::shield, QStringLiteral("100% On-Device"));
  EXPECT_EQ(chip.accessibleName(), "100% On-Device");
  CodeView code;
  code.setPlainText(QStringLiteral("line 1\nline 2"));
  EXPECT_EQ(code.toPlainText(), "line 1\nline 2");
}

TEST(PrivacyChip, KeepsItsSmallTextUnderTheWindowsStyleSheet) {
  // The window's style sheet gives every widget 14 px text; the chip's
  // label stays at the caption size.
  QWidget window;
  window.setStyleSheet(AppTheme::styleSheet(Brightness::light, 1.0));
  auto* chip = new PrivacyChip(IconKind::lock, QStringLiteral("100% On-Device"), &window);
  window.show();
  QLabel* label = nullptr;
  for (QLabel* l : chip->findChildren<QLabel*>()) {
    if (l->text() == chip->label()) label = l;
  }
  ASSERT_NE(label, nullptr);
  label->ensurePolished();
  EXPECT_EQ(label->font().pixelSize(), AppTheme::pixelSize(TextStyle::caption, 1.0));
}

TEST(SnackBar, StaysInsideTheWindowAndOneReplacesTheOther) {
  struct Row {
    const char* what;
    int windowWidth;
    QString message;
    bool wraps;
  };
  const Row rows[] = {
      {"short message, one line", 800, QStringLiteral("Saved"), false},
      {"long message in a narrow window", 360, QString(QStringLiteral("Could not save the file. ")).repeated(6), true},
      {"long message in a wide window", 1600, QString(QStringLiteral("Could not save the file. ")).repeated(6), true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    QWidget window;
    window.resize(r.windowWidth, 600);
    window.show();
    SnackBar::show(&window, QStringLiteral("an older message"));
    SnackBar::show(&window, r.message);
    const QList<QLabel*> bars = window.findChildren<QLabel*>(QStringLiteral("snackBar"));
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(SnackBar::current(&window), r.message);
    const QRect g = bars.first()->geometry();
    EXPECT_GE(g.left(), 0);
    EXPECT_LE(g.right(), window.width() - 1);
    EXPECT_LE(g.width(), 560);
    EXPECT_EQ(bars.first()->wordWrap(), r.wraps);
    EXPECT_GE(g.height(), bars.first()->heightForWidth(g.width()));
  }
}

TEST(AppIcons, EveryKindDrawsSomething) {
  // A kind the painter forgets comes out blank.
  for (int k = 0; k <= static_cast<int>(IconKind::network); ++k) {
    SCOPED_TRACE(k);
    const QImage image = appIconPixmap(static_cast<IconKind>(k), Qt::black, 24, 1.0).toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    EXPECT_GT(inked, 10);
  }
}

}  // namespace
}  // namespace pellorin
