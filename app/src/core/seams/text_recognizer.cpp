/*
 * Forwards both recognition calls straight to the held OCR service and returns its future
 * unchanged. The only state is that service reference, which must outlive this object.
 */
#include "core/seams/text_recognizer.h"

#include "core/services/ocr_service.h"

namespace pellorin {

QFuture<QString> OcrServiceRecognizer::recognizeTextFromPath(const QString& path, const QStringList& languages) {
  return service_.recognizeTextFromPath(path, languages);
}

QFuture<QString> OcrServiceRecognizer::recognizeTextFromBytes(const QByteArray& bytes, bool isPdf,
                                                              const QStringList& languages) {
  return service_.recognizeTextFromBytes(bytes, isPdf, languages);
}

}  // namespace pellorin
