/*
 * Shows a short message label over the bottom of a window. show reuses the window's direct
 * SnackBar child or creates one, sets the text, places and raises the bar, announces it as an
 * accessibility alert and restarts a single-shot hide timer. The bar filters its window's events
 * to stay in place on resize, and current reads the text while the bar is visible.
 */
#include "kit/views/snack_bar.h"

#include <QAccessible>
#include <QEvent>
#include <QTimer>

#include <algorithm>

#include "kit/theme/app_colors.h"
#include "kit/views/themed_widgets.h"

namespace pellorin {

SnackBar::SnackBar(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("snackBar"));
  setTextFormat(Qt::PlainText);  // messages carry file and rule names
  const AppColors& c = appColors(parent);
  setStyleSheet(QStringLiteral("QLabel#snackBar { background: %1; color: %2; border-radius: 8px; padding: 12px 18px;"
                               " font-weight: 600; }")
                    .arg(cssColor(c.text), cssColor(c.background)));
  // Mouse events pass through, so the bar never blocks clicks on the content under it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Lets window resizes reach place() through eventFilter.
  parent->installEventFilter(this);
}

void SnackBar::show(QWidget* host, const QString& message, int ms) {
  QWidget* top = host->window();
  // Looking the bar up by name among direct children keeps one bar per window, so a newer message
  // replaces the older text.
  auto* bar = top->findChild<SnackBar*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly);
  if (!bar) bar = new SnackBar(top);
  bar->setText(message);
  bar->adjustSize();
  bar->place();
  // Raised on each show, so it sits above siblings added after it was created.
  bar->raise();
  bar->QLabel::show();
  QAccessibleEvent announce(bar, QAccessible::Alert);
  QAccessible::updateAccessibility(&announce);
  // One timer per bar; start() restarts it, so ms counts from the latest message and an older
  // timeout cannot hide newer text.
  auto* timer = bar->findChild<QTimer*>();
  if (!timer) {
    timer = new QTimer(bar);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, bar, &QWidget::hide);
  }
  timer->start(ms);
}

QString SnackBar::current(QWidget* host) {
  auto* bar = host->window()->findChild<SnackBar*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly);
  return bar && bar->isVisible() ? bar->text() : QString();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) place();
  return QLabel::eventFilter(watched, event);
}

void SnackBar::place() {
  const QWidget* host = parentWidget();
  // One line when it fits, else wrapped at the widest width the window allows.
  setWordWrap(false);
  QSize s = sizeHint();
  // A 400 px window gives 368; a 1000 px one gives 560; a window 32 px wide or narrower still
  // gives 1, which keeps heightForWidth meaningful.
  const int widest = std::max(1, std::min(560, host->width() - 32));
  if (s.width() > widest) {
    setWordWrap(true);
    s = QSize(widest, heightForWidth(widest));
  }
  // Centred horizontally, 24 px above the window's bottom edge.
  move((host->width() - s.width()) / 2, host->height() - s.height() - 24);
  resize(s);
}

}  // namespace pellorin
