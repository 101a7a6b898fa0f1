#include "kit/views/snack_bar.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "kit/theme/app_colors.h"

namespace pellorin {

void showSnackBar(QWidget* context, const QString& message) {
  QWidget* window = context->window();
  if (auto* old = window->findChild<QLabel*>(QStringLiteral("snackBar"), Qt::FindDirectChildrenOnly)) delete old;
  const AppColors& c = appColors(context);
  auto* bar = new QLabel(message, window);
  bar->setObjectName(QStringLiteral("snackBar"));
  bar->setTextFormat(Qt::PlainText);  // messages carry rule names
  bar->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 12px 18px; }")
                         .arg(c.text.name(), c.background.name()));
  bar->adjustSize();
  const int width = std::min(window->width() - 32, std::max(bar->width(), 320));
  bar->setFixedWidth(width);
  bar->move((window->width() - width) / 2, window->height() - bar->height() - 24);
  bar->show();
  bar->raise();
  QPointer<QLabel> guard(bar);
  QTimer::singleShot(4000, bar, [guard] {
    if (guard) guard->deleteLater();
  });
}

}  // namespace pellorin
