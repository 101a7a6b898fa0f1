// FfiBridge: the application's only door to the native engine.
//
// Usage (GUI thread):
//   FfiBridge::sanitizeOnWorker(text, config)
//       .then(this, [this](const SanitizeResult& r) { ... });   // back on this thread
//
// A bridge binds the engine's exports (NativeBindings), checks its ABI
// version, turns a text or a document's bytes plus a SanitizeConfig into
// the request record, calls sanitize_document and turns the result record
// into a SanitizeResult. Without a usable engine (none found, a required
// export missing, another ABI version) it runs in stub mode: text goes to
// the in-app fallback sanitizer and bytes calls fail with a fixed message.
//
// Every sanitize run of the application goes through sanitizeOnWorker()
// or sanitizeBytesOnWorker(): one task on the bridge's worker pool, which
// gets copies of the text or bytes and of the configuration, makes its own
// bridge and hands the result back through the future. Nothing is shared
// with the caller, and runs are neither cancelled nor ordered.
//
// Thread safety: a bridge is a small value; copies may be used on any
// thread. create() and the sanitize calls never throw for engine failures
// (they become SanitizeFailure values).
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

#include "core/bridge/native_bindings.h"
#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_response.h"

class QThreadPool;

namespace pellorin {

struct EncodedRequest;

class FfiBridge {
 public:
  // Looks the engine up (NativeBindings::defaultPlan()) and checks it.
  [[nodiscard]] static FfiBridge create();
  [[nodiscard]] static FfiBridge create(const NativeBindings::LookupPlan& plan);
  // A bridge over given bindings, after the version check; none is stub mode.
  [[nodiscard]] static FfiBridge fromBindings(std::optional<NativeBindings> bindings);

  [[nodiscard]] bool isStub() const { return !bindings_.has_value(); }
  // True only with an engine whose pellorin_ml_ner_available exists and
  // answers exactly 1.
  [[nodiscard]] bool supportsDeepScan() const;

  [[nodiscard]] SanitizeResult sanitize(const QString& text, const SanitizeConfig& config) const;
  [[nodiscard]] SanitizeResult sanitizeBytes(const QByteArray& bytes, const SanitizeConfig& config) const;
  // A text call over valid UTF-8 from byte `from` on (a text file's bytes;
  // the caller has checked them): sent as it is, and a source text that
  // comes back unchanged is these bytes, shared, in the result.
  [[nodiscard]] SanitizeResult sanitizeUtf8(const QByteArray& utf8, qsizetype from,
                                            const SanitizeConfig& config) const;

  // One run on the worker pool. The future may also finish with an
  // exception (out of memory while copying); the caller decides what to show.
  [[nodiscard]] static QFuture<SanitizeResult> sanitizeOnWorker(QString text, SanitizeConfig config);
  [[nodiscard]] static QFuture<SanitizeResult> sanitizeBytesOnWorker(QByteArray bytes, SanitizeConfig config);
  // The same with an explicit engine lookup (tests, tools).
  [[nodiscard]] static QFuture<SanitizeResult> sanitizeOnWorker(QString text, SanitizeConfig config,
                                                                 NativeBindings::LookupPlan plan);
  [[nodiscard]] static QFuture<SanitizeResult> sanitizeBytesOnWorker(QByteArray bytes, SanitizeConfig config,
                                                                      NativeBindings::LookupPlan plan);

  // The pool the runs use: as many threads as cores, process-wide.
  [[nodiscard]] static QThreadPool& workerPool();

  // The fixed answer of stub mode to a document given as bytes.
  [[nodiscard]] static SanitizeFailure bytesNeedEngineFailure();

 private:
  explicit FfiBridge(std::optional<NativeBindings> bindings) : bindings_(std::move(bindings)) {}
  [[nodiscard]] SanitizeResult call(EncodedRequest& request) const;

  std::optional<NativeBindings> bindings_;
};

}  // namespace pellorin
