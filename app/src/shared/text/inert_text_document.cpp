#include "shared/text/inert_text_document.h"

#include <QImage>
#include <QString>

namespace pellorin {

QVariant inertResource(int type) {
  if (type == QTextDocument::ImageResource) {
    // QImage, not QPixmap: a document laid out on a worker accepts only
    // images, and a null one would send the image handler to the file.
    static const QImage blank = [] {
      QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      return image;
    }();
    return blank;
  }
  return QString(QLatin1String(""));
}

QVariant InertTextDocument::loadResource(int type, const QUrl&) { return inertResource(type); }

}  // namespace pellorin
