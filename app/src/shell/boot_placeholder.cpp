/*
 * Builds the loading page: a vertical layout holding only the application icon, centred. Both
 * widgets get object names that styles and lookups can match.
 */
#include "shell/boot_placeholder.h"

#include <QVBoxLayout>

#include "kit/views/app_icon_view.h"

namespace pellorin {

BootPlaceholder::BootPlaceholder(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("bootPlaceholder"));
  auto* layout = new QVBoxLayout(this);
  auto* icon = new AppIconView(72, 64, this);
  icon->setObjectName(QStringLiteral("bootPlaceholderIcon"));
  layout->addWidget(icon, 0, Qt::AlignCenter);
}

}  // namespace pellorin
