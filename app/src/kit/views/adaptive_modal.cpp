#include "kit/views/adaptive_modal.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "kit/theme/app_colors.h"

namespace pellorin {

AdaptiveModalLayout AdaptiveModal::layoutFor(QSizeF window) {
  if (window.width() >= 720) {
    const double width = std::min(680.0, window.width() - 48);
    const double height = std::min({std::clamp(0.72 * window.height(), 320.0, 620.0), 720.0, window.height() - 64});
    return {true, QSizeF(width, height)};
  }
  return {false, QSizeF(window.width(), std::clamp(window.height() * 0.6, std::min(320.0, window.height()),
                                                   window.height() * 0.9))};
}

AdaptiveModal::AdaptiveModal(QWidget* window, bool showDragHandle)
    : QWidget(window), showDragHandle_(showDragHandle), card_(new QWidget(this)) {
  setObjectName(QStringLiteral("adaptiveModal"));
  card_->setObjectName(QStringLiteral("adaptiveModalCard"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(card_);
  layout->setContentsMargins(24, showDragHandle_ ? 28 : 24, 24, 20);
  if (window != nullptr) window->installEventFilter(this);
  // A card that fits its content grows when the content does (a message
  // shown under a field).
  card_->installEventFilter(this);
  hide();
}

QRect AdaptiveModal::cardGeometry() const { return card_->geometry(); }

void AdaptiveModal::relayout() {
  QWidget* window = parentWidget();
  if (window == nullptr) return;
  setGeometry(window->rect());
  layout_ = layoutFor(QSizeF(window->size()));
  QSize size = layout_.size.toSize();
  if (layout_.dialog && fitContent_) size.setHeight(std::min(size.height(), card_->sizeHint().height()));
  if (layout_.dialog) {
    card_->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
  } else {
    card_->setGeometry(0, height() - size.height(), size.width(), size.height());
  }
  update();
}

void AdaptiveModal::setContent(QWidget* content) {
  if (content == nullptr) return;
  content->setParent(card_);
  card_->layout()->addWidget(content);
  content_ = content;
}

void AdaptiveModal::open() {
  relayout();
  show();
  raise();
  // Content that names where typing starts (its focus proxy) gets the
  // focus; otherwise the modal takes it, so that keys reach it.
  if (content_ != nullptr && content_->focusProxy() != nullptr) {
    content_->setFocus();
  } else {
    setFocus();
  }
}

void AdaptiveModal::answer(const QVariant& value) { finish(value); }
void AdaptiveModal::dismiss() { finish(QVariant()); }

void AdaptiveModal::finish(const QVariant& value) {
  if (finished_) return;
  finished_ = true;
  Q_EMIT answered(value);
  close();
}

bool AdaptiveModal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) relayout();
  if (watched == card_ && event->type() == QEvent::LayoutRequest && fitContent_ && isVisible()) relayout();
  return QWidget::eventFilter(watched, event);
}

void AdaptiveModal::mousePressEvent(QMouseEvent* event) {
  if (!card_->geometry().contains(event->position().toPoint())) dismiss();
}

void AdaptiveModal::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    dismiss();
    return;
  }
  QWidget::keyPressEvent(event);
}

void AdaptiveModal::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(0, 0, 0, 110));
  const AppColors& c = appColors(this);
  const QRectF r = QRectF(card_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(c.cardBorder(), 1));
  p.setBrush(c.surface);
  if (layout_.dialog) {
    p.drawRoundedRect(r, 28, 28);
    return;
  }
  QPainterPath path;
  path.addRoundedRect(r.adjusted(0, 0, 0, 28), 28, 28);
  p.save();
  p.setClipRect(card_->geometry());
  p.drawPath(path);
  p.restore();
  if (showDragHandle_) {
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withOpacity(c.muted, 0.5));
    p.drawRoundedRect(QRectF(r.center().x() - 16, r.top() + 10, 32, 4), 2, 2);
  }
}

AdaptiveModal* showAdaptiveModal(QWidget* context, const std::function<QWidget*(AdaptiveModal*)>& builder,
                                 bool showDragHandle) {
  QWidget* window = context != nullptr ? context->window() : nullptr;
  auto* modal = new AdaptiveModal(window, showDragHandle);
  modal->setContent(builder(modal));
  modal->open();
  return modal;
}

}  // namespace pellorin
