/*
 * Runs the batch queue. Intake turns given, dropped or picked files into items: failed reads are
 * kept as failed items, duplicates are skipped, and the total is capped at kBatchLimit.
 * processQueue starts a single runner that takes the first queued item, builds a Job and waits on
 * its future before taking the next. A Job chooses a route, rereads the file from its path when
 * needed, and falls back to on-device recognition for scans and unusable PDFs, resolving one
 * Extraction. Progress and outcomes are written back by item id, so items removed or reset
 * meanwhile are skipped.
 */
#include "pellorin/app/exception_message.h"
#include "core/screens/batch/batch_notifier.h"

#include <QPointer>

#include "core/services/extraction_route.h"
#include "shared/models/source_document_content.h"

#include <functional>

namespace pellorin {
namespace {

const QString kQueued = QStringLiteral("Queued");
const QString kPreparing = QStringLiteral("Preparing\u2026");
const QString kPreparingDocument = QStringLiteral("Preparing document\u2026");
const QString kRunningOcr = QStringLiteral("Running on-device OCR\u2026");

// An already finished future, returned when there is nothing to add or the batch is full.
QFuture<void> readyVoid() { return QtFuture::makeReadyFuture(); }

// An empty path counts as no path, for duplicate checks, staging, rereading bytes and recognition
// alike.
bool hasPath(const SourceDocument& d) { return d.path.has_value() && !d.path->isEmpty(); }

}  // namespace

// One document's extraction: a chain of continuations on the notifier's
// thread, ending in exactly one Extraction. Held by its continuations.
class BatchNotifier::Job : public std::enable_shared_from_this<Job> {
 public:
  // The config is copied once, at creation. The promise is started here so runNext can chain on
  // future() before start() runs.
  Job(BatchNotifier& owner, std::uint64_t id, SourceDocument document)
      : owner_(owner), id_(id), document_(std::move(document)), config_(owner.seams_.config()) {
    promise_.start();
  }

  QFuture<Extraction> future() { return promise_.future(); }

  void start() {
    // begin runs inside guarded, so an exception while choosing a route or starting the first step
    // becomes a failed Extraction instead of reaching runNext.
    guarded([&] { begin(); });
  }

 private:
  const DocumentSeams& seams() const { return owner_.seams_; }
  const QString& name() const { return document_.name; }
  bool isPdf() const { return document_.kind == SourceDocumentKind::pdf; }

  void begin() {
    // The route depends on the document and on whether the engine is a stub. Only engineBytes
    // falls through to the byte path below; every other case finishes or hands off here.
    switch (extractionRoute(document_, seams().sanitizer->isStub())) {
      case ExtractionRoute::ownText:
        // The document's own text is taken as is, with no engine or recognition call.
        return succeed(*document_.text);
      case ExtractionRoute::recognizeImage:
        // Passing no bytes lets ocrText use the path first, then the document's own bytes.
        return ocr(std::nullopt, [this](const QString& t) { succeed(t); },
                   [this] { fail(QStringLiteral("On-device OCR could not find readable text in %1.").arg(name())); });
      case ExtractionRoute::engineMissing: {
        // Without the engine a PDF may still be a scan that recognition reads.
        const QString needsEngine =
            QStringLiteral("%1 is a %2 file. Real parsing needs the native engine, which is not bundled in this build.")
                .arg(name(), pellorin::name(document_.kind).toLower());
        // A non-PDF with no engine has nothing else to try, so the item fails with the
        // explanation.
        if (!isPdf()) return fail(needsEngine);
        // A PDF may be a scan, so it gets recognition; if that finds nothing, the same
        // engine-missing message is reported.
        return ocr(document_.bytes, [this](const QString& t) { succeed(t); }, [this, needsEngine] { fail(needsEngine); });
      }
      case ExtractionRoute::engineBytes:
        break;
    }
    // Staging drops bytes whenever a path can supply them, so they are read back here. self keeps
    // the Job alive until the continuation runs on owner_'s thread.
    if (!document_.bytes && hasPath(document_)) {
      auto self = shared_from_this();
      seams().source->readFile(*document_.path).then(&owner_, [self](QFuture<std::expected<QByteArray, QString>> f) {
        self->guarded([&] {
          const std::expected<QByteArray, QString> bytes = f.result();
          // A read error and an empty file both fail the item without calling the engine.
          if (!bytes) return self->fail(bytes.error());
          if (bytes->isEmpty()) return self->fail(QStringLiteral("Could not read %1: the file is empty.").arg(self->name()));
          self->runEngine(bytesForEngine(self->document_.kind, *bytes));
        });
      });
      return;
    }
    // Neither bytes nor a path: there is nothing to hand the engine.
    if (!document_.bytes) return fail(QStringLiteral("%1 has no readable bytes or file path.").arg(name()));
    runEngine(bytesForEngine(document_.kind, *document_.bytes));
  }

