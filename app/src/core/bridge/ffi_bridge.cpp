#include "core/bridge/ffi_bridge.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "core/logging/app_log.h"
#include "core/fallback/ffi_stub.h"
#include "core/bridge/sanitize_request.h"
#include "core/bridge/sanitize_response_reader.h"
#include "core/settings/custom_rule_pattern.h"

namespace pellorin {

FfiBridge FfiBridge::create() { return create(NativeBindings::defaultPlan()); }

FfiBridge FfiBridge::create(const NativeBindings::LookupPlan& plan) {
  return fromBindings(NativeBindings::load(plan));
}

FfiBridge FfiBridge::fromBindings(std::optional<NativeBindings> bindings) {
  if (!bindings) {
    qCInfo(lcFfi) << "Pellorin native library not found; the in-app fallback sanitizer will be used.";
    return FfiBridge(std::nullopt);
  }
  const std::uint32_t version = bindings->abiVersion();
  if (version != PELLORIN_ABI_VERSION) {
    qCWarning(lcFfi).noquote() << QStringLiteral(
                                      "Pellorin native library ABI version mismatch: expected %1, got %2. Using stub "
                                      "fallback.")
                                      .arg(PELLORIN_ABI_VERSION)
                                      .arg(version);
    return FfiBridge(std::nullopt);
  }
  return FfiBridge(std::move(bindings));
}

bool FfiBridge::supportsDeepScan() const {
  return bindings_ && bindings_->nerAvailable != nullptr && bindings_->nerAvailable() == 1;
}

SanitizeResult FfiBridge::call(EncodedRequest& request) const {
  const SanitizeResponseFfi record = bindings_->sanitizeDocument(&request.record);
  // A text call gets its own text back as the source text (without NUL
  // characters, the one way it can differ): the result shares the text the
  // bridge sent rather than holding a second copy, and the reader gives the
  // engine's copy back first, before it decodes the sanitized text next to
  // it. The engine cannot be asked to leave that copy out: the record has
  // no such switch.
  std::optional<DocumentText> knownSource;
  if (record.status == PELLORIN_STATUS_OK && record.sourceText != nullptr && request.record.text != nullptr &&
      std::string_view(record.sourceText) == std::string_view(request.record.text, request.record.textLength)) {
    knownSource = request.sentText.isNull() ? DocumentText::fromValidUtf8(request.sharedText, request.sharedFrom)
                                            : DocumentText(request.sentText);
  }
  // The engine is done with the request; a long document's copy goes
  // before the result's texts are decoded next to it. The reader zeroes the
  // engine's strings (the source text, the sanitized text, the findings
  // with their originals) before it gives them back.
  request.release();
  return readResponse(record, bindings_->freeString, std::move(knownSource));
}

namespace {

// The engine has one status for a custom pattern it cannot compile and for
// one whose search ran out of its limits; a pattern that compiles here, as
// the engine compiles it, can only have done the second.
SanitizeResult explainCustomRuleFailure(SanitizeResult result, const SanitizeConfig& config) {
  if (!result.isFailure() || result.failure().code != SanitizeErrorCode::invalidPiiRegex) return result;
  if (!config.customPiiRegex() || joinedCustomPatternError(config)) return result;
  return SanitizeFailure::customRuleSearchLimit();
}

}  // namespace

SanitizeResult FfiBridge::sanitize(const QString& text, const SanitizeConfig& config) const {
  if (isStub()) return stubSanitize(text, config);
  auto request = encodeTextRequest(text, config);
  if (!request) return request.error();
  return explainCustomRuleFailure(call(*request), config);
}

SanitizeResult FfiBridge::sanitizeBytes(const QByteArray& bytes, const SanitizeConfig& config) const {
  if (isStub()) return bytesNeedEngineFailure();
  auto request = encodeBytesRequest(bytes, config);
  if (!request) return request.error();
  return explainCustomRuleFailure(call(*request), config);
}

SanitizeResult FfiBridge::sanitizeUtf8(const QByteArray& utf8, qsizetype from, const SanitizeConfig& config) const {
  if (isStub()) return stubSanitize(DocumentText::fromValidUtf8(utf8, from).toString(), config);
  auto request = encodeUtf8TextRequest(utf8, from, config);
  if (!request) return request.error();
  return explainCustomRuleFailure(call(*request), config);
}

SanitizeFailure FfiBridge::bytesNeedEngineFailure() {
  return {SanitizeErrorCode::unsupportedFileType,
          QStringLiteral("Binary document parsing needs the native engine, which is not bundled in this build. "
                         "Plain-text files (.txt, .md) work today.")};
}

QThreadPool& FfiBridge::workerPool() {
  // Never destroyed: a run may still be going when static destructors run
  // at exit, and joining engine calls then would only delay the exit.
  static QThreadPool* const pool = [] {
    auto* p = new QThreadPool;
    p->setObjectName(QStringLiteral("pellorin.sanitize"));
    p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    return p;
  }();
  return *pool;
}

QFuture<SanitizeResult> FfiBridge::sanitizeOnWorker(QString text, SanitizeConfig config) {
  return sanitizeOnWorker(std::move(text), std::move(config), NativeBindings::defaultPlan());
}

QFuture<SanitizeResult> FfiBridge::sanitizeBytesOnWorker(QByteArray bytes, SanitizeConfig config) {
  return sanitizeBytesOnWorker(std::move(bytes), std::move(config), NativeBindings::defaultPlan());
}

QFuture<SanitizeResult> FfiBridge::sanitizeOnWorker(QString text, SanitizeConfig config,
                                                     NativeBindings::LookupPlan plan) {
  return QtConcurrent::run(&workerPool(), [text = std::move(text), config = std::move(config),
                                           plan = std::move(plan)]() -> SanitizeResult {
    return FfiBridge::create(plan).sanitize(text, config);
  });
}

QFuture<SanitizeResult> FfiBridge::sanitizeBytesOnWorker(QByteArray bytes, SanitizeConfig config,
                                                          NativeBindings::LookupPlan plan) {
  return QtConcurrent::run(&workerPool(), [bytes = std::move(bytes), config = std::move(config),
                                           plan = std::move(plan)]() -> SanitizeResult {
    return FfiBridge::create(plan).sanitizeBytes(bytes, config);
  });
}

}  // namespace pellorin
