// BatchServices: what the batch queue needs from the rest of the
// application: the file picker and dropped paths (document intake), file
// reading, the engine's bytes call, text recognition, the user's sanitize
// configuration and recognition languages. The window's real services sit
// behind ScopeBatchServices; tests put a fake in batchServicesProvider.
//
// Every call returns at once. Futures may finish on worker threads (the
// notifier continues on its own thread) and may finish with an exception,
// which the notifier turns into a failed item.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <optional>

#include "core/providers/provider_scope.h"
#include "core/services/document_intake_service.h"
#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_response.h"
#include "shared/models/source_document.h"

namespace pellorin {

class BatchServices {
 public:
  virtual ~BatchServices() = default;

  // The multi-file picker, at most `limit` files in the dialog's order,
  // each a document or the reason it could not be read; empty when
  // cancelled.
  [[nodiscard]] virtual QFuture<QList<IntakeResult>> pickFiles(int limit) = 0;
  // A dropped path as a document, or the reason it could not be read.
  [[nodiscard]] virtual QFuture<IntakeResult> fromSharedPath(const QString& path) = 0;
  // The whole file, or "Could not read <name>: <reason>".
  [[nodiscard]] virtual QFuture<std::expected<QByteArray, QString>> readFileBytes(const QString& path) = 0;

  // The engine library is missing: documents cannot be read by it.
  [[nodiscard]] virtual bool isStub() const = 0;
  // The engine's bytes call on a worker.
  [[nodiscard]] virtual QFuture<SanitizeResult> extractBytes(const QByteArray& bytes, const SanitizeConfig& config) = 0;

  // Recognised text; "" when nothing was found or recognition failed.
  [[nodiscard]] virtual QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) = 0;
  [[nodiscard]] virtual QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf,
                                                                const QStringList& languages) = 0;

  [[nodiscard]] virtual SanitizeConfig effectiveConfig() const = 0;
  [[nodiscard]] virtual QStringList ocrLanguages() const = 0;
};

// Over the window's providers: documentIntakeProvider, ffiBridgeProvider,
// ocrServiceProvider, ocrLanguagesProvider, effectiveSanitizeConfigProvider.
// Lives as long as the scope; GUI thread only.
class ScopeBatchServices final : public BatchServices {
 public:
  explicit ScopeBatchServices(ProviderScope& scope) : scope_(scope) {}

  QFuture<QList<IntakeResult>> pickFiles(int limit) override;
  QFuture<IntakeResult> fromSharedPath(const QString& path) override;
  QFuture<std::expected<QByteArray, QString>> readFileBytes(const QString& path) override;
  bool isStub() const override;
  QFuture<SanitizeResult> extractBytes(const QByteArray& bytes, const SanitizeConfig& config) override;
  QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) override;
  QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf, const QStringList& languages) override;
  SanitizeConfig effectiveConfig() const override;
  QStringList ocrLanguages() const override;

 private:
  ProviderScope& scope_;
};

// The holder read when batchProvider is built; a test fills it first.
struct BatchServicesHolder {
  std::shared_ptr<BatchServices> services;
};
extern const Provider<BatchServicesHolder> batchServicesProvider;

}  // namespace pellorin
