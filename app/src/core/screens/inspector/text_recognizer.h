// TextRecognizer: the on-device text recognition the inspector needs for
// images and scanned PDFs. The OCR client implements it; tests use a fake.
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

class TextRecognizer {
 public:
  virtual ~TextRecognizer() = default;
  [[nodiscard]] virtual QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) = 0;
  [[nodiscard]] virtual QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf,
                                                                const QStringList& languages) = 0;
};

}  // namespace pellorin
