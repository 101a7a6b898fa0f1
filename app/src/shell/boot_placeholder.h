// BootPlaceholder: the plain page the home gate shows while the onboarding
// status is still loading: the application icon, centred, 72 x 72.
#pragma once

#include <QWidget>

namespace pellorin {

class BootPlaceholder : public QWidget {
  Q_OBJECT
 public:
  explicit BootPlaceholder(QWidget* parent = nullptr);
};

}  // namespace pellorin
