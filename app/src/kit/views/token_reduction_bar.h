// TokenReductionBar: a fraction, clamped to 0..1, as a bar 14 high (track:
// the muted colour at 20 %; fill: the success colour). Assistive
// technology reads "Token reduction" and the value as "42%".
#pragma once

#include <QWidget>

namespace pellorin {

class TokenReductionBar : public QWidget {
  Q_OBJECT
 public:
  explicit TokenReductionBar(double fraction = 0, QWidget* parent = nullptr);
  void setFraction(double fraction);
  [[nodiscard]] double fraction() const { return fraction_; }  // clamped
  [[nodiscard]] static double clampFraction(double fraction);   // NaN counts as 0
  [[nodiscard]] static QString valueText(double fraction);      // "42%"

  QSize sizeHint() const override { return {200, 14}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_ = 0;
};

}  // namespace pellorin
