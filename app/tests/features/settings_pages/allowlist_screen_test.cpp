/*
 * Tests for the allowlist page: adding entries through its dialog, refusing bad input, removing
 * rows and keeping rows and scroll position when the list changes. The fixture shows the screen in
 * a 1000×700 window and reads the allowlist back from the sanitize configuration provider. The
 * `add` helper drives the entry dialog the way a user would, and then flushes deferred deletes so
 * a dialog closed by the click is gone before the next step. Other tests edit the configuration
 * directly to imitate changes from elsewhere and check that the page keeps its existing row
 * widgets.
 */
#include "features/allowlist/allowlist_screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

#include "core/providers/app_providers.h"
#include "features/allowlist/allowlist_row.h"
#include "kit/views/settings_page_frame.h"
#include "kit/views/adaptive_modal.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::FakePlatform;
using testing::waitUntil;

class AllowlistScreenTest : public ::testing::Test {
 protected:
  AllowlistScreenTest() {
    window.resize(1000, 700);
    // The window is the parent, so it owns and deletes the screen.
    screen = new AllowlistScreen(scope, &window);
    screen->resize(window.size());
    window.show();
  }

  // Reads the current value each call, so assertions always see the latest configuration.
  QStringList allowlist() { return scope.read(sanitizeConfigProvider).value().allowlist; }

