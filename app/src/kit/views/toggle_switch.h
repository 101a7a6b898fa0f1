// ToggleSwitch: the one on/off switch of every screen (option rows, the
// pattern library, custom rules, the settings' tiles), 40 by 22, painted in
// the theme's colours: the track in the accent at 40 % when on, else the
// muted colour at 20 %, under a thumb in the accent or the muted colour
// that overhangs it; faded when disabled.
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
