/*
 * Opens the feedback dialog inside a shown window and checks what its send and copy actions hand
 * to the fake platform: the mail link it opens, the clipboard text, the snack bar message, and
 * that the modal then goes away. Each test opens its own modal through the fixture. The fixture
 * holds the modal in a guarded pointer, so closing shows up as that pointer turning null once the
 * deferred delete has run. The last test switches category and checks which fields show, and that
 * text typed before the switch survives it.
 */
#include "features/settings/feedback_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "kit/views/adaptive_modal.h"
#include "support/fake_platform.h"

namespace pellorin::settings {
namespace {

using testing::FakePlatform;
using testing::waitUntil;

class FeedbackDialogTest : public ::testing::Test {
 protected:
  FeedbackDialogTest() {
    window.resize(1000, 800);
    window.show();
  }
  // Returns the dialog found inside the modal, while the modal itself stays in `modal` for
  // closed(); only the first test null-checks the result.
  FeedbackDialog* open(FeedbackCategory category) {
    modal = FeedbackDialog::show(&window, category);
    return modal->findChild<FeedbackDialog*>();
  }
  // The modal deletes itself once closed (a deferred delete).
  bool closed() {
    // Each poll flushes pending deferred deletes, so the guarded pointer clears as soon as the
    // modal has asked to be deleted; the result is false if waitUntil gives up first.
    return waitUntil([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return modal.isNull();
    });
  }
  QString snackText() const {
    // Looked up by object name under the window; a missing bar gives an empty string, so the
    // equality check fails instead of dereferencing null.
    auto* bar = window.findChild<QLabel*>(QStringLiteral("snackBar"));
    return bar != nullptr ? bar->text() : QString();
  }

  FakePlatform platform;
  QWidget window;
  QPointer<AdaptiveModal> modal;
};

TEST_F(FeedbackDialogTest, SendOpensAPercentEncodedMailLinkAndCloses) {
  FeedbackDialog* dialog = open(FeedbackCategory::issue);
  ASSERT_NE(dialog, nullptr);
  // The expected link traces this input: the spaces around "A & B" are trimmed, the category tag
  // is put in front, each space becomes %20 and the ampersand becomes %26 so it cannot split the
  // query, and the newline in the body becomes %0A; startsWith leaves anything after the first
  // body line unchecked.
  dialog->subjectField()->setText(QStringLiteral("  A & B  "));
  dialog->detailsField()->setPlainText(QStringLiteral("Steps\n1. open"));
  dialog->sendEmail();
  ASSERT_EQ(platform.links->opened.size(), 1);
  const QByteArray link = platform.links->opened[0].toEncoded();
  EXPECT_TRUE(link.startsWith("mailto:support@pellorin.app?subject=%5BBug%20Report%5D%20A%20%26%20B&body=Steps%0A1.%20open%0A"))
      << link.constData();
  ASSERT_TRUE(testing::waitUntil([&] { return closed(); }));
  EXPECT_FALSE(platform.clipboard->text.has_value());
}

TEST_F(FeedbackDialogTest, RefusedMailLinkPutsTheMessageOnTheClipboard) {
  // Refusing the mailto scheme makes opening the link fail, which sends the message to the
  // clipboard instead; with the device switch off, the expected body holds only the typed details.
  platform.links->refused.insert(QStringLiteral("mailto"));
  FeedbackDialog* dialog = open(FeedbackCategory::general);
  dialog->deviceSwitch()->setChecked(false);
  dialog->detailsField()->setPlainText(QStringLiteral("Nice"));
  dialog->sendEmail();
  ASSERT_TRUE(testing::waitUntil([&] { return platform.clipboard->text.has_value(); }));
  EXPECT_EQ(*platform.clipboard->text, "To: support@pellorin.app\nSubject: [Feedback] Pellorin\n\nNice\n");
  EXPECT_EQ(snackText(), "Could not open email client. Feedback copied to clipboard.");
  EXPECT_TRUE(closed());
}

TEST_F(FeedbackDialogTest, CopyNamesTheSupportAddressAndCloses) {
  FeedbackDialog* dialog = open(FeedbackCategory::feature);
  dialog->copyToClipboard();
  ASSERT_TRUE(platform.clipboard->text.has_value());
  EXPECT_TRUE(platform.clipboard->text->startsWith("To: support@pellorin.app\nSubject: [Feature Request] Pellorin\n\n"));
  EXPECT_EQ(snackText(), "Feedback copied to clipboard. Please email to support@pellorin.app");
  EXPECT_TRUE(platform.links->opened.isEmpty());
  EXPECT_TRUE(closed());
}

TEST_F(FeedbackDialogTest, SwitchingCategoryKeepsTheTypedText) {
  FeedbackDialog* dialog = open(FeedbackCategory::general);
  dialog->subjectField()->setText(QStringLiteral("Typed before"));
  // Pattern requests swap the subject field for a pattern-name field and take their subject from
  // the category rather than from the typed text; switching back must show the earlier text
  // unchanged.
  dialog->selectCategory(FeedbackCategory::patternRequest);
  EXPECT_FALSE(dialog->subjectField()->isVisibleTo(dialog));
  EXPECT_TRUE(dialog->patternNameField()->isVisibleTo(dialog));
  EXPECT_EQ(feedbackSubject(dialog->draft()), "[Pattern Suggestion] New Pattern Request");
  dialog->selectCategory(FeedbackCategory::general);
  EXPECT_TRUE(dialog->subjectField()->isVisibleTo(dialog));
  EXPECT_EQ(dialog->subjectField()->text(), "Typed before");
}

}  // namespace
}  // namespace pellorin::settings
