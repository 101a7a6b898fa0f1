// ToggleSwitch: an on/off switch in the theme's colours (accent track when
// on, muted outline when off). A checkable button: toggled() reports a move
// by the user or by setChecked(); use QSignalBlocker to set it silently.
#pragma once

#include <QAbstractButton>

namespace pellorin {

class ToggleSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);
  [[nodiscard]] QSize sizeHint() const override { return {46, 28}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pellorin
