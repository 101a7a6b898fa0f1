/*
 * Runs one sanitize job for a document on a worker thread. sanitizeDocumentInWorker resolves the
 * bytes from the document or its file and prepares them for the engine. It picks the UTF-8 text
 * call or the bytes call, and maps every failure to a SanitizeFailure. BridgeDocumentSanitizer
 * wraps FfiBridge: text and bytes go straight to the bridge's worker helpers. A document job
 * creates a bridge on the pool thread and passes its calls in as the two functions.
 */
#include "core/seams/document_sanitizer.h"

#include <QtConcurrent/QtConcurrentRun>

#include "core/bridge/ffi_bridge.h"
#include "core/services/document_intake_service.h"
#include "pellorin/app/exception_message.h"
#include "shared/models/source_document_content.h"

namespace pellorin {

SanitizeResult sanitizeDocumentInWorker(
    const SourceDocument& document, const SanitizeConfig& config,
    const std::function<SanitizeResult(const QByteArray&, const SanitizeConfig&)>& sanitizeBytes,
    const std::function<SanitizeResult(const QByteArray&, qsizetype, const SanitizeConfig&)>& sanitizeUtf8,
    const std::function<std::expected<QByteArray, QString>(const QString&)>& readFile) {
  // Used only for exceptions; a plain read failure keeps readFile's own message.
  auto readFailure = [&](const QString& what) {
    return SanitizeFailure{SanitizeErrorCode::fileOpenFailed,
                           QStringLiteral("Could not read %1: %2").arg(document.name, what)};
  };
  try {
    QByteArray bytes;
    // Bytes in hand win over the path, so the file is read only when no bytes came with the
    // document.
    if (document.bytes) {
      bytes = *document.bytes;
    } else if (!document.path || document.path->isEmpty()) {
      return SanitizeFailure{SanitizeErrorCode::invalidRequest,
                             document.name + QStringLiteral(" has no readable bytes or file path.")};
    } else {
      auto read = readFile(*document.path);
      // The reader's message is returned as it stands.
      if (!read) return SanitizeFailure{SanitizeErrorCode::fileOpenFailed, read.error()};
      bytes = std::move(*read);
    }
    // Converted before the UTF-8 check, so the check sees exactly what the engine will get.
    bytes = bytesForEngine(document.kind, std::move(bytes));
    if (document.kind == SourceDocumentKind::text) {
      // A text file with no UTF-8 start found falls through to the bytes call.
      if (const std::optional<qsizetype> from = DocumentIntakeService::utf8TextStart(bytes))
        return sanitizeUtf8(bytes, *from, config);
    }
    return sanitizeBytes(bytes, config);
  } catch (...) {
    return readFailure(currentExceptionMessage());
  }
}

BridgeDocumentSanitizer::BridgeDocumentSanitizer() {
  // A bridge is created once here only to read the two flags; each run makes its own.
  const FfiBridge bridge = FfiBridge::create();
  isStub_ = bridge.isStub();
  deepScan_ = bridge.supportsDeepScan();
}

QFuture<SanitizeResult> BridgeDocumentSanitizer::sanitizeText(QString text, SanitizeConfig config) {
  return FfiBridge::sanitizeOnWorker(std::move(text), std::move(config));
}

QFuture<SanitizeResult> BridgeDocumentSanitizer::sanitizeDocument(SourceDocument document, SanitizeConfig config) {
  return QtConcurrent::run(&FfiBridge::workerPool(), [document = std::move(document),
                                                      config = std::move(config)]() -> SanitizeResult {
    // Created on the pool thread. The lambdas hold it by reference and are used only within this
    // call.
    const FfiBridge bridge = FfiBridge::create();
    return sanitizeDocumentInWorker(
        document, config, [&](const QByteArray& b, const SanitizeConfig& c) { return bridge.sanitizeBytes(b, c); },
        [&](const QByteArray& t, qsizetype from, const SanitizeConfig& c) { return bridge.sanitizeUtf8(t, from, c); },
        DocumentIntakeService::readFile);
  });
}

QFuture<SanitizeResult> BridgeDocumentSanitizer::sanitizeBytes(QByteArray bytes, SanitizeConfig config) {
  return FfiBridge::sanitizeBytesOnWorker(std::move(bytes), std::move(config));
}

}  // namespace pellorin
