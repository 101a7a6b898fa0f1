/*
 * Builds the style sheet for a QFrame named objectName: the theme's background inside a 1 px
 * border of the muted colour at 20 % opacity, with any QTextEdit inside made transparent and
 * borderless so the frame's background shows through.
 */
#include "kit/views/pane_style.h"

#include "kit/theme/app_colors.h"

namespace pellorin {

QString paneStyleSheet(const QWidget* widget, const char* objectName) {
  const AppColors& c = appColors(widget);
  const QColor border = AppColors::withOpacity(c.muted, 0.2);
  return QStringLiteral("QFrame#%1 { background: %2; border: 1px solid rgba(%3,%4,%5,%6); border-radius: 8px; }"
                        " QFrame#%1 QTextEdit { background: transparent; border: none; padding: 0; }")
      .arg(QLatin1String(objectName), c.background.name())
      .arg(border.red())
      .arg(border.green())
      .arg(border.blue())
      .arg(border.alpha());
}

}  // namespace pellorin
