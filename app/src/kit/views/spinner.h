// Spinner: a turning arc in the accent colour over a faint ring, 44 square;
// it turns only while shown. Who shows it names what it waits for
// (setAccessibleName).
//
// GUI thread only.
#pragma once

#include <QWidget>

namespace pellorin {

class Spinner final : public QWidget {
  Q_OBJECT
 public:
  explicit Spinner(QWidget* parent = nullptr);
  [[nodiscard]] QSize sizeHint() const override { return {44, 44}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  int angle_ = 0;
  int timer_ = 0;
};

}  // namespace pellorin