  // Opens the entry dialog, types `text` and presses the button.
  void add(const QString& text, const char* button = "allowlistAdd") {
    // addEntry opens the dialog and returns it, so the test does not need to search for it.
    AdaptiveModal* modal = screen->addEntry();
    auto* field = modal->findChild<QLineEdit*>(QStringLiteral("allowlistEntryField"));
    ASSERT_NE(field, nullptr);
    field->setText(text);
    // The button defaults to the add button; passing "allowlistCancel" cancels instead.
    modal->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    // Deletes a dialog the click closed, so leftover dialogs never answer later lookups.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  FakePlatform platform;
  ProviderScope scope;
  QWidget window;
  AllowlistScreen* screen;
};

// Trace: surrounding spaces are trimmed. "acme" is added next to "Acme", so duplicates are matched
// case-sensitively. A second "Acme", a blank entry and an empty entry each leave the list
// unchanged.
TEST_F(AllowlistScreenTest, AddsTrimmedNewEntriesAndIgnoresEmptyAndDuplicates) {
  struct Step {
    QString typed;
    QStringList expected;
  };
  const Step steps[] = {
      {QStringLiteral("  @example.com  "), {QStringLiteral("@example.com")}},
      {QStringLiteral("Acme"), {QStringLiteral("@example.com"), QStringLiteral("Acme")}},
      {QStringLiteral("acme"), {QStringLiteral("@example.com"), QStringLiteral("Acme"), QStringLiteral("acme")}},
      {QStringLiteral("Acme"), {QStringLiteral("@example.com"), QStringLiteral("Acme"), QStringLiteral("acme")}},
      {QStringLiteral("   "), {QStringLiteral("@example.com"), QStringLiteral("Acme"), QStringLiteral("acme")}},
      {QString(), {QStringLiteral("@example.com"), QStringLiteral("Acme"), QStringLiteral("acme")}},
  };
  for (const Step& step : steps) {
    add(step.typed);
    EXPECT_EQ(allowlist(), step.expected) << step.typed.toStdString();
  }
  // Rows show the kind of each entry.
  QStringList kinds;
  // The labels come back in row order: the entry starting with "@" is labelled "Whole domain" and
  // the other two "Exact value".
  for (auto* l : screen->findChildren<QLabel*>(QStringLiteral("allowlistKind"))) kinds << l->text();
  EXPECT_EQ(kinds, (QStringList{QStringLiteral("Whole domain"), QStringLiteral("Exact value"), QStringLiteral("Exact value")}));
}

// The list lives in memory only: the page says so whether it is empty or
// holds entries.
TEST_F(AllowlistScreenTest, ThePageSaysTheListLastsUntilTheProgramQuits) {
  // Runs once with an empty list and once with one entry; each time exactly one visible label
  // carries the notice that the list lasts until the program quits.
  for (const bool withEntry : {false, true}) {
    SCOPED_TRACE(withEntry);
    if (withEntry) add(QStringLiteral("Acme"));
    QStringList shown;
    for (QLabel* l : screen->findChildren<QLabel*>())
      if (l->isVisibleTo(&window) && l->text().contains(QStringLiteral("until Pellorin quits"))) shown << l->text();
    EXPECT_EQ(shown.size(), 1);
  }
}

// Cancel stores nothing and the empty-state title stays. The list is then set directly to two
// entries. Removing the first row deletes only "a".
TEST_F(AllowlistScreenTest, CancelAddsNothingAndRemoveDeletesTheEntry) {
  add(QStringLiteral("keep"), "allowlistCancel");
  EXPECT_TRUE(allowlist().isEmpty());
  EXPECT_NE(screen->findChild<QLabel*>(QStringLiteral("allowlistEmptyTitle")), nullptr);

  scope.read(sanitizeConfigProvider).update([](const SanitizeConfig& c) {
    return c.copyWith({.allowlist = QStringList{QStringLiteral("a"), QStringLiteral("@b.example")}});
  });
  auto removes = screen->findChildren<QToolButton*>(QStringLiteral("allowlistRemove"));
  ASSERT_EQ(removes.size(), 2);
  removes.first()->click();
  EXPECT_EQ(allowlist(), QStringList{QStringLiteral("@b.example")});
}

TEST_F(AllowlistScreenTest, AnEntryWithALineBreakIsRefusedInTheDialog) {
  AdaptiveModal* modal = screen->addEntry();
  // Becomes null if the dialog is deleted, so it shows whether the refused add closed the dialog.
  QPointer<AdaptiveModal> open(modal);
  auto* field = modal->findChild<QLineEdit*>(QStringLiteral("allowlistEntryField"));
  auto* error = modal->findChild<QLabel*>(QStringLiteral("allowlistEntryError"));
  ASSERT_NE(field, nullptr);
  ASSERT_NE(error, nullptr);
  // An entry with a newline is refused: nothing is stored and the error label is shown with its
  // message. The same dialog then accepts the text with the newline replaced by a space.
  field->setText(QStringLiteral("Jane\nDoe"));
  modal->findChild<QPushButton*>(QStringLiteral("allowlistAdd"))->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(open) << "the dialog stays open so the entry can be mended";
  EXPECT_TRUE(allowlist().isEmpty());
  EXPECT_FALSE(error->isHidden());
  EXPECT_EQ(error->text(), QStringLiteral("An entry must fit on one line. Add each value as an entry of its own."));

  field->setText(QStringLiteral("Jane Doe"));
  modal->findChild<QPushButton*>(QStringLiteral("allowlistAdd"))->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(allowlist(), QStringList{QStringLiteral("Jane Doe")});
}

// Rows are kept by entry: removing one, or an entry added elsewhere (the
// inspector's findings review), leaves the other rows and the scroll
// position as they were.
TEST_F(AllowlistScreenTest, RowsAreKeptByEntryAndTheListStaysWhereItWasScrolled) {
  window.resize(800, 300);
  screen->resize(window.size());
  QStringList entries;
  for (int i = 0; i < 12; ++i) entries << QStringLiteral("value-%1").arg(i);
  auto& config = scope.read(sanitizeConfigProvider);
  config.set(config.value().copyWith({.allowlist = entries}));
  // Visible rows sorted top to bottom by y position, since findChildren gives no on-screen order.
  const auto shownRows = [&] {
    QList<AllowlistRow*> rows;
    for (AllowlistRow* row : screen->findChildren<AllowlistRow*>()) {
      if (!row->isHidden()) rows.append(row);
    }
    std::ranges::sort(rows, {}, [](AllowlistRow* row) { return row->y(); });
    return rows;
  };
  QScrollBar* bar = screen->findChild<SettingsPageFrame*>()->scrollArea()->verticalScrollBar();
  // Scroll range arrives after layout, so the test waits until there is room to scroll to a middle
  // position.
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 200; })) << "the list must scroll for this test";
  bar->setValue(bar->maximum() / 2);
  const int scrolled = bar->value();
  const QList<AllowlistRow*> before = shownRows();
  ASSERT_EQ(before.size(), 12);

  before[3]->findChild<QToolButton*>(QStringLiteral("allowlistRemove"))->click();
  QCoreApplication::processEvents();
  entries.removeAt(3);
  EXPECT_EQ(allowlist(), entries);
  // The expected rows are the very same objects minus the removed one, not rebuilt copies.
  QList<AllowlistRow*> expected = before;
  expected.removeAt(3);
  EXPECT_EQ(shownRows(), expected);
  EXPECT_EQ(bar->value(), scrolled);

  config.update([](const SanitizeConfig& c) {
    return c.copyWith({.allowlist = c.allowlist + QStringList{QStringLiteral("@added.example")}});
  });
  QCoreApplication::processEvents();
  const QList<AllowlistRow*> after = shownRows();
  ASSERT_EQ(after.size(), 12);
  // The eleven old rows stay in place and order, and the added row comes last, labelled as a
  // domain because it starts with "@".
  EXPECT_EQ(after.mid(0, 11), expected);
  EXPECT_EQ(after.last()->entry(), QStringLiteral("@added.example"));
  EXPECT_EQ(after.last()->findChild<QLabel*>(QStringLiteral("allowlistKind"))->text(), QStringLiteral("Whole domain"));
  EXPECT_EQ(bar->value(), scrolled);

  config.update([](const SanitizeConfig& c) { return c.copyWith({.allowlist = QStringList{}}); });
  QCoreApplication::processEvents();
  EXPECT_TRUE(shownRows().isEmpty());
  EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("allowlistEmptyTitle"))->isVisibleTo(screen));
}