  void runEngine(const QByteArray& bytes) {
    // bytes is captured by value in the continuation, so a recognition fallback can reuse the same
    // buffer the engine saw.
    owner_.updateItem(id_, BatchItemStatus::extracting, kPreparingDocument);
    auto self = shared_from_this();
    // extractionConfig strips scanning, wrapping and chunking from the job's config, so only
    // source text comes back.
    seams().sanitizer->sanitizeBytes(bytes, extractionConfig(config_))
        .then(&owner_, [self, bytes](QFuture<SanitizeResult> f) {
          self->guarded([&] { self->onEngineResult(f.result(), bytes); });
        });
  }

  void onEngineResult(const SanitizeResult& result, const QByteArray& bytes) {
    if (result.isSuccess()) {
      const SanitizeSuccess& s = result.success();
      // The engine's source text is preferred; its markdown is used only when the source text is
      // empty.
      const QString candidate = (s.sourceText.isEmpty() ? s.markdown : s.sourceText).toString();
      // A PDF whose text layer looks like garbage gets recognition. If recognition finds nothing,
      // the garbage candidate is still accepted rather than failing the item.
      if (isPdf() && looksLikeGarbage(candidate)) {
        return ocr(bytes, [this](const QString& t) { succeed(t); }, [this, candidate] { succeed(candidate); });
      }
      return succeed(candidate);
    }
    // The failure is resolved before recognition is tried, so its message is what the item reports
    // if recognition finds nothing.
    const SanitizeFailure failure = namedFailure(result.failure(), name());
    // A scan needs recognition; any other PDF the engine could not read gets
    // the same chance before the item fails, except one it refused as too
    // complex: recognition would have to render that same hostile file.
    if (needsScanRecognition(result) || (isPdf() && !isTooComplex(result))) {
      return ocr(bytes, [this](const QString& t) { succeed(t); }, [this, failure] { fail(failure.message); });
    }
    // Reached by non-PDFs that are not scans and by PDFs refused as too complex.
    fail(failure.message);
  }

  // Recognition: accepted when its trimmed text is not empty (the text is
  // kept untrimmed).
  void ocr(std::optional<QByteArray> bytes, std::function<void(const QString&)> accepted,
           std::function<void()> nothing) {
    // The status shows that recognition is running. The caller decides what "nothing" means: a
    // failure, or accepting an earlier candidate.
    owner_.updateItem(id_, BatchItemStatus::runningOcr, kRunningOcr);
    auto self = shared_from_this();
    ocrText(bytes).then(&owner_, [self, accepted, nothing](QFuture<QString> f) {
      self->guarded([&] {
        const QString text = f.result();
        // Whitespace-only output counts as nothing, e.g. "\n \n"; accepted text keeps its
        // surrounding whitespace.
        if (text.trimmed().isEmpty()) nothing();
        else accepted(text);
      });
    });
  }

  QFuture<QString> ocrText(const std::optional<QByteArray>& given) {
    // A missing recognizer factory or a null recognizer yields an empty text, which ocr then
    // treats as nothing found.
    const std::shared_ptr<TextRecognizer> recognizer = seams().recognizer ? seams().recognizer() : nullptr;
    if (!recognizer) return QtFuture::makeReadyFuture(QString());
    const QStringList languages = seams().ocrLanguages ? seams().ocrLanguages() : QStringList();
    // A path wins over any bytes, given or own, since staged documents with a path carry no bytes.
    if (hasPath(document_)) return recognizer->recognizeTextFromPath(*document_.path, languages);
    // Bytes from the engine step take precedence over the document's own.
    const std::optional<QByteArray> bytes = given ? given : document_.bytes;
    if (!bytes || bytes->isEmpty()) return QtFuture::makeReadyFuture(QString());
    return recognizer->recognizeTextFromBytes(*bytes, isPdf(), languages);
  }

