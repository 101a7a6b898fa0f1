// ToggleSwitch: an on/off switch painted in the theme's colours (40 by 22:
// the track in the accent at 40 % when on, else the muted colour at 20 %;
// the thumb in the accent or the muted colour), faded when disabled.
//
// GUI thread only.
#pragma once

#include <QAbstractButton>

namespace pellorin {

class ToggleSwitch final : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);
  [[nodiscard]] QSize sizeHint() const override { return {40, 22}; }

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace pellorin