// A desktop page: "Add Entry" is an action of the page's bar, not a button
// floating over the list, and in the dialog it is the main button.
TEST_F(AllowlistScreenTest, AddSitsInThePagesBarAndIsTheDialogsMainButton) {
  auto* add = screen->findChild<QPushButton*>(QStringLiteral("addEntryButton"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text(), QStringLiteral("Add Entry"));
  auto* title = screen->findChild<QLabel*>(QStringLiteral("pageTitle"));
  ASSERT_NE(title, nullptr);
  // Both rectangles are mapped into the screen's coordinates so the title and the button can be
  // compared.
  const QRect titleRect(title->mapTo(screen, QPoint(0, 0)), title->size());
  const QRect addRect(add->mapTo(screen, QPoint(0, 0)), add->size());
  // The button's vertical centre lies within the title's height and its left edge is past the
  // title's right edge, so it sits on the title row.
  EXPECT_TRUE(addRect.center().y() >= titleRect.top() && addRect.center().y() <= titleRect.bottom())
      << "on the title's row, at " << addRect.y();
  EXPECT_GT(addRect.left(), titleRect.right());

  QPointer<AdaptiveModal> modal(nullptr);
  add->click();
  // The click returns nothing, so the test finds the dialog by scanning every widget for an
  // AdaptiveModal.
  for (QWidget* w : QApplication::allWidgets()) {
    if (auto* m = qobject_cast<AdaptiveModal*>(w)) modal = m;
  }
  ASSERT_TRUE(modal);
  auto* confirm = modal->findChild<QPushButton*>(QStringLiteral("allowlistAdd"));
  ASSERT_NE(confirm, nullptr);
  // The add button is the default and uses the "filled" variant, while cancel uses the "text"
  // variant.
  EXPECT_TRUE(confirm->isDefault());
  EXPECT_EQ(confirm->property("variant").toString(), QStringLiteral("filled"));
  EXPECT_EQ(modal->findChild<QPushButton*>(QStringLiteral("allowlistCancel"))->property("variant").toString(),
            QStringLiteral("text"));
}

}  // namespace
}  // namespace pellorin
