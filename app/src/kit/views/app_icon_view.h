// AppIconView: the application's icon at a fixed size, covering its box;
// when the icon cannot be loaded, a rounded shield of `fallbackSize` in
// the theme's primary colour takes its place.
#pragma once

#include <QIcon>
#include <QWidget>

namespace pellorin {

class AppIconView : public QWidget {
  Q_OBJECT
 public:
  // `iconResource` is a Qt resource or file path of an SVG or raster image.
  explicit AppIconView(int size, int fallbackSize, QWidget* parent = nullptr,
                       QString iconResource = QStringLiteral(":/pellorin/app_icon.svg"));

  QSize sizeHint() const override { return {size_, size_}; }

  // The icon at the sizes a window manager and task bar ask for; a null
  // icon when it cannot be loaded.
  [[nodiscard]] static QIcon windowIcon(const QString& iconResource = QStringLiteral(":/pellorin/app_icon.svg"));

  // Paints the fallback shield centred in `box`.
  static void paintShield(QPainter& painter, const QRectF& box, const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int size_;
  int fallbackSize_;
  QImage image_;
  bool loaded_ = false;
};

}  // namespace pellorin
