/*
 * A filled copy button whose enabled state follows whether it holds an action; restyle sets the
 * icon and shadow to match that state and the theme, and it runs when the action is set and on
 * each palette change.
 */
#include "kit/views/primary_copy_button.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>

#include "kit/l10n/app_localizations.h"
#include "kit/theme/app_colors.h"
#include "kit/views/app_icons.h"

namespace pellorin {

PrimaryCopyButton::PrimaryCopyButton(std::function<void()> action, QWidget* parent)
    : QPushButton(l10n().copySanitizedMarkdown(), parent) {
  setObjectName(QStringLiteral("primaryCopyButton"));
  setProperty("variant", QStringLiteral("filled"));
  setFixedHeight(56);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setIconSize(QSize(20, 20));
  setCursor(Qt::PointingHandCursor);
  // The handler reads action_ at click time, so setAction can swap the action later without
  // reconnecting.
  connect(this, &QPushButton::clicked, this, [this] {
    if (action_) action_();
  });
  // Runs last, so restyle sees the final enabled state.
  setAction(std::move(action));
}

void PrimaryCopyButton::setAction(std::function<void()> action) {
  action_ = std::move(action);
  setEnabled(static_cast<bool>(action_));
  restyle();
}

void PrimaryCopyButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) restyle();
}

void PrimaryCopyButton::restyle() {
  const AppColors& c = appColors(this);
  setIcon(appIcon(IconKind::copy, isEnabled() ? c.background : c.muted, 20));
  // A disabled button loses its shadow; Qt deletes the previous effect when another one (here
  // none) is set.
  if (!isEnabled()) {
    setGraphicsEffect(nullptr);
    return;
  }
  // Reuses an installed shadow, so repeated restyles do not stack new effects.
  auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
  if (shadow == nullptr) {
    shadow = new QGraphicsDropShadowEffect(this);
    setGraphicsEffect(shadow);
  }
  shadow->setColor(AppColors::withOpacity(c.accent, 0.35));
  shadow->setOffset(0, 4);
  shadow->setBlurRadius(16);
}

}  // namespace pellorin
