/*
 * Builds the test documents in memory. PDFs are written as numbered objects with a hand-made
 * cross-reference table of byte offsets. The helpers are a text PDF with per-page size and
 * /Rotate, a one-image scan with no text layer, and QPainter images of text. makePdf and
 * makeScannedPdf both hand their object lists to assemblePdf, which numbers the objects from 1 in
 * list order. Every object reference they contain therefore depends on that position.
 */
#include "test_documents.h"

#include <QFile>
#include <QFont>
#include <QPainter>

namespace pellorin::testing {
namespace {

// Prefixes (, ) and backslash with a backslash, since PDF literal strings are closed by
// parentheses. toLatin1 turns characters outside Latin-1 into '?'.
QByteArray escaped(const QString& text) {
  QByteArray out;
  for (char c : text.toLatin1()) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The text drawn so that it reads upright once the viewer applies /Rotate
// (which turns the page clockwise).
QByteArray contentFor(const TestPdfPage& page) {
  QByteArray s = "BT /F1 40 Tf\n";
  const double w = page.width, h = page.height;
  for (int i = 0; i < page.lines.size(); ++i) {
    // Each line sits 60 points below the previous one in its own reading direction.
    const double step = 60.0 * i;
    QByteArray matrix;
    switch (page.rotate) {
      case 90: matrix = QByteArray("0 1 -1 0 ") + QByteArray::number(w - 72 - step) + " 72"; break;
      case 180: matrix = QByteArray("-1 0 0 -1 ") + QByteArray::number(w - 72) + ' ' + QByteArray::number(72 + step); break;
      case 270: matrix = QByteArray("0 -1 1 0 ") + QByteArray::number(72 + step) + ' ' + QByteArray::number(h - 72); break;
      // Upright pages start 72 points from the left edge and 100 points below the top edge. A
      // letter page puts its lines at y 692, 632 and so on.
      default: matrix = QByteArray("1 0 0 1 72 ") + QByteArray::number(h - 100 - step); break;
    }
    s += matrix + " Tm (" + escaped(page.lines[i]) + ") Tj\n";
  }
  return s + "ET\n";
}

// /Length is the byte count of the data alone. `dictionaryEntries` must end in a space, because
// /Length is appended directly after it.
QByteArray stream(const QByteArray& dictionaryEntries, const QByteArray& data) {
  return "<< " + dictionaryEntries + "/Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// Objects 1, 2, ... in order, with their cross-reference table.
QByteArray assemblePdf(const std::vector<QByteArray>& objects) {
  QByteArray pdf = "%PDF-1.4\n";
  std::vector<qsizetype> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is appended, so it points at the object's "n 0 obj"
    // line, as the xref table needs.
    offsets.push_back(pdf.size());
    pdf += QByteArray::number(qsizetype(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  // Entry 0 is the free head of the table. Every entry is 20 bytes, including " \n", as the format
  // requires.
  pdf += "xref\n0 " + QByteArray::number(qsizetype(objects.size() + 1)) + "\n0000000000 65535 f \n";
  for (qsizetype off : offsets) pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(qsizetype(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace

// Object 1 is the catalog, 2 the page tree and 3 the font. Page i is object 4+2i and its contents
// 5+2i. Two pages give Kids "4 0 R 6 0 R" with contents 5 and 7. No pages give an empty Kids array
// and /Count 0.
QByteArray makePdf(const std::vector<TestPdfPage>& pages) {
  std::vector<QByteArray> objects;  // object i+1
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  QByteArray kids;
  for (size_t i = 0; i < pages.size(); ++i) kids += QByteArray::number(4 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(pages.size())) + " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (size_t i = 0; i < pages.size(); ++i) {
    const TestPdfPage& p = pages[i];
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(p.width) + ' ' +
                      QByteArray::number(p.height) + "] /Rotate " + QByteArray::number(p.rotate) +
                      " /Resources << /Font << /F1 3 0 R >> >> /Contents " + QByteArray::number(5 + 2 * i) + " 0 R >>");
    objects.push_back(stream({}, contentFor(p)));
  }
  return assemblePdf(objects);
}

QByteArray makeScannedPdf(const QImage& image, int dpi) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  QByteArray pixels;
  // Copies exactly `width` bytes per row, skipping the padding QImage adds to keep rows 32-bit
  // aligned.
  for (int y = 0; y < grey.height(); ++y)
    pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
  // qCompress() puts the length in front of a zlib stream, which is what
  // /FlateDecode reads.
  const QByteArray deflated = qCompress(pixels).mid(4);
  // The size in points is pixels * 72 / dpi. The default 1400 x 400 image at 200 dpi gives 504 x
  // 144.
  const QByteArray width = QByteArray::number(double(grey.width()) * 72 / dpi);
  const QByteArray height = QByteArray::number(double(grey.height()) * 72 / dpi);
  return assemblePdf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + ' ' + height +
          "] /Resources << /XObject << /Im1 4 0 R >> >> /Contents 5 0 R >>",
      stream("/Type /XObject /Subtype /Image /Width " + QByteArray::number(grey.width()) + " /Height " +
                 QByteArray::number(grey.height()) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode ",
             deflated),
      stream({}, "q " + width + " 0 0 " + height + " 0 0 cm /Im1 Do Q"),
  });
}

QImage textImage(const QStringList& lines, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(48);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // Baselines fall at y 100, 180, 260, ..., so the default 400-pixel height holds four lines.
  for (int i = 0; i < lines.size(); ++i) painter.drawText(60, 100 + 80 * i, lines[i]);
  painter.end();
  return image;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // True only if the file opened and every byte was written. WriteOnly truncates an existing file.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace pellorin::testing
