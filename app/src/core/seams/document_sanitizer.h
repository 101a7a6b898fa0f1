// DocumentSanitizer: how the screens reach the sanitizer. The real one
// (BridgeDocumentSanitizer) runs every call on the bridge's worker pool;
// tests put a fake in documentSanitizerProvider to decide when and how each
// run ends.
//
// The calls return at once; the future finishes on a worker thread with
// the run's SanitizeResult. A future may also finish with an exception
// (the caller turns it into a failure); it is never cancelled.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <expected>
#include <functional>

#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_response.h"
#include "shared/models/source_document.h"

namespace pellorin {

class DocumentSanitizer {
 public:
  virtual ~DocumentSanitizer() = default;

  // The bridge runs in stub mode (no engine library): text goes to the
  // in-app fallback and documents cannot be read.
  [[nodiscard]] virtual bool isStub() const = 0;
  // True when the engine can find names (the deep-scan switch is offered).
  [[nodiscard]] virtual bool supportsDeepScan() const = 0;

  // Sanitizes a text.
  [[nodiscard]] virtual QFuture<SanitizeResult> sanitizeText(QString text, SanitizeConfig config) = 0;
  // Sanitizes a document from its bytes, or from the file at its path when
  // it has none (see sanitizeDocumentInWorker); a text file is sent as the
  // UTF-8 it is.
  [[nodiscard]] virtual QFuture<SanitizeResult> sanitizeDocument(SourceDocument document,
                                                                 SanitizeConfig config) = 0;
  // Sanitizes bytes already in hand.
  [[nodiscard]] virtual QFuture<SanitizeResult> sanitizeBytes(QByteArray bytes, SanitizeConfig config) = 0;
};

// What one document run does on its worker: the document's bytes, else the
// file at its path, handed to a bridge of the worker's own. A text file
// whose bytes are valid UTF-8 (as intake would decode them) goes as a text
// call over those bytes (`sanitizeUtf8`, from where the text starts, after
// a byte-order mark); any other document as a bytes call. No bytes and no
// path is invalidRequest; a file that cannot be read, or an exception while
// reading or sanitizing, is fileOpenFailed ("Could not read <name>:
// <reason>"). `readFile` answers the bytes or that message
// (DocumentIntakeService::readFile: regular files within the size limit).
[[nodiscard]] SanitizeResult sanitizeDocumentInWorker(
    const SourceDocument& document, const SanitizeConfig& config,
    const std::function<SanitizeResult(const QByteArray&, const SanitizeConfig&)>& sanitizeBytes,
    const std::function<SanitizeResult(const QByteArray&, qsizetype, const SanitizeConfig&)>& sanitizeUtf8,
    const std::function<std::expected<QByteArray, QString>(const QString&)>& readFile);

// The application's engine door: FfiBridge with its own lookup of the
// engine library, checked once at construction for the two flags.
class BridgeDocumentSanitizer final : public DocumentSanitizer {
 public:
  BridgeDocumentSanitizer();

  [[nodiscard]] bool isStub() const override { return isStub_; }
  [[nodiscard]] bool supportsDeepScan() const override { return deepScan_; }
  [[nodiscard]] QFuture<SanitizeResult> sanitizeText(QString text, SanitizeConfig config) override;
  [[nodiscard]] QFuture<SanitizeResult> sanitizeDocument(SourceDocument document, SanitizeConfig config) override;
  [[nodiscard]] QFuture<SanitizeResult> sanitizeBytes(QByteArray bytes, SanitizeConfig config) override;

 private:
  bool isStub_;
  bool deepScan_;
};

}  // namespace pellorin
