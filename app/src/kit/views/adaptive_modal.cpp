/*
 * Shows a modal as a child overlay of a window: a dimmed scrim over the whole window with a card
 * that is either a centred dialog or a bottom sheet, chosen by layoutFor from the window size. The
 * constructor only builds the hidden overlay; setContent puts the built widget in the card, open()
 * lays it out, shows it and places the focus, and answer() or dismiss() end it through finish(),
 * which emits answered() once and closes. Window resizes and card layout requests come back
 * through eventFilter into relayout(), while the key, mouse and Tab handlers keep input inside the
 * card.
 */
#include "kit/views/adaptive_modal.h"

#include <QApplication>
#include <QPushButton>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "kit/theme/app_colors.h"

namespace pellorin {
namespace {

// Narrower than this, a one-line question wraps into a column of words.
constexpr int kMinDialogWidth = 440;

}  // namespace

// Windows 720 wide and up get a dialog; e.g. 1000x800 gives width min(680, 952) = 680 and height
// min(clamp(576, 320, 620), 720, 736) = 576.
AdaptiveModalLayout AdaptiveModal::layoutFor(QSizeF window) {
  if (window.width() >= 720) {
    const double width = std::min(680.0, window.width() - 48);
    const double height = std::min({std::clamp(0.72 * window.height(), 320.0, 620.0), 720.0, window.height() - 64});
    return {true, QSizeF(width, height)};
  }
  // Narrower windows get a full-width sheet; e.g. 500x400 gives height clamp(240, min(320, 400),
  // 360) = 320.
  return {false, QSizeF(window.width(), std::clamp(window.height() * 0.6, std::min(320.0, window.height()),
                                                   window.height() * 0.9))};
}

AdaptiveModal::AdaptiveModal(QWidget* window, bool showDragHandle)
    : QWidget(window), showDragHandle_(showDragHandle), card_(new QWidget(this)) {
  setObjectName(QStringLiteral("adaptiveModal"));
  card_->setObjectName(QStringLiteral("adaptiveModalCard"));
  // With this attribute, the close() in finish() also deletes the modal, so keep no pointer to it
  // after answered().
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(card_);
  layout->setContentsMargins(24, showDragHandle_ ? 28 : 24, 24, 20);
  // Watching the window lets relayout() follow its resizes.
  if (window != nullptr) window->installEventFilter(this);
  // A card that fits its content grows when the content does (a message
  // shown under a field).
  card_->installEventFilter(this);
  // Stays hidden until open() has laid it out.
  hide();
}

QRect AdaptiveModal::cardGeometry() const { return card_->geometry(); }

QSize AdaptiveModal::cardSizeWithin(QSize limit) const {
  // With fitContent_ off the card takes the whole limit.
  if (!fitContent_) return limit;
  const QSize hint = card_->sizeHint();
  int width = limit.width();
  // Only a dialog narrows to its hint: a hint 300 wide in a limit of 680 gives clamp(300, 440,
  // 680) = 440; a sheet keeps the limit's width.
  if (layout_.dialog) width = std::clamp(hint.width(), std::min(kMinDialogWidth, limit.width()), limit.width());
  // Wrapped text is as tall as the width it is given makes it.
  const int height = card_->hasHeightForWidth() ? card_->heightForWidth(width) : hint.height();
  // The height never drops below the card's minimum size hint and never exceeds the limit, so
  // taller content has to scroll inside itself.
  return {width, std::min(limit.height(), std::max(height, card_->minimumSizeHint().height()))};
}

void AdaptiveModal::relayout() {
  QWidget* window = parentWidget();
  if (window == nullptr) return;
  // The overlay covers the whole window so that the scrim can catch clicks anywhere.
  setGeometry(window->rect());
  layout_ = layoutFor(QSizeF(window->size()));
  const QSize size = cardSizeWithin(layout_.size.toSize());
  if (layout_.dialog) {
    // Centred: a 440x200 card in a 1000x800 window sits at (280, 300).
    card_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
  } else {
    card_->setGeometry(0, height() - size.height(), size.width(), size.height());
  }
  update();
}

void AdaptiveModal::setContent(QWidget* content) {
  if (content == nullptr) return;
  // The content is reparented into the card, which then owns it; content_ is a QPointer, so it
  // reads null once the content is deleted.
  content->setParent(card_);
  card_->layout()->addWidget(content);
  content_ = content;
}

void AdaptiveModal::setDefaultButton(QAbstractButton* button) {
  defaultButton_ = button;
  // Only a QPushButton is also marked default the Qt way; other button kinds are just remembered.
  if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(true);
}

QAbstractButton* AdaptiveModal::effectiveDefault() const {
  if (defaultButton_ != nullptr) return defaultButton_;
  // Content may mark its main button the Qt way instead.
  for (QPushButton* b : card_->findChildren<QPushButton*>()) {
    if (b->isDefault() && b->isVisibleTo(card_)) return b;
  }
  return nullptr;
}

void AdaptiveModal::open() {
  // Recorded before show() and the focus calls below change the focus widget.
  focusBefore_ = QApplication::focusWidget();
  relayout();
  show();
  raise();
  const QList<QWidget*> stops = tabStops();
  // The content goes first when it has a focus proxy, then an enabled default button, then the
  // first tab stop.
  if (content_ != nullptr && content_->focusProxy() != nullptr) {
    content_->setFocus(Qt::PopupFocusReason);
  } else if (QAbstractButton* main = effectiveDefault(); main != nullptr && main->isEnabled()) {
    main->setFocus(Qt::PopupFocusReason);
  } else if (!stops.isEmpty()) {
    stops.first()->setFocus(Qt::PopupFocusReason);
  } else {
    // Nothing to focus in the card: the modal itself takes the keys.
    setFocus(Qt::PopupFocusReason);
  }
}

QList<QWidget*> AdaptiveModal::tabStops() const {
  QList<QWidget*> stops;
  // Walks the focus chain from the widget after card_ until it wraps back to card_, keeping only
  // the card's descendants.
  for (QWidget* w = card_->nextInFocusChain(); w != nullptr && w != card_; w = w->nextInFocusChain()) {
    if (!card_->isAncestorOf(w)) continue;
    if ((w->focusPolicy() & Qt::TabFocus) == 0 || !w->isEnabled() || !w->isVisibleTo(card_)) continue;
    // A widget with a focus proxy is skipped; its proxy is listed itself when it is in the card.
    if (w->focusProxy() != nullptr) continue;
    stops.append(w);
  }
  return stops;
}

bool AdaptiveModal::focusNextPrevChild(bool next) {
  // Tab stays in the card: the page under the scrim takes no input while
  // the modal is open, so focus there would be invisible and useless.
  const QList<QWidget*> stops = tabStops();
  // Returning true even with no stops keeps Qt from moving the focus outside the card.
  if (stops.isEmpty()) return true;
  QWidget* current = QApplication::focusWidget();
  while (current != nullptr && current->focusProxy() != nullptr) current = current->focusProxy();
  const qsizetype at = stops.indexOf(current);
  qsizetype to = 0;
  if (at < 0) {
    // When the focus is on no stop, Tab starts at the first stop and Shift+Tab at the last.
    to = next ? 0 : stops.size() - 1;
  } else {
    // Wraps around: with 3 stops, Tab from index 2 gives (2 + 1) % 3 = 0 and Shift+Tab from 0
    // gives (0 + 2) % 3 = 2.
    to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
  }
  stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void AdaptiveModal::answer(const QVariant& value) { finish(value); }
void AdaptiveModal::dismiss() { finish(QVariant()); }

void AdaptiveModal::finish(const QVariant& value) {
  // The first answer or dismissal wins; later calls return here.
  if (finished_) return;
  finished_ = true;
  // Emitted before close(), so handlers run while the modal still exists and may open another one.
  Q_EMIT answered(value);
  close();
  // Back to where the user was, unless the answer opened another modal.
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
    if (w != this && qobject_cast<AdaptiveModal*>(w) != nullptr && w->isVisible()) return;
  }
  if (focusBefore_ != nullptr && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::PopupFocusReason);
}

bool AdaptiveModal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) relayout();
  // Only a visible card that fits its content follows the content's size; open() lays out a hidden
  // one.
  if (watched == card_ && event->type() == QEvent::LayoutRequest && fitContent_ && isVisible()) relayout();
  return QWidget::eventFilter(watched, event);
}

