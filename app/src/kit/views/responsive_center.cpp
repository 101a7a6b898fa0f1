/*
 * Shows one child at the top of its own area, centred horizontally with its width capped at
 * maxWidth; any extra width stays empty on both sides.
 */
#include "kit/views/responsive_center.h"

#include <QHBoxLayout>

namespace pellorin {

ResponsiveCenter::ResponsiveCenter(QWidget* child, int maxWidth, QWidget* parent) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("responsiveCenter"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  child->setMaximumWidth(maxWidth);
  layout->addWidget(child, 1, Qt::AlignTop | Qt::AlignHCenter);
}

}  // namespace pellorin
