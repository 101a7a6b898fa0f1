// The screenshot step's check of icons and filled buttons: every icon shown
// in the main window (on a button or as a label's picture) must stand out
// 3:1 from what it is drawn on, and every filled button's label (with its
// icon, drawn in the label's colour) must read 4.5:1 on the button's fill,
// in the picture the step has just taken.
//
// An icon's ink is read from the icon itself (its opaque pixels, when they
// are of one colour: a photograph or the program's logo is not checked), a
// filled button's from the picture (its most contrasting pixel); the
// ground from the picture (the colour most of the widget's edge shows). A
// disabled control is not checked.
//
// GUI thread only.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class QWidget;

namespace pellorin {

struct IconContrastProblem {
  QString widget;  // object name, else accessible name or tooltip
  QColor ink;
  QColor ground;
  double ratio = 0;
  double needed = 0;
};

inline constexpr double kIconMinimumContrast = 3.0;
inline constexpr double kTextMinimumContrast = 4.5;

// `shot` is `window` as grabbed (window coordinates at the shot's pixel ratio).
[[nodiscard]] QList<IconContrastProblem> iconContrastProblems(const QWidget& window, const QImage& shot);

}  // namespace pellorin