  template <typename F>
  void guarded(F&& step) {
    // Any exception of any type becomes a failure naming the document. Because finish ignores
    // later calls, a throw after succeed changes nothing.
    try {
      step();
    } catch (...) {
      fail(QStringLiteral("Failed to extract %1: %2").arg(name(), currentExceptionMessage()));
    }
  }

  void succeed(const QString& text) { finish({std::nullopt, text}); }
  void fail(const QString& error) { finish({error, std::nullopt}); }
  void finish(const Extraction& e) {
    // done_ makes the first outcome final: a later succeed or fail, e.g. from guarded catching a
    // throw after success, is ignored, so the promise gets exactly one result.
    if (done_) return;
    done_ = true;
    promise_.addResult(e);
    promise_.finish();
  }

  BatchNotifier& owner_;
  std::uint64_t id_;
  SourceDocument document_;
  SanitizeConfig config_;
  QPromise<Extraction> promise_;
  bool done_ = false;
};

BatchNotifier::BatchNotifier(DocumentSeams seams)
    : StateNotifier<BatchState>(BatchState{}), seams_(std::move(seams)) {}

// Only these flags are overridden for extraction calls; the other fields come from the user's
// config through copyWith.
SanitizeConfig BatchNotifier::extractionConfig(const SanitizeConfig& user) {
  return user.copyWith({.scrubPii = false, .wrapXml = false, .useCustomPii = false, .autoChunk = false,
                        .pseudonymize = false, .deepScan = false});
}

bool BatchNotifier::isSameFile(const SourceDocument& existing, const SourceDocument& candidate) {
  // With a path on the existing item, only paths are compared; e.g. existing "/a/x.pdf" against a
  // pathless candidate compares with an empty string, so not the same.
  if (hasPath(existing)) return candidate.path.value_or(QString()) == *existing.path;
  // A candidate with a path never matches a pathless item.
  if (hasPath(candidate)) return false;
  if (existing.name != candidate.name || existing.kind != candidate.kind) return false;
  if (existing.text && candidate.text) return *existing.text == *candidate.text;
  // Without a path only the content tells two files apart: equal lengths
  // alone would drop a different file that happens to share name and size.
  if (existing.bytes && candidate.bytes) return *existing.bytes == *candidate.bytes;
  // A pathless pair without a text on both sides or bytes on both sides is never a duplicate, so
  // it is kept.
  return false;
}

SourceDocument BatchNotifier::stageDocument(const SourceDocument& d) {
  // The document is returned untouched when it has no bytes, or has neither a path nor a text to
  // recover content from. E.g. a PDF with both a path and bytes is queued with its path only.
  if (!d.bytes || (!hasPath(d) && !d.text)) return d;
  SourceDocument staged = d;
  staged.bytes.reset();
  return staged;
}

QFuture<void> BatchNotifier::addFiles(const QList<SourceDocument>& documents) {
  QList<PickedFile> files;
  for (const SourceDocument& d : documents) {
    // Given documents count as already read, paired with their path or an empty one.
    files.append({d.path.value_or(QString()), ServiceResult<SourceDocument>::done(d)});
  }
  return addIntake(files);
}

QFuture<void> BatchNotifier::addIntake(const QList<PickedFile>& files) {
  const int count = static_cast<int>(value().items.size());
  // An empty list or a full batch changes nothing, not even the error message, and no run is
  // started.
  if (files.isEmpty() || count >= kBatchLimit) return readyVoid();
  QList<BatchItem> items = value().items;
  // Only the first room-left files are looked at. E.g. with 58 items and 5 files, 2 are
  // considered, and a cancelled or duplicate one among them still uses up that room.
  const qsizetype considered = std::min<qsizetype>(files.size(), kBatchLimit - count);
  for (qsizetype i = 0; i < considered; ++i) {
    const ServiceResult<SourceDocument>& result = files.at(i).document;
    // A cancelled read is dropped without a trace.
    if (result.isCancelled()) continue;
    // A file that could not be read stays in the list as a failed item with
    // its reason, instead of vanishing from the batch without a word.
    SourceDocument candidate;
    if (result.isDone()) {
      candidate = result.value();
    } else {
      const QString& path = files.at(i).path;
      const QString fileName = DocumentIntakeService::displayName(path);
      // Its name is only a claim, and its content could not be judged.
      candidate = {fileName, SourceDocumentKind::unknown, path, std::nullopt, std::nullopt, std::nullopt};
    }
    // Checked against existing items and those appended earlier in this same call, so a file given
    // twice is added once.
    const bool duplicate = std::any_of(items.begin(), items.end(),
                                       [&](const BatchItem& item) { return isSameFile(item.document, candidate); });
    if (duplicate) continue;
    BatchItem item;
    // nextId_ only grows and survives reset, so an id is never reused and a late outcome cannot
    // land on a newer item.
    item.id = nextId_++;
    item.document = stageDocument(candidate);
    // A failed read becomes a failed item. A document with its own text is ready at once;
    // everything else waits as queued for runNext.
    if (result.isFailed()) {
      item.status = BatchItemStatus::failed;
      item.errorMessage = result.error();
    } else if (item.document.text) {
      item.status = BatchItemStatus::ready;
      item.extractedText = item.document.text;
    } else {
      item.status = BatchItemStatus::queued;
      item.statusMessage = kQueued;
    }
    items.append(std::move(item));
  }
  // The whole intake is one state change, and clearError drops an earlier combine error.
  // processQueue runs even when nothing was added, so the returned future still waits for any run
  // in progress.
  setState(value().copyWith({.items = items, .clearError = true}));
  return processQueue();
}

// One drop, shared by its continuations: the paths left to read, the cursor, and the results so
// far. Its promise finishes after those results are added and the queue has run.
struct BatchNotifier::DropRead {
  QPromise<void> promise;
  QStringList paths;
  qsizetype next = 0;
  QList<PickedFile> results;
};

QFuture<void> BatchNotifier::addDroppedPaths(const QStringList& paths) {
  const int count = static_cast<int>(value().items.size());
  if (paths.isEmpty() || count >= kBatchLimit) return readyVoid();
  auto read = std::make_shared<DropRead>();
  read->promise.start();
  // Paths past the room left are never read; e.g. 55 items and 10 paths reads the first 5.
  read->paths = paths.mid(0, kBatchLimit - count);
  QFuture<void> done = read->promise.future();
  readNextDroppedPath(read);
  return done;
}

// Paths are read one after another, in order, then added together.
void BatchNotifier::readNextDroppedPath(const std::shared_ptr<DropRead>& read) {
  if (read->next >= read->paths.size()) {
    // All paths are read, so the results are added together in drop order.
    addIntake(read->results).then(this, [read](QFuture<void>) { read->promise.finish(); });
    return;
  }
  // The cursor advances before the read starts, so the continuation's recursive call moves on to
  // the next path.
  const QString path = read->paths.at(read->next++);
  seams_.source->fromSharedPath(path).then(this, [this, read, path](QFuture<ServiceResult<SourceDocument>> f) {
    ServiceResult<SourceDocument> result;
    // An exception from the read becomes a failed result, so that path shows as a failed item and
    // the remaining paths are still read.
    try {
      result = f.result();
    } catch (...) {
      result = ServiceResult<SourceDocument>::failed(
          QStringLiteral("Could not read %1: %2").arg(DocumentIntakeService::displayName(path), currentExceptionMessage()));
    }
    read->results.append({path, result});
    readNextDroppedPath(read);
  });
}

QFuture<void> BatchNotifier::pickFiles() {
  const int room = kBatchLimit - static_cast<int>(value().items.size());
  // A full batch opens no picker.
  if (room <= 0) return readyVoid();
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> done = promise->future();
  // The room left is passed as the picker's limit, so a pick cannot overfill the batch.
  seams_.source->pickFiles(room).then(this, [this, promise](QFuture<ServiceResult<QList<PickedFile>>> f) {
    ServiceResult<QList<PickedFile>> picked;
    try {
      picked = f.result();
    } catch (...) {
      // A picker that fails is a cancelled pick.
    }
    // A cancelled, failed or empty pick finishes at once without starting the queue.
    if (!picked.isDone() || picked.value().isEmpty()) return promise->finish();
    addIntake(picked.value()).then(this, [promise](QFuture<void>) { promise->finish(); });
  });
  return done;
}

void BatchNotifier::removeFile(int index) {
  // Removing the item under extraction is allowed; its outcome is dropped later because its id is
  // gone.
  if (index < 0 || index >= value().items.size()) return;
  QList<BatchItem> items = value().items;
  items.removeAt(index);
  setState(value().copyWith({.items = items, .clearError = true}));
}

// Clears items and errors but not nextId_ or running_; a running loop ends when it finds no queued
// item.
void BatchNotifier::reset() { setState(BatchState{}); }

QFuture<void> BatchNotifier::processQueue() {
  // A future of its own for every caller: Qt 6.4 keeps one continuation per
  // future, so a second .then() on a shared one would replace the first,
  // and the waiter behind that one would be cancelled instead of told.
  auto waiter = std::make_shared<QPromise<void>>();
  waiter->start();
  QFuture<void> done = waiter->future();
  // Each caller gets its own promise. Only a call made while idle starts the runner; later calls
  // just join the waiters.
  waiters_.push_back(std::move(waiter));
  if (!running_) {
    running_ = true;
    runNext();
  }
  return done;
}

void BatchNotifier::runNext() {
  // The first queued item in list order is taken, so items added during a run are picked up by the
  // same loop.
  const QList<BatchItem>& items = value().items;
  const auto it = std::find_if(items.begin(), items.end(),
                               [](const BatchItem& i) { return i.status == BatchItemStatus::queued; });
  if (it == items.end()) return finishRun();
  const std::uint64_t id = it->id;
  // The id and document are copied out because updateItem replaces the items list that it and
  // items point into.
  const SourceDocument document = it->document;
  // Marking the item extracting before the Job exists means the next search cannot pick it again,
  // even if building the Job fails.
  updateItem(id, BatchItemStatus::extracting, kPreparing);
  std::shared_ptr<Job> job;
  try {
    job = std::make_shared<Job>(*this, id, document);
  } catch (...) {
    applyExtraction(id, {QStringLiteral("Failed to extract %1: %2").arg(document.name, currentExceptionMessage()),
                         std::nullopt});
    return runNext();
  }
  // The outcome is applied by id, then the next queued item is sought. A thrown result becomes a
  // failed outcome, so the loop never stops early.
  job->future().then(this, [this, id, name = document.name](QFuture<Extraction> f) {
    Extraction outcome;
    try {
      outcome = f.result();
    } catch (...) {
      outcome.error = QStringLiteral("Failed to extract %1: %2").arg(name, currentExceptionMessage());
    }
    applyExtraction(id, outcome);
    runNext();
  });
  // Once start returns, the Job stays alive only through the continuations it chained, each
  // capturing self.
  job->start();
}

void BatchNotifier::finishRun() {
  // running_ is cleared before any waiter is told, so a waiter's continuation that calls
  // processQueue starts a fresh run.
  running_ = false;
  // Taken first: a continuation may start the queue again.
  const std::vector<std::shared_ptr<QPromise<void>>> waiters = std::exchange(waiters_, {});
  for (const auto& waiter : waiters) waiter->finish();
}

void BatchNotifier::applyExtraction(std::uint64_t id, const Extraction& outcome) {
  const int index = indexOf(id);
  if (index < 0) return;  // removed or reset meanwhile
  QList<BatchItem> items = value().items;
  const BatchItem& item = items.at(index);
  // No text means failure, with the Job's error or a generic one. The batch-level error is left as
  // it is.
  if (!outcome.text) {
    items[index] = item.copyWith(BatchItemStatus::failed,
                                 {.errorMessage = outcome.error.value_or(QStringLiteral("Extraction failed")),
                                  .clearStatusMessage = true});
    setState(value().copyWith({.items = items}));
    return;
  }
  SourceDocument document = item.document;
  // A ready item keeps the extracted text as its document text and drops any bytes, so a retry
  // never needs the engine.
  document.bytes.reset();
  document.text = *outcome.text;
  items[index] = item.copyWith(BatchItemStatus::ready, {.document = document,
                                                        .extractedText = *outcome.text,
                                                        .clearStatusMessage = true,
                                                        .clearError = true});
  setState(value().copyWith({.items = items, .clearError = true}));
}

void BatchNotifier::updateItem(std::uint64_t id, BatchItemStatus status, const QString& message) {
  const int index = indexOf(id);
  if (index < 0) return;
  QList<BatchItem> items = value().items;
  // The item keeps all its other fields; only the status and its message change.
  items[index] = items.at(index).copyWith(status, {.statusMessage = message});
  setState(value().copyWith({.items = items}));
}

int BatchNotifier::indexOf(std::uint64_t id) const {
  const QList<BatchItem>& items = value().items;
  for (int i = 0; i < items.size(); ++i)
    if (items.at(i).id == id) return i;
  return -1;
}

QFuture<std::optional<SourceDocument>> BatchNotifier::extractAndCombine() {
  // With no items the result is empty and the error is left untouched. When processing() is false,
  // the ready items are combined at once; otherwise they are combined after the queue has run.
  if (!value().hasFiles()) return QtFuture::makeReadyFuture(std::optional<SourceDocument>());
  if (!value().processing()) return QtFuture::makeReadyFuture(combineReady());
  return processQueue().then(this, [this](QFuture<void>) { return combineReady(); });
}

std::optional<SourceDocument> BatchNotifier::combineReady() {
  QList<std::pair<QString, QString>> pairs;
  QStringList names;
  for (const BatchItem& i : value().items) {
    // Only ready items with text are joined; failed, queued and in-progress ones are left out.
    if (i.status != BatchItemStatus::ready || !i.extractedText) continue;
    pairs.append({i.document.name, *i.extractedText});
    names.append(i.document.name);
  }
  if (pairs.isEmpty()) {
    // An existing error message is kept rather than replaced.
    if (!value().errorMessage) setState(value().copyWith({.errorMessage = QStringLiteral("No documents could be extracted.")}));
    return std::nullopt;
  }
  SourceDocument combined;
  combined.kind = SourceDocumentKind::text;
  // A single ready item keeps its own name; e.g. three become "Batch (3 files)".
  combined.name = pairs.size() == 1 ? pairs.first().first : QStringLiteral("Batch (%1 files)").arg(pairs.size());
  combined.text = combineDocumentTexts(pairs);
  combined.documentNames = names;
  return combined;
}

QString BatchNotifier::combineDocumentTexts(const QList<std::pair<QString, QString>>& documents) {
  QString out;
  for (qsizetype i = 0; i < documents.size(); ++i) {
    if (i > 0) out += QStringLiteral("\n\n---\n\n");
    // E.g. [("a","x"),("b","y")] gives "## a\n\nx\n\n---\n\n## b\n\ny"; a single pair has no
    // separator.
    out += QStringLiteral("## ") + documents.at(i).first + QStringLiteral("\n\n") + documents.at(i).second;
  }
  return out;
}

bool BatchNotifier::looksLikeGarbage(const QString& text) {
  if (text.trimmed().isEmpty()) return true;
  qsizetype replacements = 0;
  qsizetype controls = 0;
  qsizetype visible = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t cp = text.at(i).unicode();
    // A valid surrogate pair is one code point; a lone surrogate counts as itself.
    if (QChar::isHighSurrogate(cp) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      ++i;
    }
    // Tab, line feed and carriage return are treated as layout, not as control codes.
    const bool layout = cp == U'\t' || cp == U'\n' || cp == U'\r';
    if (cp == 0xFFFD) ++replacements;
    if (cp < 32 && !layout) ++controls;
    // Every code point other than layout, space and no-break space counts as visible, including
    // control codes and replacement characters.
    if (!layout && cp != U' ' && cp != 0xA0) ++visible;
  }
  // Fewer than five such code points, e.g. "ab c" with 3, is too short to trust.
  if (visible < 5) return true;
  // E.g. 20 visible with 2 controls and 2 replacements gives 0.2 > 0.15, so garbage. 100 visible
  // with 2 replacements gives 0.02 and passes this test.
  if (static_cast<double>(controls + replacements) / static_cast<double>(visible) > 0.15) return true;
  // Three or more replacement characters reject the text whatever its length.
  return replacements >= 3;
}

// Each scope builds its own notifier, with seams drawn from that scope.
const Provider<BatchNotifier> batchProvider{"batchProvider", [](ProviderScope& scope) {
  return std::make_shared<BatchNotifier>(documentSeams(scope));
}};

}  // namespace pellorin
