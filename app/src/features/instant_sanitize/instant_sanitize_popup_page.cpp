/*
 * Builds the instant pop-up's page and drives it from window messages. Construction lays out the
 * header, the body and an Escape shortcut, and colours the icons. It then registers a handler on
 * the hub under the window id (only for ids above 0) before the first rebuild hides the empty
 * body. A ShowPayload message stores the payload and rebuilds the page. Replace, Copy, the close
 * button, Escape and a window-manager close each report a PopupAction through the hub. Each of
 * them hides the window, except a Replace whose paste failed, which keeps it open with a notice.
 */
#include "features/instant_sanitize/instant_sanitize_popup_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "core/channels/window_message_hub.h"
#include "core/providers/provider_scope.h"
#include "pellorin/app/app_engine.h"
#include "pellorin/app/platform_services.h"
#include "kit/l10n/app_localizations.h"
#include "kit/theme/app_colors.h"
#include "kit/views/app_icons.h"
#include "kit/views/privacy_chip.h"

namespace pellorin {

// The engine is looked up for each value. With no engine, the id is 0, so wire() registers no
// handler and the launch argument is empty. With fewer than two arguments, the launch argument is
// also empty.
InstantSanitizePopupPage::InstantSanitizePopupPage(ProviderScope& scope, QWidget* parent)
    : InstantSanitizePopupPage(AppEngine::of(scope) != nullptr ? AppEngine::of(scope)->windowId() : 0,
                               AppEngine::of(scope) != nullptr && AppEngine::of(scope)->arguments().size() > 1
                                   ? AppEngine::of(scope)->arguments().at(1)
                                   : QString(),
                               parent) {}

InstantSanitizePopupPage::InstantSanitizePopupPage(int windowId, QString launchArgument, QWidget* parent)
    : QWidget(parent), windowId_(windowId), launchArgument_(std::move(launchArgument)) {
  setObjectName(QStringLiteral("instantSanitizePopupPage"));
  // WA_StyledBackground is needed for a stylesheet background to paint on a plain QWidget
  // subclass.
  setProperty("pane", QStringLiteral("background"));
  setAttribute(Qt::WA_StyledBackground, true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);

  auto* header = new QHBoxLayout;
  shield_ = new QLabel(this);
  header->addWidget(shield_);
  auto* title = new QLabel(l10n().instantTitle(), this);
  title->setProperty("textStyle", QStringLiteral("titleMedium"));
  header->addWidget(title, 1);
  close_ = new QToolButton(this);
  close_->setObjectName(QStringLiteral("closeButton"));
  close_->setToolTip(l10n().instantClose());
  close_->setAccessibleName(l10n().instantClose());
  close_->setAutoRaise(true);
  connect(close_, &QToolButton::clicked, this, &InstantSanitizePopupPage::closeWithoutActing);
  header->addWidget(close_);
  layout->addLayout(header);

  body_ = new QWidget(this);
  auto* body = new QVBoxLayout(body_);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(10);
  failure_ = new QLabel(body_);
  failure_->setObjectName(QStringLiteral("failureNotice"));
  // Plain text, so the notice's content is never read as rich text markup.
  failure_->setTextFormat(Qt::PlainText);
  failure_->setWordWrap(true);
  failure_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  body->addWidget(failure_);
  redactions_ = new QLabel(body_);
  redactions_->setObjectName(QStringLiteral("redactionsLabel"));
  redactions_->setTextFormat(Qt::PlainText);
  body->addWidget(redactions_);
  deepScan_ = new PrivacyChip(IconKind::shieldCheck, l10n().instantDeepScan(), body_);
  deepScan_->setObjectName(QStringLiteral("deepScanChip"));
  body->addWidget(deepScan_, 0, Qt::AlignLeft);
  text_ = new QPlainTextEdit(body_);
  text_->setObjectName(QStringLiteral("sanitizedText"));
  text_->setReadOnly(true);
  // Read-only, but selectable by mouse and keyboard so parts of the text can be copied by hand.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  body->addWidget(text_, 1);
  // The text is fixed here; rebuild only switches the notice's visibility.
  notice_ = new QLabel(l10n().instantPasteFailed(), body_);
  notice_->setObjectName(QStringLiteral("pasteFailedNotice"));
  notice_->setProperty("textStyle", QStringLiteral("bodySmall"));
  notice_->setWordWrap(true);
  body->addWidget(notice_);
  replace_ = new QPushButton(l10n().instantReplace(), body_);
  replace_->setObjectName(QStringLiteral("replaceButton"));
  replace_->setProperty("variant", QStringLiteral("filled"));
  connect(replace_, &QPushButton::clicked, this, &InstantSanitizePopupPage::replace);
  body->addWidget(replace_);
  copy_ = new QPushButton(l10n().instantCopy(), body_);
  copy_->setObjectName(QStringLiteral("copyButton"));
  copy_->setProperty("variant", QStringLiteral("outlined"));
  connect(copy_, &QPushButton::clicked, this, &InstantSanitizePopupPage::copyResult);
  body->addWidget(copy_);
  layout->addWidget(body_, 1);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // A window shortcut: Escape works wherever focus sits in the window, not only on the page.
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &InstantSanitizePopupPage::closeWithoutActing);

  restyle();
  // wire() comes last because it calls rebuild(), which touches every child built above.
  wire();
}

void InstantSanitizePopupPage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The window's theme arrives as a palette change; the icons are drawn in
  // its colours.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) restyle();
}

