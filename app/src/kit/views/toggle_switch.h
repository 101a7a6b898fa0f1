// ToggleSwitch: an on/off switch painted in the theme's colours, faded when
// disabled, in one of two looks:
//   - slim (40 by 22), for rows of a list: the track in the accent at 40 %
//     when on, else the muted colour at 20 %, under a thumb in the accent or
//     the muted colour that overhangs it;
//   - pill (46 by 26), for a settings tile's single switch: a pill filled
//     with the accent when on (thumb in the background colour), else
//     outlined in the muted colour with a muted thumb inside.
//
// GUI thread only.
#pragma once

#include <QAbstractButton>

namespace pellorin {

class ToggleSwitch final : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Look { slim, pill };

  explicit ToggleSwitch(QWidget* parent = nullptr) : ToggleSwitch(Look::slim, parent) {}
  ToggleSwitch(Look look, QWidget* parent);
  [[nodiscard]] QSize sizeHint() const override { return look_ == Look::slim ? QSize(40, 22) : QSize(46, 26); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Look look_;
};

}  // namespace pellorin
