// BatchNotifier: the batch queue behind "Batch Sanitize". The user gathers
// up to 60 documents; each is extracted to plain text in turn, on this
// machine (the engine's bytes call on a worker, or on-device text
// recognition for images, scans and PDFs whose text is unusable), and
// extractAndCombine() joins the ready texts into one text document that
// the inspector then sanitizes as a whole.
//
// Usage (GUI thread):
//   BatchNotifier& batch = scope.read(batchProvider);
//   batch.reset();
//   batch.addFiles(docs);                           // queues and runs
//   batch.extractAndCombine().then(this, [](const std::optional<SourceDocument>& d) { ... });
//
// One runner at a time: a second call while it runs waits for the running
// loop, which picks up whatever was added meanwhile. Items may be removed,
// or the batch reset, while one is being extracted; its result is then
// dropped. Nothing throws to the caller: every extraction problem, an
// exception from a worker included, becomes a failed item with its
// message, and the batch goes on with the next one.
//
// Extraction asks the engine for the source text only: PII scanning, name
// recognition, chunking and the context wrapper are off for these calls, so
// an invalid custom rule cannot fail every file and a wrapper cannot pass
// for text; the inspector applies the user's options to the combined text.
//
// Thread safety: GUI thread only (the thread that made it).
#pragma once

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/providers/provider_scope.h"
#include "core/providers/state.h"
#include "core/screens/batch/batch_state.h"
#include "core/seams/document_seams.h"

namespace pellorin {

class BatchNotifier final : public StateNotifier<BatchState> {
 public:
  static constexpr int kBatchLimit = 60;

  explicit BatchNotifier(DocumentSeams seams);

  // Stages and appends new documents (duplicates skipped, at most the room
  // left), then runs the queue; finishes when the queue has run.
  QFuture<void> addFiles(const QList<SourceDocument>& documents);
  QFuture<void> addDroppedPaths(const QStringList& paths);
  // Opens the picker for the room left; nothing (no picker) when full.
  QFuture<void> pickFiles();
  // Out-of-range indexes do nothing.
  void removeFile(int index);
  void reset();
  // Waits for pending work, then joins the ready items; none when nothing
  // is ready (the reason is left in the state's errorMessage).
  QFuture<std::optional<SourceDocument>> extractAndCombine();

  // "## a\n\n<text a>\n\n---\n\n## b\n\n<text b>"
  [[nodiscard]] static QString combineDocumentTexts(const QList<std::pair<QString, QString>>& documents);
  // Text a PDF's text layer yields when it is not really text: blank, too
  // short, or full of replacement characters or control codes.
  [[nodiscard]] static bool looksLikeGarbage(const QString& text);
  // The configuration extraction runs with: the user's, with scanning,
  // names, custom rules, chunking and the wrapper off.
  [[nodiscard]] static SanitizeConfig extractionConfig(const SanitizeConfig& user);
  // Whether `candidate` is already in the batch as `existing`.
  [[nodiscard]] static bool isSameFile(const SourceDocument& existing, const SourceDocument& candidate);
  // A document as queued: no bytes when they can be read again from its
  // path, or are not needed because it has a text.
  [[nodiscard]] static SourceDocument stageDocument(const SourceDocument& document);

 private:
  struct Extraction {
    std::optional<QString> error;
    std::optional<QString> text;
  };
  class Job;
  struct DropRead;

  // Appends documents, and failed reads as failed items with their reason,
  // then runs the queue.
  QFuture<void> addIntake(const QList<PickedFile>& files);
  QFuture<void> processQueue();
  void runNext();
  void readNextDroppedPath(const std::shared_ptr<DropRead>& read);
  void finishRun();
  void applyExtraction(std::uint64_t id, const Extraction& outcome);
  void updateItem(std::uint64_t id, BatchItemStatus status, const QString& message);
  [[nodiscard]] int indexOf(std::uint64_t id) const;
  [[nodiscard]] std::optional<SourceDocument> combineReady();

  DocumentSeams seams_;
  bool running_ = false;
  // Everyone waiting for the running queue, each with a future of their own.
  std::vector<std::shared_ptr<QPromise<void>>> waiters_;
  std::uint64_t nextId_ = 1;
};

extern const Provider<BatchNotifier> batchProvider;

}  // namespace pellorin
