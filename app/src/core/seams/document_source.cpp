#include "core/seams/document_source.h"

#include <QtConcurrent/QtConcurrentRun>

#include "core/bridge/ffi_bridge.h"

namespace pellorin {

QFuture<QList<IntakeResult>> IntakeDocumentSource::pickFiles(int limit) { return intake_.pickFiles(limit); }

QFuture<IntakeResult> IntakeDocumentSource::fromSharedPath(const QString& path) { return intake_.fromSharedPath(path); }

QFuture<IntakeResult> IntakeDocumentSource::openForEngine(const QString& path) {
  return intake_.fromSharedPath(path, TextDecoding::keepBytes);
}

QFuture<std::expected<QByteArray, QString>> IntakeDocumentSource::readFile(const QString& path) {
  return QtConcurrent::run(&FfiBridge::workerPool(), [path] { return DocumentIntakeService::readFile(path); });
}

}  // namespace pellorin
