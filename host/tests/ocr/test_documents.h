// Documents made at test time for the recognition tests: PDFs written
// object by object (so a test controls page sizes, /Rotate and the page
// count exactly) and images of text drawn with QPainter. Needs a
// QGuiApplication for the fonts.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace pellorin::testing {

struct TestPdfPage {
  QStringList lines;  // drawn in 40 pt Helvetica, upright as the page is shown
  double width = 612;
  double height = 792;
  int rotate = 0;  // the page's /Rotate: 0, 90, 180 or 270
};

[[nodiscard]] QByteArray makePdf(const std::vector<TestPdfPage>& pages);

// A scan: one page that is only `image` (drawn as 8-bit grey at `dpi`),
// with no text layer.
[[nodiscard]] QByteArray makeScannedPdf(const QImage& image, int dpi = 200);

// Black text on white, 48 px DejaVu Sans, one line under the other.
[[nodiscard]] QImage textImage(const QStringList& lines, QSize size = QSize(1400, 400));

bool writeFile(const QString& path, const QByteArray& bytes);

}  // namespace pellorin::testing
