// AppStyle: the application's widget style, Fusion with the few controls
// the theme draws itself: check boxes (a rounded box filled with the
// accent and a tick in the background colour when checked, a dash when
// partly checked) and radio buttons (an accent ring with a dot), also in
// item views. Colours come from the palette the theme sets (Highlight is
// the accent, HighlightedText the background colour, Mid the muted one).
//
// A style sheet cannot draw a tick without an image file, and Fusion's own
// box ignores the accent: so the boxes are drawn here and the window's
// style sheet leaves the indicators alone.
//
// Usage: QApplication::setStyle(new AppStyle);   // the application owns it
// GUI thread only.
#pragma once

#include <QProxyStyle>

namespace pellorin {

class AppStyle final : public QProxyStyle {
  Q_OBJECT
 public:
  AppStyle();
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace pellorin
