// Fakes of the document seams (source, sanitizer, text recognition) for the
// screens' tests. Every call is recorded with a promise: it waits until the
// test settles it, so runs can end in any order, unless the log's `respond`
// is set, which answers it at once (an exception it throws fails the call).
//
// Usage:
//   FakeSeams fakes;
//   fakes.sanitizer->bytesCalls.respond = [](const auto& c) { return ...; };
//   BatchNotifier batch{fakes.seams()};              // or fakes.install(scope)
//   fakes.sanitizer->textCalls.front().answer.finish(result);
#pragma once

#include <QHash>
#include <QList>
#include <QPromise>
#include <QStringList>

#include <deque>
#include <exception>
#include <functional>
#include <memory>

#include "core/providers/provider_scope.h"
#include "core/seams/document_seams.h"

namespace pellorin::testing {

template <typename T>
struct PendingCall {
  using Result = T;
  std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
  QFuture<T> start() {
    promise->start();
    return promise->future();
  }
  void finish(T value) {
    promise->addResult(std::move(value));
    promise->finish();
  }
  void fail(std::exception_ptr error) {
    promise->setException(error);
    promise->finish();
  }
};

// The calls of one kind, oldest first. `Call` carries its arguments and a
// PendingCall `answer`.
template <typename Call>
struct CallLog : std::deque<Call> {
  using Result = typename decltype(Call::answer)::Result;
  std::function<Result(const Call&)> respond;  // empty: calls wait for the test

  QFuture<Result> record(Call call) {
    Call& recorded = this->emplace_back(std::move(call));
    QFuture<Result> future = recorded.answer.start();
    if (respond) {
      try {
        recorded.answer.finish(respond(recorded));
      } catch (...) {
        recorded.answer.fail(std::current_exception());
      }
    }
    return future;
  }
};

// Answers at once by default from `pickAnswer`, `shared` and `files`; a
// path in neither map reads as a vanished file.
class FakeDocumentSource final : public DocumentSource {
 public:
  struct PickCall {
    int limit = 0;
    PendingCall<ServiceResult<QList<PickedFile>>> answer;
  };
  struct PathCall {
    QString path;
    PendingCall<ServiceResult<SourceDocument>> answer;
  };
  struct ReadCall {
    QString path;
    PendingCall<std::expected<QByteArray, QString>> answer;
  };

  FakeDocumentSource();
  QFuture<ServiceResult<QList<PickedFile>>> pickFiles(int limit) override { return pickCalls.record({limit, {}}); }
  QFuture<ServiceResult<SourceDocument>> fromSharedPath(const QString& path) override {
    return pathCalls.record({path, {}});
  }
  QFuture<std::expected<QByteArray, QString>> readFile(const QString& path) override {
    return readCalls.record({path, {}});
  }
  // "Could not read <name>: the file no longer exists."
  static QString vanished(const QString& path);

  QList<SourceDocument> pickAnswer;  // empty: the picker was cancelled
  QHash<QString, SourceDocument> shared;
  QHash<QString, QByteArray> files;
  CallLog<PickCall> pickCalls;
  CallLog<PathCall> pathCalls;
  CallLog<ReadCall> readCalls;
};

// Every call waits for the test unless its log responds.
class FakeSanitizer final : public DocumentSanitizer {
 public:
  struct TextCall {
    QString text;
    SanitizeConfig config;
    PendingCall<SanitizeResult> answer;
  };
  struct DocumentCall {
    SourceDocument document;
    SanitizeConfig config;
    PendingCall<SanitizeResult> answer;
  };
  struct BytesCall {
    QByteArray bytes;
    SanitizeConfig config;
    PendingCall<SanitizeResult> answer;
  };

  bool stub = false;
  bool deepScan = false;
  CallLog<TextCall> textCalls;
  CallLog<DocumentCall> documentCalls;
  CallLog<BytesCall> bytesCalls;

  bool isStub() const override { return stub; }
  bool supportsDeepScan() const override { return deepScan; }
  QFuture<SanitizeResult> sanitizeText(QString text, SanitizeConfig config) override {
    return textCalls.record({std::move(text), std::move(config), {}});
  }
  // A text file that comes as its UTF-8 bytes reaches the engine as a text
  // call (sanitizeDocumentInWorker), and is recorded as that call, with
  // the text decoded; every other document as a document call.
  QFuture<SanitizeResult> sanitizeDocument(SourceDocument document, SanitizeConfig config) override;
  QFuture<SanitizeResult> sanitizeBytes(QByteArray bytes, SanitizeConfig config) override {
    return bytesCalls.record({std::move(bytes), std::move(config), {}});
  }
};

// Every call waits for the test unless `calls` responds; with
// `throwOnCall` a call throws instead of returning a future.
class FakeRecognizer final : public TextRecognizer {
 public:
  struct Call {
    QString path;  // empty for a bytes call
    QByteArray bytes;
    bool isPdf = false;
    QStringList languages;
    PendingCall<QString> answer;
  };
  CallLog<Call> calls;
  bool throwOnCall = false;

  QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) override;
  QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf, const QStringList& languages) override;
};

// One set of fakes, with the configuration and languages a run reads.
struct FakeSeams {
  std::shared_ptr<FakeDocumentSource> source = std::make_shared<FakeDocumentSource>();
  std::shared_ptr<FakeSanitizer> sanitizer = std::make_shared<FakeSanitizer>();
  std::shared_ptr<FakeRecognizer> recognizer = std::make_shared<FakeRecognizer>();
  SanitizeConfig config;
  QStringList ocrLanguages{QStringLiteral("eng"), QStringLiteral("deu")};

  // For a notifier built by the test; reads this object, which must outlive it.
  [[nodiscard]] DocumentSeams seams();
  // Fills the scope's seam holders, before the screens' notifiers are built.
  void install(ProviderScope& scope) const;
};

}  // namespace pellorin::testing
