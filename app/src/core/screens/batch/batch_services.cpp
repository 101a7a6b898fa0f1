/*
 * Implements the batch services over a ProviderScope: most calls read the matching provider from
 * the scope held in scope_ and forward to it. File reads instead run on the bridge's worker pool,
 * and byte extraction uses the bridge's isolate call directly. batchServicesProvider wraps one
 * instance per scope in a holder.
 */
#include "core/screens/batch/batch_services.h"

#include <QtConcurrent/QtConcurrentRun>

#include "core/bridge/ffi_bridge.h"
#include "core/providers/app_providers.h"
#include "core/services/document_intake_service.h"
#include "core/services/ocr_language_controller.h"
#include "core/services/ocr_service.h"

namespace pellorin {

QFuture<QList<IntakeResult>> ScopeBatchServices::pickFiles(int limit) {
  return scope_.read(documentIntakeProvider).pickFiles(limit);
}

QFuture<IntakeResult> ScopeBatchServices::fromSharedPath(const QString& path) {
  return scope_.read(documentIntakeProvider).fromSharedPath(path);
}

QFuture<std::expected<QByteArray, QString>> ScopeBatchServices::readFileBytes(const QString& path) {
  // readFile runs on FfiBridge's worker pool, off the calling thread; the future resolves to the
  // bytes or an error message.
  return QtConcurrent::run(&FfiBridge::workerPool(), [path] { return DocumentIntakeService::readFile(path); });
}

bool ScopeBatchServices::isStub() const { return scope_.read(ffiBridgeProvider).isStub(); }

QFuture<SanitizeResult> ScopeBatchServices::extractBytes(const QByteArray& bytes, const SanitizeConfig& config) {
  return FfiBridge::sanitizeBytesInIsolate(bytes, config);
}

QFuture<QString> ScopeBatchServices::recognizeTextFromPath(const QString& path, const QStringList& languages) {
  return scope_.read(ocrServiceProvider).recognizeTextFromPath(path, languages);
}

QFuture<QString> ScopeBatchServices::recognizeTextFromBytes(const QByteArray& bytes, bool isPdf,
                                                            const QStringList& languages) {
  return scope_.read(ocrServiceProvider).recognizeTextFromBytes(bytes, isPdf, languages);
}

// A copy of the current effective config is taken on each call.
SanitizeConfig ScopeBatchServices::effectiveConfig() const { return scope_.read(effectiveSanitizeConfigProvider).value(); }

QStringList ScopeBatchServices::ocrLanguages() const { return scope_.read(ocrLanguagesProvider).value(); }

const Provider<BatchServicesHolder> batchServicesProvider{"batchServicesProvider", [](ProviderScope& scope) {
  return std::make_shared<BatchServicesHolder>(BatchServicesHolder{std::make_shared<ScopeBatchServices>(scope)});
}};

}  // namespace pellorin
