// FakeBatchServices: the batch queue's services under the test's control.
// Engine calls answer from `engine` at once, or, with `holdEngine`, wait
// in `pendingEngine` until the test finishes them.
#pragma once

#include <QHash>
#include <QList>
#include <QPromise>

#include <functional>
#include <memory>

#include "core/screens/batch/batch_services.h"

namespace pellorin::testing {

class FakeBatchServices final : public BatchServices {
 public:
  // Records each requested limit and answers at once from pickAnswer, giving each result its
  // document's path, or an empty string when it has none.
  QFuture<QList<IntakeResult>> pickFiles(int limit) override {
    pickLimits.append(limit);
    QList<IntakeResult> answer;
    for (const SourceDocument& d : pickAnswer) answer.append({d, std::nullopt, d.path.value_or(QString())});
    return QtFuture::makeReadyFuture(answer);
  }
  // A path that is not in `shared` reads as a vanished file.
  QFuture<IntakeResult> fromSharedPath(const QString& path) override {
    if (shared.contains(path)) return QtFuture::makeReadyFuture(IntakeResult{shared.value(path), std::nullopt, path});
    return QtFuture::makeReadyFuture(IntakeResult{std::nullopt, unreadable(path), path});
  }
  // Logs every path asked for, then answers with the bytes held in files or, when none are held,
  // the same vanished-file message that fromSharedPath gives.
  QFuture<std::expected<QByteArray, QString>> readFileBytes(const QString& path) override {
    reads.append(path);
    if (files.contains(path)) return QtFuture::makeReadyFuture(std::expected<QByteArray, QString>(files.value(path)));
    return QtFuture::makeReadyFuture(std::expected<QByteArray, QString>(std::unexpected(unreadable(path))));
  }
  // Only the display name of the path goes into the message.
  static QString unreadable(const QString& path) {
    return QStringLiteral("Could not read %1: the file no longer exists.").arg(DocumentIntakeService::displayName(path));
  }
  bool isStub() const override { return stub; }
  // Every call is recorded, config and bytes, before an answer is chosen. A held call returns a
  // started promise's future, which the test finishes through pendingEngine. Otherwise
  // engineThrows makes the future fail, and failing that, engine(bytes) answers at once.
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
      // The throw happens inside the continuation, so the exception travels in the future instead
      // of leaving this call.
      return QtFuture::makeReadyFuture(0).then([](int) -> SanitizeResult { throw std::runtime_error("worker died"); });
    }
    return QtFuture::makeReadyFuture(engine(bytes));
  }
  // Both OCR entries log a tagged call and return the same ocr text; only the path form keeps the
  // languages it was given.
  QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) override {
    ocrCalls.append(QStringLiteral("path:") + path);
    ocrLanguagesSeen = languages;
    return QtFuture::makeReadyFuture(ocr);
  }
  QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf, const QStringList&) override {
    // The bytes are logged as text next to the PDF flag, so tests can compare the log as plain
    // strings.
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
  // Can be replaced per test.
  std::function<SanitizeResult(const QByteArray&)> engine = echo;
  QList<SanitizeConfig> engineConfigs;
  QList<QByteArray> engineInputs;
  // Shared pointers keep each promise alive after extractBytes returns, until the test finishes
  // it.
  QList<std::shared_ptr<QPromise<SanitizeResult>>> pendingEngine;
  QString ocr;
  QStringList ocrCalls;
  QStringList ocrLanguagesSeen;
  SanitizeConfig config;
};

// The name is the last path segment, so /d/a.docx gives a.docx, and the bytes are built from the
// path.
inline SourceDocument fileDoc(const QString& path, SourceDocumentKind kind) {
  return SourceDocument{path.section(QLatin1Char('/'), -1), kind, path, QByteArray("bytes of ") + path.toUtf8(),
                        std::nullopt, std::nullopt};
}

// A text document has no path or bytes, only the given text.
inline SourceDocument textDoc(const QString& name, const QString& text) {
  return SourceDocument{name, SourceDocumentKind::text, std::nullopt, std::nullopt, text, std::nullopt};
}

}  // namespace pellorin::testing
