// FakeBatchServices: the batch queue's services under the test's control.
// Engine calls answer from `engine` at once, or, with `holdEngine`, wait
// in `pendingEngine` until the test finishes them.
#pragma once

#include <QHash>
#include <QList>
#include <QPromise>

#include <functional>
#include <memory>

#include "features/batch/batch_services.h"

namespace pellorin::testing {

class FakeBatchServices final : public BatchServices {
 public:
  QFuture<QList<SourceDocument>> pickFiles(int limit) override {
    pickLimits.append(limit);
    return QtFuture::makeReadyFuture(pickAnswer);
  }
  QFuture<std::optional<SourceDocument>> fromSharedPath(const QString& path) override {
    return QtFuture::makeReadyFuture(shared.contains(path) ? std::optional(shared.value(path)) : std::nullopt);
  }
  QFuture<std::optional<QByteArray>> readFileBytes(const QString& path) override {
    reads.append(path);
    return QtFuture::makeReadyFuture(files.contains(path) ? std::optional(files.value(path)) : std::nullopt);
  }
  bool isStub() const override { return stub; }
  QFuture<SanitizeResult> extractBytes(const QByteArray& bytes, const SanitizeConfig& config) override {
    engineConfigs.append(config);
    engineInputs.append(bytes);
    if (holdEngine) {
      auto p = std::make_shared<QPromise<SanitizeResult>>();
      p->start();
      pendingEngine.append(p);
      return p->future();
    }
    if (engineThrows) {
      return QtFuture::makeReadyFuture(0).then([](int) -> SanitizeResult { throw std::runtime_error("worker died"); });
    }
    return QtFuture::makeReadyFuture(engine(bytes));
  }
  QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) override {
    ocrCalls.append(QStringLiteral("path:") + path);
    ocrLanguagesSeen = languages;
    return QtFuture::makeReadyFuture(ocr);
  }
  QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf, const QStringList&) override {
    ocrCalls.append(QStringLiteral("bytes:%1:%2").arg(QString::fromUtf8(bytes)).arg(isPdf));
    return QtFuture::makeReadyFuture(ocr);
  }
  SanitizeConfig effectiveConfig() const override { return config; }
  QStringList ocrLanguages() const override { return {QStringLiteral("eng"), QStringLiteral("heb")}; }

  // Each file's "bytes" are its text; the engine echoes them as the source text.
  static SanitizeResult echo(const QByteArray& bytes) {
    SanitizeSuccess s;
    s.sourceText = QString::fromUtf8(bytes);
    s.markdown = QStringLiteral("md:") + s.sourceText;
    return s;
  }

  QList<SourceDocument> pickAnswer;
  QList<int> pickLimits;
  QHash<QString, SourceDocument> shared;
  QHash<QString, QByteArray> files;
  QStringList reads;
  bool stub = false;
  bool holdEngine = false;
  bool engineThrows = false;
  std::function<SanitizeResult(const QByteArray&)> engine = echo;
  QList<SanitizeConfig> engineConfigs;
  QList<QByteArray> engineInputs;
  QList<std::shared_ptr<QPromise<SanitizeResult>>> pendingEngine;
  QString ocr;
  QStringList ocrCalls;
  QStringList ocrLanguagesSeen;
  SanitizeConfig config;
};

inline SourceDocument fileDoc(const QString& path, SourceDocumentKind kind) {
  return SourceDocument{path.section(QLatin1Char('/'), -1), kind, path, QByteArray("bytes of ") + path.toUtf8(),
                        std::nullopt, std::nullopt};
}

inline SourceDocument textDoc(const QString& name, const QString& text) {
  return SourceDocument{name, SourceDocumentKind::text, std::nullopt, std::nullopt, text, std::nullopt};
}

}  // namespace pellorin::testing
