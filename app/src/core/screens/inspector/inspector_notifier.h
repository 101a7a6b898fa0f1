// InspectorNotifier: the inspector's state (InspectorState) and the one
// writer of it. It takes one document (or the built-in sample), chooses how
// it reaches the engine (as text, as bytes, or through text recognition
// first), runs one sanitize call on a worker and publishes the outcome.
//
// Usage (GUI thread):
//   auto& inspector = scope.read(inspectorProvider);
//   connect(&inspector, &Listenable::changed, ...);   // then inspector.value()
//   inspector.processDocumentFromSource(document);
//
// Runs are ordered: every run gets a number, and a new run (a file, a
// document, the sample, a reprocess) or reset() makes every earlier run
// stale. Reading a picked or dropped file is part of its run, so a slow read
// never replaces a newer document on screen. An outcome
// that arrives for a stale run is dropped: it changes neither the state nor
// the current document or text. A call already on the engine is not
// interrupted; its result is simply not used.
//
// While a run is in progress, phase() says which step it is in (text
// recognition or sanitizing); phaseChanges() tells of a change of it. A new run or reset() cancels the
// recognition still under way (a recognizer that watches its future stops
// early); the engine call cannot be interrupted and its result is dropped.
//
// A result that is replaced (by a new run, an error, Back) is freed on a
// worker once nothing on the GUI thread holds it, and the memory given back
// to the system.
//
// Nothing is thrown to the caller: every failure, including an exception
// from a worker or from recognition, ends in the error state.
//
// Thread safety: GUI thread only (the one that made it). Workers get copies
// of the text, document and configuration.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/providers/state.h"
#include "core/screens/inspector/inspector_state.h"
#include "core/seams/document_seams.h"
#include "shared/models/source_document.h"

namespace pellorin {

class InspectorNotifier final : public StateNotifier<InspectorState> {
 public:
  enum class Phase { none, reading, recognizing, sanitizing };

  // A picked or dropped file is read through the source's fromSharedPath;
  // the configuration is read at the start of every run.
  explicit InspectorNotifier(DocumentSeams seams);

  // A picked or dropped file: parsing at once, then the file is read off
  // the GUI thread and run as processDocumentFromSource. A file that cannot
  // be read ends in the error state with "Could not read <name>: <reason>".
  // With the engine at hand a text file is read as its bytes and sent as
  // such (the source's openForEngine): it is decoded to UTF-16 only where
  // it is shown, never whole before the engine has read it.
  void processFile(const QString& path);
  // A new document: the state becomes parsing (or an error at once when the
  // engine is missing and the document has no text).
  void processDocumentFromSource(const SourceDocument& document);
  // The built-in sample.
  void processDocument();
  // The current document or text again with the current options, without
  // the parsing state: the shown result or error stays until the new
  // outcome replaces it.
  void reprocessCurrentDocument();
  // Forgets document and text; idle. Runs still going become stale.
  void reset();

  [[nodiscard]] const std::optional<SourceDocument>& currentDocument() const { return currentDocument_; }
  // The current run's plain text; a text file sent as its bytes has none
  // until its result gives the source text (held as those bytes).
  [[nodiscard]] const std::optional<DocumentText>& currentText() const { return currentText_; }
  [[nodiscard]] bool textFromOcr() const { return textFromOcr_; }
  [[nodiscard]] Phase phase() const { return phase_; }
  [[nodiscard]] Listenable& phaseChanges() { return phaseChanges_; }
  [[nodiscard]] bool isStub() const { return seams_.sanitizer->isStub(); }
  [[nodiscard]] bool supportsDeepScan() const { return seams_.sanitizer->supportsDeepScan(); }

  // The message for a document without text while the engine is missing.
  [[nodiscard]] static SanitizeFailure engineMissingFailure(const SourceDocument& document);

 private:
  using RunId = quint64;

  RunId startRun();
  // setState(), with a replaced result released off the GUI thread.
  void publish(InspectorState next);
  void setPhase(Phase phase);
  // Keeps the recognition of `run`, to cancel it while it is under way when
  // the run is left, and calls `next` with its text (empty for nothing or
  // an exception) once it finishes while `run` is still current.
  void whenRecognised(RunId run, QFuture<QString> recognition, std::function<void(const QString& text)> next);
  void runDocument(RunId run, const SourceDocument& document, bool isReprocess);
  [[nodiscard]] bool isCurrent(RunId run) const { return run == latestRun_; }

  void runPipeline(RunId run, const QString& text, bool isReprocess);
  void runPipelineBytes(RunId run, const SourceDocument& document, bool isReprocess);
  // Shows the sanitizing phase, starts the engine call and applies its result
  // while `run` is current; `failure` names an exception the call ends with.
  void sanitize(RunId run, bool isReprocess,
                const std::function<QFuture<SanitizeResult>(const SanitizeConfig&)>& start,
                std::function<SanitizeFailure()> failure);
  void applyResult(RunId run, bool usedStub, const SanitizeConfig& config, const SanitizeResult& result,
                   bool isReprocess);
  void handleScannedPdfOcr(RunId run, const QString& path, bool isReprocess);
  // Recognises an image document and runs its text; parseFailed when none.
  void runImage(RunId run, const SourceDocument& document, bool isReprocess);
  [[nodiscard]] QFuture<QString> ocrImageText(const SourceDocument& document);
  [[nodiscard]] std::shared_ptr<TextRecognizer> recognizer() const;

  DocumentSeams seams_;
  std::optional<SourceDocument> currentDocument_;
  std::optional<DocumentText> currentText_;
  bool textFromOcr_ = false;
  RunId latestRun_ = 0;
  Phase phase_ = Phase::none;
  Listenable phaseChanges_;
  QFuture<QString> recognition_;
};

}  // namespace pellorin