void InstantSanitizePopupPage::restyle() {
  const AppColors& colors = appColors(this);
  shield_->setPixmap(appIcon(IconKind::shield, colors.accent, 22).pixmap(22, 22));
  close_->setIcon(appIcon(IconKind::close, colors.text, 18));
  replace_->setIcon(appIcon(IconKind::swap, colors.background, 18));
  copy_->setIcon(appIcon(IconKind::copy, colors.accent, 18));
  text_->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 8px; padding: 6px; }")
                           .arg(colors.cardBorder().name(QColor::HexArgb)));
}

void InstantSanitizePopupPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page is put into its window after it is made; by the time it is
  // shown, window() is the pop-up itself. Installing again only moves the
  // filter to the front.
  if (QWidget* top = window(); top != this) top->installEventFilter(this);
}

bool InstantSanitizePopupPage::eventFilter(QObject* watched, QEvent* event) {
  // A close that the window manager asked for hides the window just as
  // well, but without this the main window would never hear of it: the
  // unsanitized selection would stay on the clipboard, and the next press
  // would put back the clipboard of this one instead of the newer one.
  if (watched == window() && event->type() == QEvent::Close && window()->isVisible()) {
    sendAction(PopupAction::closed);
  }
  // The event is passed on, so the window still closes as asked.
  return QWidget::eventFilter(watched, event);
}

InstantSanitizePopupPage::~InstantSanitizePopupPage() {
  // Hands the hub an empty handler for the same id and owner that wire() registered with.
  if (windowId_ > 0) WindowMessageHub::instance().setWindowHandler(windowId_, this, {});
}

void InstantSanitizePopupPage::wire() {
  if (windowId_ > 0) {
    // The handler can outlive the page; through the QPointer, a message that arrives after
    // destruction is dropped.
    QPointer<InstantSanitizePopupPage> self(this);
    WindowMessageHub::instance().setWindowHandler(windowId_, this, [self](const PopupWindowMessage& message) {
      if (self) self->onWindowMessage(message);
    });
  }
  rebuild();
}

void InstantSanitizePopupPage::onWindowMessage(const PopupWindowMessage& message) {
  if (const auto* show = std::get_if<ShowPayload>(&message)) {
    // A new payload replaces the old one. The paste-failed flag is reset so the notice from an
    // earlier Replace does not show on the new result.
    payload_ = show->payload;
    pasteFailed_ = false;
    rebuild();
    // Emitted after rebuild, so anyone waiting on this signal to show the window finds the page
    // already filled.
    Q_EMIT payloadShown();
  } else if (std::holds_alternative<HideSelf>(message)) {
    hideWindow();
  }
}

void InstantSanitizePopupPage::rebuild() {
  // Without a payload, the whole body hides and only the header shows.
  body_->setVisible(payload_.has_value());
  if (!payload_) return;
  // A notice stands alone: there is no text to paste or copy.
  const bool failed = !payload_->notice.isEmpty();
  failure_->setText(payload_->notice);
  failure_->setVisible(failed);
  for (QWidget* w : std::initializer_list<QWidget*>{redactions_, text_, replace_, copy_}) w->setVisible(!failed);
  // The redaction count is narrowed to int for the localized label.
  redactions_->setText(l10n().instantRedactionsLabel(static_cast<int>(payload_->redactions)));
  deepScan_->setVisible(!failed && payload_->deepScan);
  // An empty result shows a placeholder in the pane. Replace and Copy still place the empty
  // sanitized string, not the placeholder.
  text_->setPlainText(payload_->sanitized.isEmpty() ? l10n().instantEmptyText() : payload_->sanitized);
  notice_->setVisible(!failed && pasteFailed_);
}

void InstantSanitizePopupPage::hideWindow() {
  // Through the widget, not its native window: a widget whose native window
  // was hidden behind its back still counts itself visible, and the next
  // show() would do nothing.
  window()->hide();
}

void InstantSanitizePopupPage::replace() {
  // Nothing happens without a payload or with a failure payload. If no clipboard service exists,
  // the replace action is still sent.
  if (!payload_ || !payload_->notice.isEmpty()) return;
  if (ClipboardAccessService* clipboard = PlatformServices::instance().clipboard(); clipboard != nullptr) {
    clipboard->setText(payload_->sanitized);
  }
  QPointer<InstantSanitizePopupPage> self(this);
  // The reply tells whether the main window pasted. On true, the window hides. On false, it stays
  // open and rebuild shows the paste-failed notice.
  WindowMessageHub::instance().sendAction(PopupAction::replace).then(this, [self](bool pasted) {
    if (!self) return;
    if (pasted) return self->hideWindow();
    // The text stays on the clipboard for a paste by hand.
    self->pasteFailed_ = true;
    self->rebuild();
  });
}

void InstantSanitizePopupPage::copyResult() {
  if (!payload_ || !payload_->notice.isEmpty()) return;
  if (ClipboardAccessService* clipboard = PlatformServices::instance().clipboard(); clipboard != nullptr) {
    clipboard->setText(payload_->sanitized);
  }
  // Copied is reported, then the window hides at once without waiting for a reply.
  sendAction(PopupAction::copied);
  hideWindow();
}

void InstantSanitizePopupPage::closeWithoutActing() {
  // Reporting closed lets the main window put the earlier clipboard back before the window hides.
  sendAction(PopupAction::closed);
  hideWindow();
}

void InstantSanitizePopupPage::sendAction(PopupAction action) {
  // Not awaited: the window hides at once.
  (void)WindowMessageHub::instance().sendAction(action);
}

}  // namespace pellorin
