// Fakes behind the inspector's engine and text recognition: every call is
// recorded and answered by a promise the test settles when it chooses, so
// runs can end in any order.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPromise>

#include <deque>
#include <exception>
#include <memory>
#include <stdexcept>

#include "core/screens/inspector/inspector_engine.h"
#include "core/screens/inspector/text_recognizer.h"

namespace pellorin::testing {

// The promise is held through a shared_ptr, so copies of a call share one promise. start() must
// come first: the returned future stays pending until the test calls finish() or fail().
template <typename T>
struct PendingCall {
  std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
  QFuture<T> start() {
    promise->start();
    return promise->future();
  }
  void finish(T value) {
    promise->addResult(std::move(value));
    promise->finish();
  }
  // The stored exception is what the future's result() rethrows to the code under test.
  void fail(std::exception_ptr error) {
    promise->setException(error);
    promise->finish();
  }
};

// Each sanitize call is recorded with its answer left pending. A deque keeps references to earlier
// calls valid as more are pushed, so a test can settle any call in any order.
class FakeEngine final : public InspectorEngine {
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

  // Flags the test sets to steer the screen's stub and deep-scan branches.
  bool stub = false;
  bool deepScan = false;
  std::deque<TextCall> textCalls;
  std::deque<DocumentCall> documentCalls;

  bool isStub() const override { return stub; }
  bool supportsDeepScan() const override { return deepScan; }
  // The test finds this call at textCalls.back() and decides when and how it ends.
  QFuture<SanitizeResult> sanitizeText(QString text, SanitizeConfig config) override {
    textCalls.push_back({std::move(text), std::move(config), {}});
    return textCalls.back().answer.start();
  }
  QFuture<SanitizeResult> sanitizeDocument(SourceDocument document, SanitizeConfig config) override {
    documentCalls.push_back({std::move(document), std::move(config), {}});
    return documentCalls.back().answer.start();
  }
};

class FakeRecognizer final : public TextRecognizer {
 public:
  struct Call {
    QString path;  // empty for a bytes call
    QByteArray bytes;
    bool isPdf = false;
    QStringList languages;
    PendingCall<QString> answer;
  };
  std::deque<Call> calls;
  bool throwOnCall = false;

  QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) override {
    // Throws before recording, so `calls` stays unchanged and the caller meets a synchronous
    // failure rather than a failed future.
    if (throwOnCall) throw std::runtime_error("recognition service gone");
    calls.push_back({path, {}, false, languages, {}});
    return calls.back().answer.start();
  }
  QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf, const QStringList& languages) override {
    if (throwOnCall) throw std::runtime_error("recognition service gone");
    calls.push_back({{}, bytes, isPdf, languages, {}});
    return calls.back().answer.start();
  }
};

// Lets queued continuations run until `done` holds (or a second passes).
template <typename P>
bool settle(P done) {
  // Polls the event loop in slices of up to 10 ms. The final done() result is returned so the
  // caller can assert it even after the second runs out.
  QDeadlineTimer deadline(1000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}
// Lets every queued continuation run.
inline void drainEvents() {
  // Five rounds, so continuations queued by one round still run in a later one.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// `sourceText` defaults to empty for tests that only check the markdown.
inline SanitizeSuccess successWith(QString markdown, QString sourceText = {}) {
  SanitizeSuccess s;
  s.markdown = std::move(markdown);
  s.sourceText = std::move(sourceText);
  return s;
}

}  // namespace pellorin::testing
