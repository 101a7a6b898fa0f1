// PrivacyChip: a small pill with an icon (14) and a label (11, semibold) in
// the primary colour, on the primary colour at 10 % with a border at 20 %.
// Assistive technology reads it as one element: its label.
#pragma once

#include <QWidget>

#include "kit/views/app_icons.h"

class QLabel;

namespace pellorin {

class PrivacyChip : public QWidget {
  Q_OBJECT
 public:
  PrivacyChip(IconKind icon, const QString& label, QWidget* parent = nullptr);
  [[nodiscard]] QString label() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void restyle();
  IconKind icon_;
  QLabel* iconLabel_;
  QLabel* text_;
};

}  // namespace pellorin
