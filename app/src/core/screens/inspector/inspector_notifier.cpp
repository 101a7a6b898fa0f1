#include "core/screens/inspector/inspector_notifier.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

#include "core/screens/inspector/sample_document.h"
#include "core/screens/inspector/unread_pages.h"
#include "core/screens/inspector/unread_rows.h"
#include "core/services/extraction_route.h"
#include "pellorin/app/exception_message.h"
#include "shared/text/freed_memory.h"

namespace pellorin {
namespace {

const QString kImageWithoutText = QStringLiteral("On-device OCR could not find readable text in this image.");
const QString kScanWithoutText = QStringLiteral("Scanned PDF requires OCR, but no text could be recognized.");

// A recognition call that throws before it returns a future counts as one
// that found nothing, like one whose future holds the exception.
template <typename F>
QFuture<QString> guarded(F&& call) {
  try {
    return std::forward<F>(call)();
  } catch (...) {
    return QtFuture::makeReadyFuture(QString());
  }
}

// The text of a finished recognition; an exception counts as nothing found.
QString recognisedText(QFuture<QString>& future) {
  try {
    return future.result();
  } catch (...) {
    return {};
  }
}

}  // namespace

InspectorNotifier::InspectorNotifier(DocumentSeams seams)
    : StateNotifier<InspectorState>(InspectorState::idle()), seams_(std::move(seams)) {}

InspectorNotifier::RunId InspectorNotifier::startRun() {
  // Only a recognition still under way is cancelled. Qt 6.4's cancel()
  // marks the cancelled future's continuations through raw pointers to
  // their futures' data, also when the future has long finished; the
  // continuation this notifier attached (on this object) lets go of that
  // data once it has run, so cancelling a finished recognition followed a
  // dangling pointer into freed memory, and the next file opened after a
  // scan or a photo crashed. While the recognition runs, its continuation
  // has not run and still holds that data.
  if (!recognition_.isFinished()) recognition_.cancel();
  recognition_ = {};
  phase_ = Phase::none;
  return ++latestRun_;
}

void InspectorNotifier::publish(InspectorState next) {
  InspectorState previous = value();
  setState(std::move(next));
  if (!previous.isSuccess()) return;
  // A long document's result holds its texts and tens of thousands of
  // findings of a few strings each: freeing them is a noticeable pause for
  // the window. The watchers have let go of it by now, so the last
  // reference goes on a worker, which then gives the memory back.
  (void)QtConcurrent::run([previous = std::move(previous)]() mutable {
    previous = InspectorState::idle();
    giveBackFreedMemory();
  });
}

void InspectorNotifier::setPhase(Phase phase) {
  if (phase == phase_) return;
  phase_ = phase;
  Q_EMIT phaseChanges_.changed();
}

void InspectorNotifier::whenRecognised(RunId run, QFuture<QString> recognition,
                                       std::function<void(const QString& text)> next) {
  recognition_ = recognition;
  recognition.then(this, [this, run, next = std::move(next)](QFuture<QString> future) {
    if (!isCurrent(run)) return;
    // Finished: nothing is left to cancel, and a finished future is never
    // cancelled (see startRun).
    recognition_ = {};
    next(recognisedText(future));
  });
}

SanitizeFailure InspectorNotifier::engineMissingFailure(const SourceDocument& document) {
  const QString kind = name(document.kind);
  return {SanitizeErrorCode::unsupportedFileType,
          QStringLiteral("%1 is a %2 file. Real %3 parsing needs the native engine, which is not bundled in this "
                         "build. Plain-text files (.txt, .md) work today.")
              .arg(document.name, kind, kind.toUpper())};
}

void InspectorNotifier::processFile(const QString& path) {
  const RunId run = startRun();
  // The file is the current document from the start (its name is the
  // title while it is read), and stays so when it cannot be read, so that
  // a retry reads it again.
  const QString name = DocumentIntakeService::displayName(path);
  currentDocument_ =
      SourceDocument{name, sniffDocumentKind(std::nullopt, name), path, std::nullopt, std::nullopt, std::nullopt};
  currentText_.reset();
  textFromOcr_ = false;
  setPhase(Phase::reading);
  publish(InspectorState::parsing());
  QFuture<ServiceResult<SourceDocument>> read;
  try {
    // Without the engine a text file runs through the in-app fallback,
    // which takes decoded text.
    read = isStub() ? seams_.source->fromSharedPath(path) : seams_.source->openForEngine(path);
  } catch (...) {
    read = QtFuture::makeExceptionalFuture<ServiceResult<SourceDocument>>(std::current_exception());
  }
  read.then(this, [this, run, name, path](QFuture<ServiceResult<SourceDocument>> done) {
    if (!isCurrent(run)) return;
    ServiceResult<SourceDocument> intake;
    try {
      intake = done.result();
    } catch (...) {
      intake = ServiceResult<SourceDocument>::failed(
          QStringLiteral("Could not read %1: %2").arg(name, currentExceptionMessage()));
    }
    if (intake.isDone()) {
      runDocument(run, intake.value(), false);
      return;
    }
    phase_ = Phase::none;  // the state set below tells the watchers
    // The kind its name suggested is no longer claimed for a file whose
    // content could not be judged.
    if (currentDocument_) currentDocument_->kind = SourceDocumentKind::unknown;
    // Reading again helps a file that could not be opened (moved, locked,
    // not readable yet); one that opened and was refused for what it holds
    // (not the kind its name says, binary data, too large) is refused again.
    const QFileInfo file(path);
    const bool opened = intake.isFailed() && file.isFile() && file.isReadable();
    publish(InspectorState::error(
        {opened ? SanitizeErrorCode::unsupportedFileType : SanitizeErrorCode::fileOpenFailed,
         intake.isFailed() ? intake.error() : QStringLiteral("Could not read %1: nothing was read.").arg(name)}));
  });
}

void InspectorNotifier::processDocumentFromSource(const SourceDocument& document) {
  runDocument(startRun(), document, false);
}

void InspectorNotifier::runDocument(RunId run, const SourceDocument& document, bool isReprocess) {
  currentDocument_ = document;
  if (!isReprocess) textFromOcr_ = false;
  switch (extractionRoute(document, seams_.sanitizer->isStub())) {
    case ExtractionRoute::ownText:
      // The text is what runs, now and on every reprocess; the file's
      // bytes it was decoded from would only double a long document's
      // memory.
      currentDocument_->bytes.reset();
      currentText_ = *document.text;
      runPipeline(run, *document.text, isReprocess);
      return;
    case ExtractionRoute::recognizeImage:
      runImage(run, document, isReprocess);
      return;
    case ExtractionRoute::engineMissing:
      currentText_.reset();
      phase_ = Phase::none;
      publish(InspectorState::error(engineMissingFailure(document)));
      return;
    case ExtractionRoute::engineBytes:
      currentText_.reset();
      runPipelineBytes(run, document, isReprocess);
      return;
  }
}

void InspectorNotifier::processDocument() {
  const RunId run = startRun();
  currentDocument_.reset();
  currentText_ = sampleDocumentText();
  textFromOcr_ = false;
  runPipeline(run, sampleDocumentText(), false);
}

void InspectorNotifier::reprocessCurrentDocument() {
  const RunId run = startRun();
  if (textFromOcr_ && currentText_) {
    runPipeline(run, currentText_->toString(), true);
    return;
  }
  if (!currentDocument_) {
    runPipeline(run, currentText_ ? currentText_->toString() : QString(), true);
    return;
  }
  // An image whose recognition found nothing has no text to run again: it
  // is recognised again rather than handed to an engine that cannot read it.
  const SourceDocument document = *currentDocument_;
  runDocument(run, document, true);
}

void InspectorNotifier::reset() {
  startRun();
  currentDocument_.reset();
  currentText_.reset();
  textFromOcr_ = false;
  publish(InspectorState::idle());
}

void InspectorNotifier::runImage(RunId run, const SourceDocument& document, bool isReprocess) {
  if (!isReprocess) publish(InspectorState::parsing());
  setPhase(Phase::recognizing);
  whenRecognised(run, ocrImageText(document), [this, run, isReprocess](const QString& text) {
    if (text.isEmpty()) {
      currentText_.reset();
      phase_ = Phase::none;
      publish(InspectorState::error({SanitizeErrorCode::parseFailed, kImageWithoutText}));
      return;
    }
    currentText_ = text;
    textFromOcr_ = true;
    runPipeline(run, text, isReprocess);
  });
}

std::shared_ptr<TextRecognizer> InspectorNotifier::recognizer() const {
  return seams_.recognizer ? seams_.recognizer() : nullptr;
}

QFuture<QString> InspectorNotifier::ocrImageText(const SourceDocument& document) {
  const QStringList languages = seams_.ocrLanguages ? seams_.ocrLanguages() : QStringList();
  if (const std::shared_ptr<TextRecognizer> ocr = recognizer()) {
    if (document.path && !document.path->isEmpty())
      return guarded([&] { return ocr->recognizeTextFromPath(*document.path, languages); });
    if (document.bytes) return guarded([&] { return ocr->recognizeTextFromBytes(*document.bytes, false, languages); });
  }
  return QtFuture::makeReadyFuture(QString());
}

void InspectorNotifier::runPipeline(RunId run, const QString& text, bool isReprocess) {
  sanitize(run, isReprocess,
           [this, &text](const SanitizeConfig& config) { return seams_.sanitizer->sanitizeText(text, config); },
           [] {
             return SanitizeFailure{SanitizeErrorCode::unknown,
                                    QStringLiteral("Sanitization failed: ") + currentExceptionMessage()};
           });
}

void InspectorNotifier::runPipelineBytes(RunId run, const SourceDocument& document, bool isReprocess) {
  const QString name = document.name;
  sanitize(
      run, isReprocess,
      [this, &document](const SanitizeConfig& config) { return seams_.sanitizer->sanitizeDocument(document, config); },
      // The worker turns its own exceptions into a failure; this one catches
      // what escaped it (a failed thread start, out of memory).
      [name] {
        return SanitizeFailure{SanitizeErrorCode::fileOpenFailed,
                               QStringLiteral("Could not read %1: %2").arg(name, currentExceptionMessage())};
      });
}

void InspectorNotifier::sanitize(RunId run, bool isReprocess,
                                 const std::function<QFuture<SanitizeResult>(const SanitizeConfig&)>& start,
                                 std::function<SanitizeFailure()> failure) {
  if (!isReprocess) publish(InspectorState::parsing());
  setPhase(Phase::sanitizing);
  const SanitizeConfig config = seams_.config();
  const bool usedStub = seams_.sanitizer->isStub();
  QFuture<SanitizeResult> future;
  try {
    future = start(config);
  } catch (...) {
    future = QtFuture::makeExceptionalFuture<SanitizeResult>(std::current_exception());
  }
  future.then(this, [this, run, usedStub, config, isReprocess, failure = std::move(failure)](
                        QFuture<SanitizeResult> done) {
    if (!isCurrent(run)) return;
    std::optional<SanitizeResult> result;
    try {
      result = done.result();
    } catch (...) {
      result = failure();
    }
    applyResult(run, usedStub, config, *result, isReprocess);
  });
}

void InspectorNotifier::applyResult(RunId run, bool usedStub, const SanitizeConfig& config,
                                    const SanitizeResult& result, bool isReprocess) {
  if (!isCurrent(run)) return;
  phase_ = Phase::none;  // the state set below tells the watchers
  if (result.isSuccess()) {
    const SanitizeSuccess& success = result.success();
    if (!success.sourceText.isEmpty()) currentText_ = success.sourceText;
    std::optional<QString> unread;
    if (currentDocument_ && currentDocument_->kind == SourceDocumentKind::pdf) {
      // A scan's text came from recognition, which reads only its first
      // pages: how many it has is told by the file.
      std::optional<qint64> recognisedPages;
      if (textFromOcr_ && currentDocument_->bytes) recognisedPages = pdfPageCount(*currentDocument_->bytes);
      if (!textFromOcr_ || recognisedPages) unread = unreadPagesNotice(success, *currentDocument_, recognisedPages);
    } else if (currentDocument_) {
      unread = unreadRowsNotice(success, *currentDocument_);
    }
    publish(InspectorState::success({success, usedStub, currentDocument_, config, unread}));
    return;
  }
  const SanitizeFailure& failure = result.failure();
  if (needsScanRecognition(result) && currentDocument_ && currentDocument_->path &&
      !currentDocument_->path->isEmpty()) {
    handleScannedPdfOcr(run, *currentDocument_->path, isReprocess);
    return;
  }
  publish(InspectorState::error(namedFailure(failure, currentDocument_ ? currentDocument_->name : QString())));
}

void InspectorNotifier::handleScannedPdfOcr(RunId run, const QString& path, bool isReprocess) {
  const QStringList languages = seams_.ocrLanguages ? seams_.ocrLanguages() : QStringList();
  const std::shared_ptr<TextRecognizer> ocr = recognizer();
  QFuture<QString> recognition = ocr ? guarded([&] { return ocr->recognizeTextFromPath(path, languages); })
                                     : QtFuture::makeReadyFuture(QString());
  setPhase(Phase::recognizing);
  whenRecognised(run, recognition, [this, run, isReprocess](const QString& text) {
    if (text.isEmpty()) {
      phase_ = Phase::none;
      publish(InspectorState::error({SanitizeErrorCode::scannedPdfNeedsOcr, kScanWithoutText}));
      return;
    }
    currentText_ = text;
    textFromOcr_ = true;
    runPipeline(run, text, isReprocess);
  });
}

}  // namespace pellorin
