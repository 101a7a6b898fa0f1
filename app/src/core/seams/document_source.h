// DocumentSource: where the screens' documents come from: the file picker,
// dropped or shared paths, and a file's bytes read again at a document's
// turn. IntakeDocumentSource is document intake behind it; tests put their
// own in documentSourceProvider.
//
// Every call returns at once. A future may finish on a worker thread and
// may finish with an exception, which the caller turns into a failed read.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>

#include <expected>

#include "core/services/document_intake_service.h"

namespace pellorin {

class DocumentSource {
 public:
  virtual ~DocumentSource() = default;

  // The multi-file picker, at most `limit` files in the dialog's order,
  // each a document or the reason it could not be read; cancelled when the
  // user chose nothing.
  [[nodiscard]] virtual QFuture<ServiceResult<QList<PickedFile>>> pickFiles(int limit) = 0;
  // A dropped or shared path as a document, or the reason it could not be
  // read; cancelled for an empty path.
  [[nodiscard]] virtual QFuture<ServiceResult<SourceDocument>> fromSharedPath(const QString& path) = 0;
  // The same for a reader that hands a text file to the engine as it is: a
  // text file may come as its bytes alone, undecoded
  // (TextDecoding::keepBytes); a decoded one serves as well.
  [[nodiscard]] virtual QFuture<ServiceResult<SourceDocument>> openForEngine(const QString& path) {
    return fromSharedPath(path);
  }
  // The whole file, or "Could not read <name>: <reason>". Never cancelled.
  [[nodiscard]] virtual QFuture<std::expected<QByteArray, QString>> readFile(const QString& path) = 0;
};

// Over the window's DocumentIntakeService; lives no longer than `intake`.
class IntakeDocumentSource final : public DocumentSource {
 public:
  explicit IntakeDocumentSource(const DocumentIntakeService& intake) : intake_(intake) {}

  QFuture<ServiceResult<QList<PickedFile>>> pickFiles(int limit) override;
  QFuture<ServiceResult<SourceDocument>> fromSharedPath(const QString& path) override;
  QFuture<ServiceResult<SourceDocument>> openForEngine(const QString& path) override;
  // On the bridge's worker pool.
  QFuture<std::expected<QByteArray, QString>> readFile(const QString& path) override;

 private:
  const DocumentIntakeService& intake_;
};

}  // namespace pellorin
