/*
 * Gives the fake document seams their default answers and sends each call into its log. The
 * FakeDocumentSource constructor sets each log's respond, so picks, shared paths and reads settle
 * at once from the fake's maps. The sanitizer and recognizer only record, so their calls wait
 * until the test finishes them. FakeSeams hands the fakes to the code under test, either as a
 * DocumentSeams bundle or by filling a ProviderScope.
 */
#include "fake_seams.h"

#include <stdexcept>

namespace pellorin::testing {

FakeDocumentSource::FakeDocumentSource() {
  pickCalls.respond = [this](const PickCall&) {
    // An empty pickAnswer stands for a cancelled picker; otherwise each document becomes a picked
    // file keyed by its path, or by an empty string when it has none.
    if (pickAnswer.isEmpty()) return ServiceResult<QList<PickedFile>>::cancelled();
    QList<PickedFile> answer;
    for (const SourceDocument& d : pickAnswer) {
      answer.append({d.path.value_or(QString()), ServiceResult<SourceDocument>::done(d)});
    }
    return ServiceResult<QList<PickedFile>>::done(answer);
  };
  pathCalls.respond = [this](const PathCall& call) {
    if (shared.contains(call.path)) return ServiceResult<SourceDocument>::done(shared.value(call.path));
    return ServiceResult<SourceDocument>::failed(vanished(call.path));
  };
  readCalls.respond = [this](const ReadCall& call) -> std::expected<QByteArray, QString> {
    if (files.contains(call.path)) return files.value(call.path);
    return std::unexpected(vanished(call.path));
  };
}

QString FakeDocumentSource::vanished(const QString& path) {
  return QStringLiteral("Could not read %1: the file no longer exists.").arg(DocumentIntakeService::displayName(path));
}

QFuture<SanitizeResult> FakeSanitizer::sanitizeDocument(SourceDocument document, SanitizeConfig config) {
  // Only a text document that comes as bytes without decoded text is rerouted; when utf8TextStart
  // finds no start, it falls through to a document call.
  if (document.kind == SourceDocumentKind::text && document.bytes && !document.text) {
    if (const std::optional<qsizetype> from = DocumentIntakeService::utf8TextStart(*document.bytes))
      return textCalls.record({DocumentText::fromValidUtf8(*document.bytes, *from).toString(), std::move(config), {}});
  }
  return documentCalls.record({std::move(document), std::move(config), {}});
}

QFuture<QString> FakeRecognizer::recognizeTextFromPath(const QString& path, const QStringList& languages) {
  // Throws before recording, so the call leaves no entry in calls.
  if (throwOnCall) throw std::runtime_error("recognition service gone");
  return calls.record({path, {}, false, languages, {}});
}

QFuture<QString> FakeRecognizer::recognizeTextFromBytes(const QByteArray& bytes, bool isPdf,
                                                        const QStringList& languages) {
  if (throwOnCall) throw std::runtime_error("recognition service gone");
  return calls.record({{}, bytes, isPdf, languages, {}});
}

DocumentSeams FakeSeams::seams() {
  DocumentSeams s;
  s.source = source;
  s.sanitizer = sanitizer;
  // These lambdas capture this and read the fields when they are called, so changes made after
  // seams() still reach the notifier.
  s.recognizer = [this] { return std::shared_ptr<TextRecognizer>(recognizer); };
  s.config = [this] { return config; };
  s.ocrLanguages = [this] { return ocrLanguages; };
  return s;
}

void FakeSeams::install(ProviderScope& scope) const {
  scope.read(documentSourceProvider).source = source;
  scope.read(documentSanitizerProvider).sanitizer = sanitizer;
  scope.read(textRecognizerProvider).recognizer = recognizer;
}

}  // namespace pellorin::testing
