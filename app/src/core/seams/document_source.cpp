/*
 * Forwards document picking and opening to DocumentIntakeService and runs whole-file reads on the
 * bridge's worker pool.
 */
#include "core/seams/document_source.h"

#include <QtConcurrent/QtConcurrentRun>

#include "core/bridge/ffi_bridge.h"

namespace pellorin {

QFuture<ServiceResult<QList<PickedFile>>> IntakeDocumentSource::pickFiles(int limit) {
  return intake_.pickFiles(limit);
}

QFuture<ServiceResult<SourceDocument>> IntakeDocumentSource::fromSharedPath(const QString& path) {
  return intake_.fromSharedPath(path);
}

QFuture<ServiceResult<SourceDocument>> IntakeDocumentSource::openForEngine(const QString& path) {
  // Same path as fromSharedPath, but a text file may keep its raw bytes for the engine.
  return intake_.fromSharedPath(path, TextDecoding::keepBytes);
}

QFuture<std::expected<QByteArray, QString>> IntakeDocumentSource::readFile(const QString& path) {
  // The path is copied into the task, so the caller's string need not outlive the read.
  return QtConcurrent::run(&FfiBridge::workerPool(), [path] { return DocumentIntakeService::readFile(path); });
}

}  // namespace pellorin
