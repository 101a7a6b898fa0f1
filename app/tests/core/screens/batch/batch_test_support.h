// The batch tests' seams: the document seams' fakes set to answer at once,
// the engine echoing each file's bytes as its text and recognition finding
// nothing, and the documents the tests queue.
#pragma once

#include <functional>

#include "support/fake_seams.h"

namespace pellorin::testing {

// Each file's "bytes" are its text; the engine echoes them as the source text.
inline SanitizeResult echo(const QByteArray& bytes) {
  SanitizeSuccess s;
  s.sourceText = QString::fromUtf8(bytes);
  s.markdown = QStringLiteral("md:") + QString::fromUtf8(bytes);
  return s;
}

// The engine's bytes call answers at once with `engine` of the bytes.
inline void engineAnswers(FakeSanitizer& sanitizer, std::function<SanitizeResult(const QByteArray&)> engine) {
  sanitizer.bytesCalls.respond = [engine = std::move(engine)](const FakeSanitizer::BytesCall& call) {
    return engine(call.bytes);
  };
}

// Recognition answers at once with `text`.
inline void recognizes(FakeRecognizer& recognizer, QString text) {
  recognizer.calls.respond = [text = std::move(text)](const FakeRecognizer::Call&) { return text; };
}

inline FakeSeams batchFakes() {
  FakeSeams fakes;
  engineAnswers(*fakes.sanitizer, echo);
  recognizes(*fakes.recognizer, QString());
  return fakes;
}

inline SourceDocument fileDoc(const QString& path, SourceDocumentKind kind) {
  return SourceDocument{path.section(QLatin1Char('/'), -1), kind, path, QByteArray("bytes of ") + path.toUtf8(),
                        std::nullopt, std::nullopt};
}

inline SourceDocument textDoc(const QString& name, const QString& text) {
  return SourceDocument{name, SourceDocumentKind::text, std::nullopt, std::nullopt, text, std::nullopt};
}

}  // namespace pellorin::testing
