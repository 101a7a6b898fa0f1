/*
 * Builds the back button for a page's app bar and its arrow icon; the button is returned without
 * an icon, which the page sets later from backIcon.
 */
#include "kit/views/back_button.h"

#include <QPointer>
#include <QToolButton>

#include "kit/l10n/app_localizations.h"
#include "kit/navigator.h"
#include "kit/theme/app_colors.h"
#include "kit/views/app_icons.h"

namespace pellorin {

QToolButton* makeBackButton(QWidget* parent, QWidget* page) {
  auto* back = new QToolButton(parent);
  back->setIconSize({22, 22});
  back->setAutoRaise(true);
  back->setToolTip(l10n().settingsBack());
  back->setAccessibleName(l10n().settingsBack());
  // With page as the context, the connection ends when page is destroyed; a page held by no
  // navigator makes the click do nothing.
  QObject::connect(back, &QToolButton::clicked, page, [page] {
    if (Navigator* nav = Navigator::of(page)) nav->pop();
  });
  return back;
}

QIcon backIcon(const QWidget* page) { return appIcon(IconKind::arrowBack, appColors(page).text, 22); }

}  // namespace pellorin
