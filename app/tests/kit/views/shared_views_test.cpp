/*
 * Exercises the shared view widgets under Qt Test and GoogleTest, most of them as tables of rows
 * run in a loop with SCOPED_TRACE naming the failing row. The AdaptiveModal tests show real
 * windows. showAdaptiveModal builds the content through a factory that is handed the modal, and
 * the test reads the card's geometry, focus and answered signal afterwards. Each modal is
 * therefore dismissed before the next one is opened on the same window. The other tests build one
 * widget and read back its state: fraction and accessible text, delivered paths, enabled state,
 * font size, snack bar placement and icon pixels.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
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
  // Values outside 0 to 1 are clamped before display, so -0.2 reads 0% and 1.7 reads 100%. The
  // last two rows pin the rounding at the half-percent edge: 0.424 shows 42% and 0.425 shows 43%.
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
  // The callback fires only when the drop yields at least one non-empty local path. A bare file:
  // URL has no path and an https URL is not local, so the second row, like the empty list, never
  // calls it and leaves got empty.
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
    // A fresh target per row keeps called and got clear. The lambda captures them by reference and
    // overwrites got with the whole list it is handed.
    DesktopDropTarget target(new QWidget, [&](const QStringList& p) {
      called = true;
      got = p;
    });
    EXPECT_TRUE(target.acceptDrops());
    QMimeData data;
    data.setUrls(r.urls);
    // deliver takes the mime data directly, so the test needs no real drag-and-drop events.
    target.deliver(data);
    EXPECT_EQ(called, r.called);
    EXPECT_EQ(got, r.paths);
  }
}

TEST(AdaptiveModal, IsASheetInNarrowWindowsAndADialogInWideOnes) {
  // A 700-wide window gets a sheet and a 1280-wide one gets a dialog. At 1280 x 840 the card is
  // 680 by 604.8. The height stays inside a short window (236 at 300 high) and stops at 620 in a
  // 2000-high one.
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
  // With fit-content off, the card takes the layoutFor size instead of its content's. Its widget
  // geometry is then 680 x 605, the 604.8 height rounded to whole pixels.
  AdaptiveModal* modal = showAdaptiveModal(&window, [](AdaptiveModal* m) {
    m->setFitContent(false);
    return new QWidget;
  });
  // The lambda stores whatever the modal reports, so a second emission caused by dismiss would
  // overwrite true and fail the check below.
  QObject::connect(modal, &AdaptiveModal::answered, [&](const QVariant& v) { answered = v; });
  EXPECT_TRUE(modal->isVisible());
  EXPECT_EQ(modal->cardGeometry().size(), QSize(680, 605));
  modal->answer(true);
  modal->dismiss();  // the first answer wins
  EXPECT_EQ(answered, QVariant(true));
}

// A modal is as large as its content asks, within the window: a two-line
// question is no 680 x 605 card of blank space, and a long list stops at
// the usual card and scrolls inside.
TEST(AdaptiveModal, FitsItsContentWithinTheWindow) {
  QMainWindow window;
  window.resize(1280, 840);
  window.show();
  struct Row {
    const char* what;
    QSize content;  // the content's fixed size
    QSize card;     // the card's size (content plus the card's padding)
  };
  // The rows fix the card's padding at 48 across and 44 down: 520 x 300 content makes a 568 x 344
  // card, and 60 high makes 104. 200 + 48 is under the 440 minimum width, and 900 x 900 is capped
  // at the 680 x 605 of the fit-off case.
  const Row rows[] = {
      {"a short line", {200, 60}, {440, 104}},   // never narrower than a readable dialog
      {"a form", {520, 300}, {568, 344}},
      {"too large", {900, 900}, {680, 605}},     // the usual card at most
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    AdaptiveModal* modal = showAdaptiveModal(&window, [&](AdaptiveModal*) {
      auto* content = new QLabel(QStringLiteral("content"));
      content->setFixedSize(row.content);
      return content;
    });
    EXPECT_EQ(modal->cardGeometry().size(), row.card);
    // Whatever its size, the dialog card stays centred in the window.
    EXPECT_EQ(modal->cardGeometry().center(), QRect(QPoint(), window.size()).center());
    modal->dismiss();
  }

  // A narrow window shows a sheet at the bottom, as tall as its content.
  window.resize(600, 800);
  AdaptiveModal* sheet = showAdaptiveModal(&window, [](AdaptiveModal*) {
    auto* content = new QLabel(QStringLiteral("content"));
    content->setFixedHeight(100);
    return content;
  });
  // The sheet is full width and anchored to the bottom edge: y is 800 minus the 144 card height,
  // which is the 100 content plus the same 44 padding.
  EXPECT_EQ(sheet->cardGeometry(), QRect(0, 800 - 144, 600, 144));
  sheet->dismiss();
  // Back to the wide size, so the next modal is a dialog again.
  window.resize(1280, 840);

  // A message shown later under the form makes room for itself.
  QLabel* message = nullptr;
  AdaptiveModal* growing = showAdaptiveModal(&window, [&](AdaptiveModal*) {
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
  // Measured while the message is hidden, so it holds only the 60-high line plus padding.
  const int before = growing->cardGeometry().height();
  message->show();
  // Showing the message only posts layout requests. Delivering the posted events lets the content
  // and then the card react before the height is read, and the card must grow by at least the
  // message's 80.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_GE(growing->cardGeometry().height(), before + 80);
  growing->dismiss();
}

// The keyboard of a desktop dialog: the focus starts on the field the user
// came to type in, else on the main button; Enter presses the focused push
// button, else the main one (from a field or a check box too); Tab cycles
// inside the card; closing gives the focus back.
TEST(AdaptiveModal, TakesTheKeyboardLikeADialog) {
  QMainWindow window;
  auto* page = new QWidget;
  auto* pageColumn = new QVBoxLayout(page);
  auto* behind = new QPushButton(QStringLiteral("behind"), page);
  pageColumn->addWidget(behind);
  window.setCentralWidget(page);
  window.resize(1280, 840);
  window.show();
  window.activateWindow();
  // Key clicks go to the focus widget, so the window must really be active before focus is set and
  // checked. ASSERT stops the test here instead of failing every row.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The button under the modal holds the focus, so each row can check that the focus comes back on
  // close.
  behind->setFocus();

  struct Parts {
    QLineEdit* field = nullptr;
    QCheckBox* box = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* main = nullptr;
  };
  // Opens one modal per call and fills parts and answer by reference, so a row can reach the
  // widgets it expects focus on and the answer the modal emitted. The field, when present, is made
  // the content's focus proxy.
  auto open = [&](bool withField, bool markDefault, Parts& parts, QVariant& answer) {
    AdaptiveModal* modal = showAdaptiveModal(&window, [&](AdaptiveModal* m) {
      auto* content = new QWidget;
      auto* column = new QVBoxLayout(content);
      if (withField) {
        parts.field = new QLineEdit(content);
        column->addWidget(parts.field);
        content->setFocusProxy(parts.field);
      }
      parts.box = new QCheckBox(QStringLiteral("option"), content);
      column->addWidget(parts.box);
      parts.cancel = new QPushButton(QStringLiteral("Cancel"), content);
      parts.main = new QPushButton(QStringLiteral("OK"), content);
      column->addWidget(parts.cancel);
      column->addWidget(parts.main);
      QObject::connect(parts.cancel, &QPushButton::clicked, m, [m] { m->answer(QStringLiteral("cancel")); });
      QObject::connect(parts.main, &QPushButton::clicked, m, [m] { m->answer(QStringLiteral("main")); });
      if (markDefault) m->setDefaultButton(parts.main);
      return content;
    });
    QObject::connect(modal, &AdaptiveModal::answered, [&answer](const QVariant& v) { answer = v; });
    return modal;
  };

  struct Row {
    const char* what;
    bool withField;
    bool markDefault;
    int tabs;               // Tab presses after opening
    const char* startsOn;   // "field", "main" or "box"
    const char* enterOn;    // what has the focus when Enter is pressed
    const char* answer;     // "main", "cancel" or "" (none)
  };
  // Control order in the card is field (if any), box, Cancel, OK. Without a field the focus starts
  // on OK, the last control, so one Tab wraps to the box. With a field, two Tabs go field, box,
  // Cancel. Without a default, the box as first control takes the focus and Enter answers nothing,
  // leaving answer an empty string.
  const Row rows[] = {
      {"field first, Enter from it", true, true, 0, "field", "field", "main"},
      {"main button first", false, true, 0, "main", "main", "main"},
      {"Tab wraps round to the check box", false, true, 1, "main", "box", "main"},
      {"Tab to Cancel, Enter presses it", true, true, 2, "field", "cancel", "cancel"},
      {"no default: the first control", false, false, 0, "box", "box", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Parts parts;
    QVariant answer;
    // QPointer turns null if the modal is deleted after answering, so the dismiss below only
    // touches a live, still-visible modal.
    QPointer<AdaptiveModal> modal = open(row.withField, row.markDefault, parts, answer);
    // Maps a row's name to its widget; any other name falls through to the main button.
    auto named = [&](const QString& name) -> QWidget* {
      if (name == "field") return parts.field;
      if (name == "box") return parts.box;
      if (name == "cancel") return parts.cancel;
      return parts.main;
    };
    EXPECT_EQ(QApplication::focusWidget(), named(QString::fromLatin1(row.startsOn)));
    for (int i = 0; i < row.tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), named(QString::fromLatin1(row.enterOn)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(answer.toString(), QString::fromLatin1(row.answer));
    // A row whose Enter already closed the modal needs no dismiss. Either way, the focus must be
    // back on the button behind.
    if (modal != nullptr && modal->isVisible()) modal->dismiss();
    EXPECT_EQ(QApplication::focusWidget(), behind) << "the focus comes back";
  }

  // Tab never leaves the card for the page under the scrim.
  Parts parts;
  QVariant answer;
  AdaptiveModal* modal = open(true, true, parts, answer);
  // Nine presses alternate Tab and Backtab (even i forward, odd i back), and each must land on a
  // widget inside the modal.
  for (int i = 0; i < 9; ++i) {
    QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Backtab : Qt::Key_Tab);
    EXPECT_TRUE(modal->isAncestorOf(QApplication::focusWidget())) << i;
  }
  modal->dismiss();
}

TEST(PrimaryCopyButton, IsEnabledOnlyWithAnAction) {
  int copies = 0;
  // Without an action the button is disabled and carries no graphics effect. With one, it is
  // enabled, 56 high, has an effect, and calls the action once per click.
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
  // The same test also checks that CodeView hands back its plain text, newline included.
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
  // The chip's label is found by matching its text against chip->label(); any other QLabel child
  // is skipped.
  for (QLabel* l : chip->findChildren<QLabel*>()) {
    if (l->text() == chip->label()) label = l;
  }
  ASSERT_NE(label, nullptr);
  // Style sheets are applied at polish time, so the label is polished before its font is read.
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
  // The two long rows differ only in window width. Both must wrap: the narrow one to fit 360, the
  // wide one because the bar is never wider than 560.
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
    // An older message is shown first, so every row also checks that a second show replaces it.
    // Only one snackBar label may remain, and current() must report the newer text.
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
    // A wrapped bar must be at least as tall as its text needs at its own width, so no line is
    // clipped.
    EXPECT_GE(g.height(), bars.first()->heightForWidth(g.width()));
  }
}

TEST(AppIcons, EveryKindDrawsSomething) {
  // A kind the painter forgets comes out blank.
  for (int k = 0; k <= static_cast<int>(IconKind::network); ++k) {
    SCOPED_TRACE(k);
    // Each kind is drawn 24 px in black at scale 1.0. A pixel with any alpha counts as ink, and
    // more than 10 such pixels count as drawn.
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
