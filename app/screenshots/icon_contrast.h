// The screenshot step's check of icons: every icon shown in the main
// window (on a button or as a label's picture) must stand out 3:1 from
// what it is drawn on, in the picture the step has just taken.
//
// The ink is read from the icon itself (its opaque pixels, when they are of
// one colour: a photograph or the program's logo is not checked), the
// ground from the picture (the colour most of the widget's edge shows). A
// disabled control is not checked. Nor is the icon of a filled button: it
// is drawn in the colour of the button's label, as part of it, and in the
// light theme that pair (the palette's background on its accent, 2.6:1)
// is the palette's own choice for every filled button, text included.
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
};

inline constexpr double kIconMinimumContrast = 3.0;

// `shot` is `window` as grabbed (window coordinates at the shot's pixel ratio).
[[nodiscard]] QList<IconContrastProblem> iconContrastProblems(const QWidget& window, const QImage& shot);

}  // namespace pellorin
