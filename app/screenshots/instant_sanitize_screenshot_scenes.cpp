/*
 * Shows the instant-sanitize pop-up page in the main window, in place of its root, with a sample
 * payload chosen by scene name.
 */
#include "instant_sanitize_screenshot_scenes.h"

#include <QMainWindow>
#include <QPushButton>

#include "features/instant_sanitize/instant_sanitize_popup_page.h"

namespace pellorin {

bool showInstantSanitizeScene(ProviderScope& scope, QMainWindow& window, const QString& scene) {
  // The default payload, kept for instant-popup and instant-popup-notice: its count 5 matches the
  // five placeholders in the sanitized text.
  InstantSanitizePayload payload{
      QStringLiteral("Hi Dana, the contract for Miriam Cohen (miriam.cohen@example.com, +44 20 7946 0958) is "
                     "attached. Card on file: 4111 1111 1111 1111."),
      QStringLiteral("Hi [PERSON_1], the contract for [PERSON_2] ([EMAIL_1], [PHONE_1]) is attached. Card on "
                     "file: [CREDIT_CARD_1]."),
      5, true, {}};
  if (scene == u"instant-popup-clean") {
    // Original and sanitized text are the same, with a count of 0.
    payload = {QStringLiteral("The meeting moved to Thursday."), QStringLiteral("The meeting moved to Thursday."), 0,
               false, {}};
  } else if (scene == u"instant-popup-failed") {
    payload = InstantSanitizePayload::noticeOnly(
        QStringLiteral("Nothing was selected. Select some text, then press Ctrl+Shift+S again."));
  } else if (scene != u"instant-popup" && scene != u"instant-popup-notice") {
    return false;
  }
  // The main window's root stays alive, only out of sight.
  if (QWidget* root = window.takeCentralWidget()) root->hide();
  auto* page = new InstantSanitizePopupPage(0, QString::fromLatin1(kInstantPopupArgument));
  // The payload reaches the page as a window message before the page is put into the window.
  page->onWindowMessage(ShowPayload{payload});
  window.setCentralWidget(page);
  // Sized as the pop-up: no smaller than 380 by 320, opened at 460 by 430.
  window.setMinimumSize(380, 320);
  window.resize(460, 430);
  if (scene == u"instant-popup-notice") {
    // No captured application in screenshot mode: the paste is refused.
    page->findChild<QPushButton*>(QStringLiteral("replaceButton"))->click();
  }
  return true;
}

}  // namespace pellorin