void AdaptiveModal::mousePressEvent(QMouseEvent* event) {
  // Presses outside the card land on the scrim and dismiss; a press inside the card that reaches
  // the modal is ignored.
  if (!card_->geometry().contains(event->position().toPoint())) dismiss();
}

void AdaptiveModal::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    dismiss();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A push button with the focus is what Enter presses; from a field or a
    // check box Enter means the dialog's main answer.
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // A checkable push button is left out, so Enter presses the default button instead of toggling
    // it.
    QAbstractButton* target = focused != nullptr && isAncestorOf(focused) && !focused->isCheckable()
                                  ? focused
                                  : effectiveDefault();
    // With no enabled, visible target, Enter falls through to the base handler.
    if (target != nullptr && target->isEnabled() && target->isVisibleTo(card_)) {
      target->click();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void AdaptiveModal::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(0, 0, 0, 110));
  const AppColors& c = appColors(this);
  // The half-pixel inset puts the 1-pixel border on whole pixels.
  const QRectF r = QRectF(card_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(c.cardBorder(), 1));
  p.setBrush(c.surface);
  if (layout_.dialog) {
    p.drawRoundedRect(r, 28, 28);
    return;
  }
  QPainterPath path;
  // The sheet's path reaches 28 below the card and is clipped to it, so only the top corners are
  // rounded.
  path.addRoundedRect(r.adjusted(0, 0, 0, 28), 28, 28);
  p.save();
  p.setClipRect(card_->geometry());
  p.drawPath(path);
  p.restore();
  if (showDragHandle_) {
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withOpacity(c.muted, 0.5));
    // A 32x4 pill centred 10 below the card's top, inside the larger top margin the constructor
    // gives a sheet with a handle.
    p.drawRoundedRect(QRectF(r.center().x() - 16, r.top() + 10, 32, 4), 2, 2);
  }
}

AdaptiveModal* showAdaptiveModal(QWidget* context, const std::function<QWidget*(AdaptiveModal*)>& builder,
                                 bool showDragHandle) {
  // Without a context the modal has no parent, and relayout() returns without placing it.
  QWidget* window = context != nullptr ? context->window() : nullptr;
  auto* modal = new AdaptiveModal(window, showDragHandle);
  // The builder gets the modal so its content can call answer() or dismiss(); a null result leaves
  // the card empty.
  modal->setContent(builder(modal));
  modal->open();
  return modal;
}

}  // namespace pellorin
