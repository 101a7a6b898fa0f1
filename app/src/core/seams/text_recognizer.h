// TextRecognizer: the on-device text recognition that images and scanned
// PDFs go through. OcrServiceRecognizer is the window's OCR client behind
// it; tests and screenshot scenes put their own in textRecognizerProvider.
//
// Both calls return at once; the future finishes with the recognised text,
// empty when nothing was recognised or recognition failed. A future that
// finishes with an exception counts as "nothing recognised" for the caller.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

namespace pellorin {

class OcrService;

class TextRecognizer {
 public:
  virtual ~TextRecognizer() = default;
  [[nodiscard]] virtual QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) = 0;
  [[nodiscard]] virtual QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf,
                                                                const QStringList& languages) = 0;
};

// The window's OCR client; lives no longer than `service`.
class OcrServiceRecognizer final : public TextRecognizer {
 public:
  explicit OcrServiceRecognizer(const OcrService& service) : service_(service) {}
  QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) override;
  QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf, const QStringList& languages) override;

 private:
  const OcrService& service_;
};

}  // namespace pellorin
